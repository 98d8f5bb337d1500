#include "data/JetDialect.h"

#include "data/Database.h"
#include "data/JetErrors.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

// Every pass over a statement is linear in its length: neighbours, the ends of the SELECTs and
// the contents of parentheses are found once, up front, and no stretch of the statement
// appears more than twice in its translation (see rewriteTop), however deeply SELECTs nest.

namespace {

// What a stretch of statement text is, as far as the rewriting rules care.
enum class Kind : unsigned char {
    Space,
    Comment,
    Word,    // keyword, plain name or number
    Text,    // '...' string
    Quoted,  // "..." (a string for Jet, a name for the engine; left alone either way)
    Bracket, // [name]
    Date,    // #date#
    Open,
    Close,
    Comma,
    End, // ;
    Other
};

constexpr size_t npos = size_t(-1);
constexpr int kAsWritten = -1;
constexpr int kDropped = -2;
// The most work, in tokens expanded, that TOP n PERCENT inside TOP n PERCENT may cost the
// engine (see markNested): a dozen levels of a short SELECT; beyond it the statement is
// refused as too complex.
constexpr double kMostNestedWork = 1 << 17;
// The shortest and the longest body of a #...# literal that can be a date ("1/2/2003") or a
// date and time.
constexpr qsizetype kShortestDate = 8;
constexpr qsizetype kLongestDate = 40;

struct Token {
    Kind kind;
    int depth;       // parentheses around the token; "(" and ")" themselves count as outside
    qsizetype start; // where it is written in the statement
    qsizetype length;
    int out = kAsWritten; // what the engine gets: as written, nothing, or a replacement
    int added = -1;       // text the rewriting puts before and after it, if any
    int replaced = -1;    // a text that stands for it and the tokens after it, if any
};

// How a stretch of tokens is spelled: as the engine gets it; the same with comments as
// blanks, for a copy that lands inside other text; or as written, comments as blanks.
enum class Spelling { Engine, Copy, Written };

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

// A statement split into tokens, with bracketed names and date literals already rewritten,
// and what the rewriting changes. Leading and trailing blanks, and the semicolons and
// comments at the end, are no part of it.
class Tokens {
public:
    explicit Tokens(const QString& statement);

    size_t size() const { return tokens_.size(); }
    const Token& operator[](size_t i) const { return tokens_[i]; }
    QStringView source(size_t i) const {
        return QStringView(statement_).mid(tokens_[i].start, tokens_[i].length);
    }

    bool isWord(size_t i, QStringView word) const {
        return i < size() && tokens_[i].kind == Kind::Word &&
               source(i).compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isWordIn(size_t i, std::initializer_list<QStringView> words) const {
        return std::any_of(words.begin(), words.end(), [&](QStringView w) { return isWord(i, w); });
    }
    bool isNumber(size_t i) const {
        if (i >= size() || tokens_[i].kind != Kind::Word)
            return false;
        const QStringView s = source(i);
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    }

    // The first token after `i` (npos: from the start) that is neither blank nor comment, or
    // size().
    size_t next(size_t i) const { return i == npos ? first_ : i < size() ? next_[i] : size(); }
    // The last token before `i` that is neither blank nor comment, or npos.
    size_t previous(size_t i) const { return previous_[std::min(i, size())]; }

    // Index of the first word `word` at `depth` in [from, to), or `to`.
    size_t findWord(size_t from, size_t to, int depth, QStringView word) const {
        for (; from < to; ++from) {
            if (tokens_[from].depth == depth && isWord(from, word))
                return from;
        }
        return to;
    }

    void drop(size_t i) { tokens_[i].out = kDropped; }
    void replace(size_t i, const QString& text) {
        tokens_[i].out = int(replacements_.size());
        replacements_.push_back(text);
    }
    // The engine gets `text` instead of the tokens [from, to).
    void replaceRange(size_t from, size_t to, const QString& text) {
        tokens_[from].replaced = int(ranges_.size());
        ranges_.emplace_back(to, text);
    }
    void prepend(size_t i, const QString& text) { added(i).first.prepend(text); }
    void append(size_t i, const QString& text) { added(i).second.append(text); }

    QString text(size_t from, size_t to, Spelling spelling = Spelling::Engine) const;

private:
    std::pair<QString, QString>& added(size_t i) {
        if (tokens_[i].added < 0) {
            tokens_[i].added = int(added_.size());
            added_.emplace_back();
        }
        return added_[size_t(tokens_[i].added)];
    }
    bool significant(size_t i) const {
        return tokens_[i].kind != Kind::Space && tokens_[i].kind != Kind::Comment;
    }

    QString statement_;
    std::vector<Token> tokens_;
    size_t first_ = 0;
    std::vector<size_t> next_;
    std::vector<size_t> previous_; // one more than the tokens: before the end
    std::vector<QString> replacements_;
    std::vector<std::pair<QString, QString>> added_;
    std::vector<std::pair<size_t, QString>> ranges_;
};

Tokens::Tokens(const QString& statement) : statement_(statement) {
    const QString& s = statement_;
    qsizetype i = 0;
    qsizetype n = s.size();
    while (i < n && s[i].isSpace())
        ++i;
    while (n > i && s[n - 1].isSpace())
        --n;
    // Where `what` next occurs from `from` on, or n.
    const auto find = [&](auto what, qsizetype from) {
        const qsizetype at = s.indexOf(what, from);
        return at < 0 || at > n ? n : at;
    };
    int depth = 0;
    while (i < n) {
        const qsizetype start = i;
        const QChar c = s[i];
        const QChar following = i + 1 < n ? s[i + 1] : QChar();
        Kind kind = Kind::Other;
        QString out;
        if (c.isSpace()) {
            kind = Kind::Space;
            while (i < n && s[i].isSpace())
                ++i;
        } else if (isWordChar(c)) {
            kind = Kind::Word;
            while (i < n && isWordChar(s[i]))
                ++i;
        } else if (c == u'\'' || c == u'"') {
            kind = c == u'\'' ? Kind::Text : Kind::Quoted;
            i = find(c, i + 1);
            while (i + 1 < n && s[i + 1] == c) // a doubled quote stays inside
                i = find(c, i + 2);
            i = std::min(i + 1, n);
        } else if (c == u'[') {
            const qsizetype close = find(u']', i + 1);
            kind = Kind::Bracket;
            i = std::min(close + 1, n);
            if (close < n)
                out = quoteIdentifier(s.mid(start + 1, close - start - 1));
        } else if (c == u'-' && following == u'-') {
            kind = Kind::Comment;
            i = find(u'\n', i);
        } else if (c == u'/' && following == u'*') {
            kind = Kind::Comment;
            i = std::min(find(QStringLiteral("*/"), i + 2) + 2, n);
        } else if (c == u'#') {
            // A '#' that does not open a valid date stays as written; the engine refuses it.
            const qsizetype close = find(u'#', i + 1);
            if (close < n)
                out = dateLiteral(QStringView(s).mid(i + 1, close - i - 1));
            kind = out.isEmpty() ? Kind::Other : Kind::Date;
            i = out.isEmpty() ? i + 1 : close + 1;
        } else {
            kind = c == u'('   ? Kind::Open
                   : c == u')' ? Kind::Close
                   : c == u',' ? Kind::Comma
                   : c == u';' ? Kind::End
                               : Kind::Other;
            ++i;
        }
        if (kind == Kind::Close && depth > 0)
            --depth;
        tokens_.push_back({kind, depth, start, i - start});
        if (!out.isEmpty())
            replace(tokens_.size() - 1, out);
        if (kind == Kind::Open)
            ++depth;
    }
    while (!tokens_.empty() &&
           (tokens_.back().kind == Kind::Space || tokens_.back().kind == Kind::Comment ||
            tokens_.back().kind == Kind::End))
        tokens_.pop_back();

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

// A SELECT of the statement, how far it reaches and its TOP clause.
struct Select {
    size_t at;         // the word SELECT
    size_t end;        // the first token past it: its closing parenthesis, the operator that
                       // joins it to the next SELECT of a compound, the ORDER BY or LIMIT of the
                       // whole compound after its last SELECT, a ";" or the end
    size_t order;      // its own ORDER BY, or end
    bool member;       // a part of a compound (UNION, INTERSECT, EXCEPT)
    size_t top = npos; // TOP n [PERCENT]: the word TOP, n and the last word
    size_t count = npos;
    size_t last = npos;
    bool percent = false;
    bool nested = false; // a TOP n PERCENT inside another one
};

// SELECT [DISTINCT|ALL] TOP n [PERCENT]: where the clause is, if the SELECT has one.
void readTop(const Tokens& t, Select& s) {
    size_t top = t.next(s.at);
    if (t.isWordIn(top, {u"DISTINCT", u"ALL"}))
        top = t.next(top);
    const size_t count = t.next(top);
    if (!t.isWord(top, u"TOP") || !t.isNumber(count))
        return;
    s.top = top;
    s.count = count;
    s.percent = t.isWord(t.next(count), u"PERCENT");
    s.last = s.percent ? t.next(count) : count;
}

// Every SELECT from `first` on, the last one first. One pass from the right keeps, for each
// depth, what lies ahead at that depth inside the current parentheses.
std::vector<Select> selects(const Tokens& t, size_t first) {
    struct Ahead {
        size_t close;
        size_t compound = npos; // the next UNION, INTERSECT or EXCEPT
        size_t order = npos;    // the next ORDER BY
        size_t trailer = npos;  // the next ORDER BY or LIMIT
    };
    std::vector<Ahead> ahead; // by depth
    const auto at = [&](int depth) -> Ahead& {
        if (ahead.size() <= size_t(depth))
            ahead.resize(size_t(depth) + 1, Ahead{t.size()});
        return ahead[size_t(depth)];
    };
    const std::initializer_list<QStringView> compound = {u"UNION", u"INTERSECT", u"EXCEPT"};
    std::vector<Select> found;
    for (size_t i = t.size(); i-- > first;) {
        const Token& token = t[i];
        if (token.kind == Kind::Close) {
            at(token.depth + 1) = Ahead{i};
            continue;
        }
        if (token.kind == Kind::End && token.depth == 0) {
            at(0) = Ahead{i};
            continue;
        }
        if (token.kind != Kind::Word)
            continue;
        Ahead& here = at(token.depth);
        if (t.isWordIn(i, compound)) {
            here.compound = i;
        } else if (t.isWord(i, u"ORDER") && t.isWord(t.next(i), u"BY")) {
            here.order = here.trailer = i;
        } else if (t.isWord(i, u"LIMIT")) {
            here.trailer = i;
        } else if (t.isWord(i, u"SELECT")) {
            const size_t before = t.previous(i);
            const bool follows =
                t.isWordIn(before, compound) ||
                (t.isWord(before, u"ALL") && t.isWord(t.previous(before), u"UNION"));
            Select s{i, here.close, here.close, follows || here.compound != npos};
            if (here.compound != npos)
                s.end = here.compound;
            else if (follows && here.trailer != npos)
                s.end = here.trailer;
            s.order = std::min(here.order, s.end);
            readTop(t, s);
            found.push_back(s);
        }
    }
    return found;
}

// Marks each TOP n PERCENT that lies inside another one, and returns the work their nesting
// costs the engine. The engine expands a named table at each of its two uses (its rows and
// their count), so one k levels deep is expanded 2^k times; its tokens (not those of the ones
// inside it) count that many times.
double markNested(std::vector<Select>& found) {
    struct Open {
        Select* select;
        size_t own; // its tokens outside the TOP n PERCENT inside it
        int level;
    };
    std::vector<Open> open;
    double work = 0;
    const auto close = [&] {
        if (open.back().level > 0)
            work += std::ldexp(double(open.back().own), open.back().level);
        open.pop_back();
    };
    for (auto s = found.rbegin(); s != found.rend(); ++s) {
        while (!open.empty() && open.back().select->end <= s->at)
            close();
        if (!s->percent)
            continue;
        s->nested = !open.empty();
        if (s->nested)
            open.back().own -= s->end - s->at;
        open.push_back({&*s, s->end - s->at, int(open.size())});
    }
    while (!open.empty())
        close();
    return work;
}

// Drops the TOP clause of a SELECT and limits the SELECT instead. A member of a compound is
// limited inside "SELECT * FROM (...)", as the engine takes no limit on a single member.
//
// TOP n PERCENT keeps ceil(n% of the rows), the rows counted by the same SELECT without its
// ORDER BY:
//   SELECT a FROM t ORDER BY a LIMIT (SELECT (COUNT(*) * n + 99) / 100 FROM (SELECT a FROM t))
// Copying one inside another that way would double the text at every level; so one inside
// another becomes a named table of its rows, written once, added to `tables` for the WITH
// clause in front of the statement (the engine still reads it twice, see markNested):
//   hx_top1 AS (SELECT a FROM u ORDER BY a)
// and in its place:
//   SELECT * FROM hx_top1 LIMIT (SELECT (COUNT(*) * n + 99) / 100 FROM hx_top1)
void rewriteTop(Tokens& t, const Select& s, QStringList& tables) {
    if (s.top == npos)
        return;
    for (size_t i = s.top; i <= s.last; ++i)
        t.drop(i);
    if (s.last + 1 < s.end && t[s.last + 1].kind == Kind::Space)
        t.drop(s.last + 1);
    const size_t tail = t.previous(s.end);
    const QString n = t.source(s.count).toString();
    const QString open = s.member ? QStringLiteral("SELECT * FROM (") : QString();
    const QString close = s.member ? QStringLiteral(")") : QString();
    if (s.nested) {
        const QString name = QStringLiteral("hx_top%1").arg(tables.size() + 1);
        tables << name + QStringLiteral(" AS (") + t.text(s.at, s.end, Spelling::Copy).trimmed() +
                      u')';
        t.replaceRange(
            s.at, tail + 1,
            open +
                QStringLiteral("SELECT * FROM %1 LIMIT (SELECT (COUNT(*) * %2 + 99) / 100 "
                               "FROM %1)")
                    .arg(name, n) +
                close);
        return;
    }
    QString limit = QStringLiteral(" LIMIT ") + n;
    if (s.percent) {
        const QString rows = t.text(s.at, s.order, Spelling::Copy).trimmed();
        limit = QStringLiteral(" LIMIT (SELECT (COUNT(*) * %1 + 99) / 100 FROM (%2))").arg(n, rows);
    }
    if (s.member)
        t.prepend(s.at, open);
    t.append(tail, limit + close);
}

// A target name of SELECT ... INTO as the engine spells it: plain words get quoted.
QString targetName(const Tokens& t, size_t from, size_t to) {
    QString name;
    for (; from < to; ++from) {
        if (t[from].kind == Kind::Word)
            name += quoteIdentifier(t.source(from).toString());
        else if (t[from].kind != Kind::Space && t[from].kind != Kind::Comment)
            name += t.text(from, from + 1);
    }
    return name;
}

// The [;database=FILE;pwd=PW] prefix of an INTO target as an ATTACH statement; empty if the
// bracket names no database. Without pwd= the file is attached as a plain, unencrypted one.
QString attachStatement(const Tokens& t, size_t target) {
    const QStringView source = t.source(target);
    if (t[target].kind != Kind::Bracket || !source.endsWith(u']'))
        return {};
    const QString external = source.mid(1, source.size() - 2).toString();
    static const QString databaseKey = QStringLiteral("database=");
    static const QString pwdKey = QStringLiteral(";pwd=");
    const qsizetype database = external.indexOf(databaseKey, 0, Qt::CaseInsensitive);
    if (database < 0)
        return {};
    const qsizetype path = database + databaseKey.size();
    const qsizetype pwd = external.indexOf(pwdKey, path, Qt::CaseInsensitive);
    const QString file = external.mid(path, pwd < 0 ? -1 : pwd - path);
    const QString key = pwd < 0 ? QString() : external.mid(pwd + pwdKey.size());
    return QStringLiteral("ATTACH DATABASE %1 AS %2 KEY %3")
        .arg(quoteText(file), JetDialect::attachedName(), quoteText(key));
}

// Whether the select list in [from, to) calls an aggregate function of this SELECT (not of a
// subquery), which folds its rows into one.
bool hasAggregate(const Tokens& t, size_t from, size_t to) {
    // Which parentheses hold a comma of their own: min(a, b) and max(a, b) with several
    // arguments are plain functions.
    std::vector<bool> several(to - from, false);
    std::vector<size_t> open;
    for (size_t i = from; i < to; ++i) {
        if (t[i].kind == Kind::Open)
            open.push_back(i);
        else if (t[i].kind == Kind::Close && !open.empty())
            open.pop_back();
        else if (t[i].kind == Kind::Comma && !open.empty())
            several[open.back() - from] = true;
    }
    std::vector<bool> inSubquery; // one entry per open parenthesis
    for (size_t i = from; i < to; ++i) {
        if (t[i].kind == Kind::Open) {
            const bool outer = !inSubquery.empty() && inSubquery.back();
            inSubquery.push_back(outer || t.isWord(t.next(i), u"SELECT"));
        } else if (t[i].kind == Kind::Close && !inSubquery.empty()) {
            inSubquery.pop_back();
        }
        const size_t call = t.next(i);
        if ((!inSubquery.empty() && inSubquery.back()) || call >= to ||
            t[call].kind != Kind::Open ||
            !t.isWordIn(i, {u"COUNT", u"SUM", u"AVG", u"TOTAL", u"GROUP_CONCAT", u"MIN", u"MAX"}))
            continue;
        if (!several[call - from] || !t.isWordIn(i, {u"MIN", u"MAX"}))
            return true;
    }
    return false;
}

} // namespace

QStringList JetDialect::translate(const QString& jet) {
    Tokens t(jet);
    if (t.size() == 0)
        return {};

    // SELECT ... INTO target FROM ...: the target comes out of the SELECT and into a
    // CREATE TABLE in front of it.
    QString prefix;
    QString attach;
    const size_t first = t.next(npos);
    const size_t from = t.findWord(first, t.size(), 0, u"FROM");
    const size_t into = t.findWord(first, from, 0, u"INTO");
    if (t.isWord(first, u"SELECT") && into < from && from < t.size()) {
        const size_t target = t.next(into);
        attach = attachStatement(t, target);
        const QString name = attach.isEmpty() ? targetName(t, target, from)
                                              : attachedName() + targetName(t, target + 1, from);
        prefix = QStringLiteral("CREATE TABLE %1 AS ").arg(name);
        for (size_t i = into; i < from; ++i)
            t.drop(i);
        t.replace(first, QStringLiteral("SELECT"));
    }

    std::vector<Select> found = selects(t, 0);
    if (markNested(found) > kMostNestedWork)
        throw jeterrors::tooComplex();
    // Later SELECTs first, so that the SELECTs inside one are rewritten before it is.
    QStringList tables;
    for (const Select& s : found)
        rewriteTop(t, s, tables);
    // The WITH clause goes in front of the statement's own SELECT (INSERT INTO t WITH ...
    // SELECT, CREATE TABLE t AS WITH ... SELECT), or of the whole statement (WITH ... DELETE).
    if (!tables.isEmpty()) {
        const QString with = QStringLiteral("WITH ") + tables.join(QStringLiteral(", ")) + u' ';
        const auto outermost = std::find_if(found.rbegin(), found.rend(),
                                            [&](const Select& s) { return t[s.at].depth == 0; });
        if (outermost != found.rend())
            t.prepend(outermost->at, with);
        else
            prefix += with;
    }

    const QString statement = prefix + t.text(0, t.size());
    if (attach.isEmpty())
        return {statement};
    return {attach, statement, QStringLiteral("DETACH DATABASE ") + attachedName()};
}

QString JetDialect::translateExpression(const QString& jet) {
    const Tokens t(jet);
    return t.text(0, t.size());
}

QString JetDialect::keyQuery(const QString& engineSelect) {
    const Tokens t(engineSelect);
    const size_t select = t.next(npos);
    if (!t.isWord(select, u"SELECT"))
        return {};
    size_t from = t.size();
    for (size_t i = select + 1; i < t.size(); ++i) {
        if (t[i].depth != 0)
            continue;
        if (t.isWordIn(
                i, {u"UNION", u"INTERSECT", u"EXCEPT", u"DISTINCT", u"GROUP", u"HAVING", u"JOIN"}))
            return {};
        if (from == t.size() && t.isWord(i, u"FROM"))
            from = i;
    }
    if (from == t.size() || hasAggregate(t, select + 1, from))
        return {};
    // Exactly one table: no list, no subquery.
    for (size_t i = from + 1;
         i < t.size() && !(t[i].depth == 0 && t.isWordIn(i, {u"WHERE", u"ORDER", u"LIMIT"})); ++i) {
        if (t[i].depth == 0 && (t[i].kind == Kind::Comma || t[i].kind == Kind::Open))
            return {};
    }
    // A limited statement without an order of its own takes its first rows in table order;
    // unlimited ones are put in table order by the caller (see ordered()).
    const QString rest = t.text(t.next(from), t.size(), Spelling::Written);
    const size_t limit = t.findWord(from, t.size(), 0, u"LIMIT");
    if (limit == t.size() || t.findWord(from, t.size(), 0, u"ORDER") < t.size())
        return QStringLiteral("SELECT rowid FROM ") + rest;
    return QStringLiteral("SELECT rowid FROM ") +
           t.text(t.next(from), limit, Spelling::Written).trimmed() +
           QStringLiteral(" ORDER BY rowid ") + t.text(limit, t.size(), Spelling::Written);
}

bool JetDialect::ordered(const QString& engineSelect) {
    const Tokens t(engineSelect);
    return t.findWord(0, t.size(), 0, u"ORDER") < t.size();
}

QString JetDialect::attachedName() {
    return QStringLiteral("hx_external");
}
