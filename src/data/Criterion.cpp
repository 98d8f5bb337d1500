#include "data/Criterion.h"

#include "data/JetErrors.h"
#include "data/JetTokens.h"

#include <array>
#include <utility>

namespace {

using jet::Kind;
using jet::npos;
using jet::Tokens;
using Op = Criterion::Op;

// The operators as they are written, and as the engine gets them.
constexpr std::array<std::pair<Op, const char*>, 7> kOperators = {{
    {Op::Equal, "="},
    {Op::NotEqual, "<>"},
    {Op::Less, "<"},
    {Op::Greater, ">"},
    {Op::LessOrEqual, "<="},
    {Op::GreaterOrEqual, ">="},
    {Op::Like, "LIKE"},
}};

// The column a criterion starts with: 名称 or [名称]; empty for anything else (an unclosed
// bracket, a text, a symbol, nothing).
QString columnName(const Tokens& t, size_t at) {
    if (at >= t.size())
        return {};
    const QStringView s = t.source(at);
    if (t[at].kind == Kind::Word)
        return s.toString();
    if (t[at].kind == Kind::Bracket && s.size() > 2 && s.endsWith(u']'))
        return s.mid(1, s.size() - 2).toString();
    return {};
}

// The operator from `at` on: the word LIKE, or "<", ">" and "=" written together ("<=" but
// not "< ="). Sets `op` and returns the operator's last token, or npos when there is none.
size_t readOperator(const Tokens& t, size_t at, Op& op) {
    if (t.isWord(at, u"LIKE")) {
        op = Op::Like;
        return at;
    }
    QString symbol;
    size_t last = at;
    for (size_t i = at; i < t.size() && t[i].kind == Kind::Other && symbol.size() < 2; ++i) {
        const QStringView s = t.source(i);
        const bool adjacent = symbol.isEmpty() || t[i].start == t[last].start + 1;
        if (!adjacent || (s != u"<" && s != u">" && s != u"="))
            break;
        symbol += s;
        last = i;
    }
    for (const auto& [candidate, written] : kOperators) {
        if (candidate != Op::Like && symbol == QLatin1String(written)) {
            op = candidate;
            return last;
        }
    }
    return npos;
}

// 'It''s' is closed: its apostrophes, the doubled ones included, come in pairs. 'It''s is
// not.
bool isClosedText(QStringView text) {
    return text.size() >= 2 && text.count(u'\'') % 2 == 0;
}

// The value from `at` to the end: a closed 'text' (It's for 'It''s'), a #date# ('2003-01-02'
// for #1/2/2003#) or a number (-4, 2.5, 1e3). False for anything else.
bool readValue(const Tokens& t, size_t at, QString& text, std::optional<double>& number) {
    if (at >= t.size())
        return false;
    const bool alone = t.next(at) == t.size();
    if (alone && t[at].kind == Kind::Text && isClosedText(t.source(at))) {
        text = t.source(at).mid(1, t.source(at).size() - 2).toString();
        text.replace(QLatin1String("''"), QLatin1String("'"));
        return true;
    }
    if (alone && t[at].kind == Kind::Date) {
        const QString quoted = t.text(at, at + 1);
        text = quoted.mid(1, quoted.size() - 2);
        return true;
    }
    static const QRegularExpression numeral(
        QStringLiteral(R"(^[+-]?(?:[0-9]+(?:\.[0-9]*)?|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$)"));
    const QString written = t.text(at, t.size(), jet::Spelling::Written);
    if (!numeral.match(written).hasMatch())
        return false;
    text = written;
    number = written.toDouble();
    return true;
}

// A LIKE pattern as an expression for values in memory: "d%" matches every value that starts
// with d or D, "?黄" every two-character value that ends in 黄.
QRegularExpression likeExpression(const QString& pattern) {
    QString expression;
    for (const QChar c : pattern) {
        if (c == u'%' || c == u'*')
            expression += QLatin1String(".*");
        else if (c == u'_' || c == u'?')
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

// The same pattern in the engine's wildcards: "d*" is "d%", "?黄" is "_黄".
QString enginePattern(QString pattern) {
    return pattern.replace(u'*', u'%').replace(u'?', u'_');
}

} // namespace

Criterion Criterion::parse(const QString& text) {
    const Tokens t(text);
    Criterion c;
    const size_t name = t.next(npos);
    c.column_ = columnName(t, name);
    const size_t op = c.column_.isEmpty() ? npos : readOperator(t, t.next(name), c.op_);
    if (op == npos || !readValue(t, t.next(op), c.text_, c.number_))
        throw jeterrors::badCriterion(text);
    if (c.op_ == Op::Like)
        c.like_ = likeExpression(c.text_);
    return c;
}

bool Criterion::matches(const QVariant& value) const {
    if (!value.isValid())
        return false;
    if (op_ == Op::Like)
        return like_.match(value.toString()).hasMatch();
    if (number_ && value.typeId() != QMetaType::QString) {
        const double v = value.toDouble();
        return holds(v < *number_ ? -1 : (v > *number_ ? 1 : 0));
    }
    return holds(value.toString().compare(text_));
}

bool Criterion::holds(int order) const {
    switch (op_) {
    case Op::Equal:
        return order == 0;
    case Op::NotEqual:
        return order != 0;
    case Op::Less:
        return order < 0;
    case Op::Greater:
        return order > 0;
    case Op::LessOrEqual:
        return order <= 0;
    case Op::GreaterOrEqual:
        return order >= 0;
    case Op::Like:
        break;
    }
    return false;
}

QString Criterion::condition(const QString& column, int parameter) const {
    QString written;
    for (const auto& [candidate, symbol] : kOperators) {
        if (candidate == op_)
            written = QLatin1String(symbol);
    }
    return QStringLiteral("%1 %2 ?%3").arg(column, written, QString::number(parameter));
}

QVariant Criterion::parameter() const {
    if (op_ == Op::Like)
        return enginePattern(text_);
    if (!number_)
        return text_;
    bool whole = false;
    const qlonglong integer = text_.toLongLong(&whole);
    return whole ? QVariant(integer) : QVariant(*number_);
}
