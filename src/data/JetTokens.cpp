#include "data/JetTokens.h"

#include "data/Database.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace jet {

namespace {

// The shortest and the longest body of a #...# literal that can be a date ("1/2/2003") or a
// date and time.
constexpr qsizetype kShortestDate = 8;
constexpr qsizetype kLongestDate = 40;

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || (c.unicode() >= 0x80 && !c.isSpace());
}

// The body of a #...# literal as engine text ('2005-12-31' or '2005-12-31 13:45:00'), or an
// empty string when it is no date. Jet reads m/d/yyyy (its US form) and yyyy-m-d or yyyy/m/d,
// optionally followed by a time h:mm[:ss] [AM|PM].
QString dateLiteral(QStringView body) {
    if (body.size() < kShortestDate || body.size() > kLongestDate)
        return {};
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})|([0-9]{4})([-/])([0-9]{1,2})\5([0-9]{1,2})))"
        R"((?:\s+([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(body.toString());
    if (!m.hasMatch())
        return {};
    const bool us = m.hasCaptured(1);
    const QDate date(m.captured(us ? 3 : 4).toInt(), m.captured(us ? 1 : 6).toInt(),
                     m.captured(us ? 2 : 7).toInt());
    if (!date.isValid())
        return {};
    if (!m.hasCaptured(8))
        return quoteText(date.toString(QStringLiteral("yyyy-MM-dd")));
    int hour = m.captured(8).toInt();
    if (m.hasCaptured(11)) {
        if (hour < 1 || hour > 12)
            return {};
        hour = hour % 12 + (m.captured(11).toUpper() == u"PM" ? 12 : 0);
    }
    const QTime time(hour, m.captured(9).toInt(), m.captured(10).toInt());
    if (!time.isValid())
        return {};
    return quoteText(date.toString(QStringLiteral("yyyy-MM-dd ")) +
                     time.toString(QStringLiteral("HH:mm:ss")));
}

// One token read from the statement text: what it is, where it ends and, for a bracketed name
// or a date, what the engine gets instead.
struct Scanned {
    Kind kind;
    qsizetype end;
    QString out;
};

// The text of a statement up to `n`, its trailing blanks left off.
class Scanner {
public:
    Scanner(const QString& s, qsizetype n) : s_(s), n_(n) {}

    Scanned token(qsizetype i) const {
        const QChar c = s_[i];
        const QChar following = i + 1 < n_ ? s_[i + 1] : QChar();
        if (c.isSpace())
            return {Kind::Space, skipWhile(i, [](QChar x) { return x.isSpace(); }), {}};
        if (isWordChar(c))
            return {Kind::Word, skipWhile(i, isWordChar), {}};
        if (c == u'\'' || c == u'"')
            return {c == u'\'' ? Kind::Text : Kind::Quoted, quotedEnd(i), {}};
        if (c == u'[')
            return bracket(i);
        if (c == u'-' && following == u'-')
            return {Kind::Comment, find(u'\n', i), {}};
        if (c == u'/' && following == u'*')
            return {Kind::Comment, std::min(find(QStringLiteral("*/"), i + 2) + 2, n_), {}};
        if (c == u'#')
            return date(i);
        return {punctuation(c), i + 1, {}};
    }

private:
    // Where `what` next occurs from `from` on, or the end.
    template <typename What> qsizetype find(What what, qsizetype from) const {
        const qsizetype at = s_.indexOf(what, from);
        return at < 0 || at > n_ ? n_ : at;
    }
    template <typename Test> qsizetype skipWhile(qsizetype i, Test test) const {
        while (i < n_ && test(s_[i]))
            ++i;
        return i;
    }
    // The end of a '...' or "..." opening at i; a doubled quote stays inside: 'It''s'.
    qsizetype quotedEnd(qsizetype i) const {
        const QChar quote = s_[i];
        i = find(quote, i + 1);
        while (i + 1 < n_ && s_[i + 1] == quote)
            i = find(quote, i + 2);
        return std::min(i + 1, n_);
    }
    // [name] becomes "name"; an unclosed bracket runs to the end and stays as written.
    Scanned bracket(qsizetype i) const {
        const qsizetype close = find(u']', i + 1);
        const QString out = close < n_ ? quoteIdentifier(s_.mid(i + 1, close - i - 1)) : QString();
        return {Kind::Bracket, std::min(close + 1, n_), out};
    }
    // #1/2/2003# becomes '2003-01-02'. A '#' that does not open a valid date stays as written;
    // the engine refuses it.
    Scanned date(qsizetype i) const {
        const qsizetype close = find(u'#', i + 1);
        const QString out =
            close < n_ ? dateLiteral(QStringView(s_).mid(i + 1, close - i - 1)) : QString();
        if (out.isEmpty())
            return {Kind::Other, i + 1, {}};
        return {Kind::Date, close + 1, out};
    }
    static Kind punctuation(QChar c) {
        return c == u'('   ? Kind::Open
               : c == u')' ? Kind::Close
               : c == u',' ? Kind::Comma
               : c == u';' ? Kind::End
                           : Kind::Other;
    }

    const QString& s_;
    qsizetype n_;
};

} // namespace

Tokens::Tokens(const QString& statement) : statement_(statement) {
    const QString& s = statement_;
    qsizetype i = 0;
    qsizetype n = s.size();
    while (i < n && s[i].isSpace())
        ++i;
    while (n > i && s[n - 1].isSpace())
        --n;
    const Scanner scanner(s, n);
    int depth = 0;
    while (i < n) {
        Scanned t = scanner.token(i);
        if (t.kind == Kind::Close && depth > 0)
            --depth;
        tokens_.push_back({t.kind, depth, i, t.end - i});
        if (!t.out.isEmpty())
            replace(tokens_.size() - 1, t.out);
        if (t.kind == Kind::Open)
            ++depth;
        i = t.end;
    }
    dropTrailing();
    linkNeighbours();
}

void Tokens::dropTrailing() {
    while (!tokens_.empty() &&
           (tokens_.back().kind == Kind::Space || tokens_.back().kind == Kind::Comment ||
            tokens_.back().kind == Kind::End))
        tokens_.pop_back();
}

void Tokens::linkNeighbours() {
    next_.assign(size(), size());
    size_t following = size();
    for (size_t j = size(); j-- > 0;) {
        next_[j] = following;
        if (significant(j))
            following = j;
    }
    first_ = following;
    previous_.assign(size() + 1, npos);
    size_t preceding = npos;
    for (size_t j = 0; j <= size(); ++j) {
        previous_[j] = preceding;
        if (j < size() && significant(j))
            preceding = j;
    }
}

QString Tokens::text(size_t from, size_t to, Spelling spelling) const {
    QString s;
    for (; from < to; ++from) {
        const Token& t = tokens_[from];
        if (t.replaced >= 0 && spelling != Spelling::Written) {
            const auto& [end, replacement] = ranges_[size_t(t.replaced)];
            s += replacement;
            from = end - 1;
            continue;
        }
        const std::pair<QString, QString>* around =
            t.added >= 0 && spelling != Spelling::Written ? &added_[size_t(t.added)] : nullptr;
        if (around != nullptr)
            s += around->first;
        if (t.kind == Kind::Comment && spelling != Spelling::Engine)
            s += u' ';
        else if (spelling == Spelling::Written || t.out == kAsWritten)
            s += source(from);
        else if (t.out != kDropped)
            s += replacements_[size_t(t.out)];
        if (around != nullptr)
            s += around->second;
    }
    return s;
}

} // namespace jet
