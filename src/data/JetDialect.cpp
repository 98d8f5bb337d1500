#include "data/JetDialect.h"

#include "data/Database.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// What a stretch of statement text is, as far as the rewriting rules care.
enum class Kind {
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
    Other
};

struct Token {
    Kind kind;
    int depth;      // parentheses around the token; "(" and ")" themselves count as outside
    QString source; // as written
    QString out;    // as the engine gets it
};

using Tokens = std::vector<Token>;
constexpr size_t npos = size_t(-1);

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || (c.unicode() >= 0x80 && !c.isSpace());
}

// The body of a #...# literal as engine text ('2005-12-31' or '2005-12-31 13:45:00'), or an
// empty string when it is no date. Jet reads m/d/yyyy (its US form) and yyyy-m-d or yyyy/m/d,
// optionally followed by a time h:mm[:ss] [AM|PM].
QString dateLiteral(const QString& body) {
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})|([0-9]{4})([-/])([0-9]{1,2})\5([0-9]{1,2})))"
        R"((?:\s+([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const QRegularExpressionMatch m = re.match(body);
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

// Index just past a quoted run that opens at `i` with `quote`; a doubled quote stays inside.
qsizetype skipQuoted(const QString& s, qsizetype i, QChar quote) {
    for (++i; i < s.size(); ++i) {
        if (s[i] != quote)
            continue;
        if (i + 1 < s.size() && s[i + 1] == quote)
            ++i;
        else
            return i + 1;
    }
    return s.size();
}

// Splits a statement into tokens, with bracketed names and date literals already rewritten.
// Leading and trailing blanks and a final ";" are dropped.
Tokens tokenize(const QString& statement) {
    const QString s = statement.trimmed();
    const qsizetype n = s.size();
    Tokens tokens;
    int depth = 0;
    for (qsizetype i = 0; i < n;) {
        const qsizetype start = i;
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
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
            i = skipQuoted(s, i, c);
        } else if (c == u'[') {
            const qsizetype close = s.indexOf(u']', i + 1);
            kind = Kind::Bracket;
            i = close < 0 ? n : close + 1;
            if (close > 0)
                out = quoteIdentifier(s.mid(start + 1, close - start - 1));
        } else if (c == u'-' && next == u'-') {
            kind = Kind::Comment;
            const qsizetype eol = s.indexOf(u'\n', i);
            i = eol < 0 ? n : eol;
        } else if (c == u'/' && next == u'*') {
            kind = Kind::Comment;
            const qsizetype close = s.indexOf(QStringLiteral("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else if (c == u'#') {
            // A '#' that does not open a valid date stays as written; the engine refuses it.
            const qsizetype close = s.indexOf(u'#', i + 1);
            if (close > 0)
                out = dateLiteral(s.mid(i + 1, close - i - 1));
            kind = out.isEmpty() ? Kind::Other : Kind::Date;
            i = out.isEmpty() ? i + 1 : close + 1;
        } else {
            kind = c == u'('   ? Kind::Open
                   : c == u')' ? Kind::Close
                   : c == u',' ? Kind::Comma
                               : Kind::Other;
            ++i;
        }
        if (kind == Kind::Close && depth > 0)
            --depth;
        const QString source = s.mid(start, i - start);
        tokens.push_back({kind, depth, source, out.isEmpty() ? source : out});
        if (kind == Kind::Open)
            ++depth;
    }
    while (!tokens.empty() && (tokens.back().kind == Kind::Space || tokens.back().source == u";"))
        tokens.pop_back();
    return tokens;
}

bool isWord(const Tokens& t, size_t i, QStringView word) {
    return i < t.size() && t[i].kind == Kind::Word &&
           t[i].source.compare(word, Qt::CaseInsensitive) == 0;
}

bool isWordIn(const Tokens& t, size_t i, std::initializer_list<QStringView> words) {
    for (QStringView w : words) {
        if (isWord(t, i, w))
            return true;
    }
    return false;
}

bool isNumber(const Tokens& t, size_t i) {
    return i < t.size() && t[i].kind == Kind::Word &&
           std::all_of(t[i].source.begin(), t[i].source.end(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The next token after `i` that is neither blank nor comment (npos: from the start).
size_t nextSignificant(const Tokens& t, size_t i) {
    for (i = i == npos ? 0 : i + 1; i < t.size(); ++i) {
        if (t[i].kind != Kind::Space && t[i].kind != Kind::Comment)
            return i;
    }
    return t.size();
}

// Index of the first word `word` at `depth` in [from, to), or `to`.
size_t findWord(const Tokens& t, size_t from, size_t to, int depth, QStringView word) {
    for (; from < to; ++from) {
        if (t[from].depth == depth && isWord(t, from, word))
            return from;
    }
    return to;
}

// Index of the first token past the SELECT at `select`: its closing parenthesis, or the end.
size_t selectEnd(const Tokens& t, size_t select) {
    for (size_t i = select + 1; i < t.size(); ++i) {
        if (t[i].depth < t[select].depth)
            return i;
    }
    return t.size();
}

QString joined(const Tokens& t, size_t from, size_t to, bool engine = true) {
    QString s;
    for (; from < to; ++from)
        s += engine ? t[from].out : t[from].source;
    return s;
}

// SELECT [DISTINCT] TOP n [PERCENT] ...: drops the TOP clause and limits the SELECT instead.
void rewriteTop(Tokens& t, size_t select) {
    size_t top = nextSignificant(t, select);
    if (isWordIn(t, top, {u"DISTINCT", u"ALL"}))
        top = nextSignificant(t, top);
    const size_t count = nextSignificant(t, top);
    if (!isWord(t, top, u"TOP") || !isNumber(t, count))
        return;
    const bool percent = isWord(t, nextSignificant(t, count), u"PERCENT");
    const size_t last = percent ? nextSignificant(t, count) : count;
    for (size_t i = top; i <= last; ++i)
        t[i].out.clear();
    if (last + 1 < t.size() && t[last + 1].kind == Kind::Space)
        t[last + 1].out.clear();

    const size_t end = selectEnd(t, select);
    size_t tail = end - 1;
    while (tail > last && (t[tail].kind == Kind::Space || t[tail].kind == Kind::Comment))
        --tail;
    const QString& n = t[count].source;
    if (!percent) {
        t[tail].out += QStringLiteral(" LIMIT ") + n;
        return;
    }
    // ceil(n% of the rows): the rows are counted by the same SELECT without its ORDER BY.
    size_t order = end;
    for (size_t i = last + 1; i < end && order == end; ++i) {
        if (t[i].depth == t[select].depth && isWord(t, i, u"ORDER") &&
            isWord(t, nextSignificant(t, i), u"BY"))
            order = i;
    }
    const QString rows = joined(t, select, order).trimmed();
    t[tail].out +=
        QStringLiteral(" LIMIT (SELECT (COUNT(*) * %1 + 99) / 100 FROM (%2))").arg(n, rows);
}

// A target name of SELECT ... INTO as the engine spells it: plain words get quoted.
QString targetName(const Tokens& t, size_t from, size_t to) {
    QString name;
    for (; from < to; ++from) {
        if (t[from].kind == Kind::Word)
            name += quoteIdentifier(t[from].source);
        else if (t[from].kind != Kind::Space && t[from].kind != Kind::Comment)
            name += t[from].out;
    }
    return name;
}

// The [;database=FILE;pwd=PW] prefix of an INTO target as an ATTACH statement; empty if the
// bracket names no database. Without pwd= the file is attached as a plain, unencrypted one.
QString attachStatement(const Token& target) {
    if (target.kind != Kind::Bracket || !target.source.endsWith(u']'))
        return {};
    const QString external = target.source.mid(1, target.source.size() - 2);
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
    std::vector<bool> inSubquery; // one entry per open parenthesis
    for (size_t i = from; i < to; ++i) {
        if (t[i].kind == Kind::Open) {
            const bool outer = !inSubquery.empty() && inSubquery.back();
            inSubquery.push_back(outer || isWord(t, nextSignificant(t, i), u"SELECT"));
        } else if (t[i].kind == Kind::Close && !inSubquery.empty()) {
            inSubquery.pop_back();
        }
        const size_t open = nextSignificant(t, i);
        if ((!inSubquery.empty() && inSubquery.back()) || open >= to ||
            t[open].kind != Kind::Open ||
            !isWordIn(t, i, {u"COUNT", u"SUM", u"AVG", u"TOTAL", u"GROUP_CONCAT", u"MIN", u"MAX"}))
            continue;
        // min(a, b) and max(a, b) with several arguments are plain functions.
        bool several = false;
        for (size_t j = open + 1; j < to && t[j].depth > t[open].depth; ++j)
            several = several || (t[j].kind == Kind::Comma && t[j].depth == t[open].depth + 1);
        if (!several || !isWordIn(t, i, {u"MIN", u"MAX"}))
            return true;
    }
    return false;
}

} // namespace

QStringList JetDialect::translate(const QString& jet) {
    Tokens t = tokenize(jet);
    if (t.empty())
        return {};
    const size_t first = nextSignificant(t, npos);
    if (!isWord(t, first, u"SELECT"))
        return {joined(t, 0, t.size())};

    // SELECT ... INTO target FROM ...: the target comes out of the SELECT and into a
    // CREATE TABLE in front of it.
    QString prefix;
    QString attach;
    const size_t from = findWord(t, first, t.size(), 0, u"FROM");
    const size_t into = findWord(t, first, from, 0, u"INTO");
    if (into < from && from < t.size()) {
        const size_t target = nextSignificant(t, into);
        attach = attachStatement(t[target]);
        const QString name = attach.isEmpty() ? targetName(t, target, from)
                                              : attachedName() + targetName(t, target + 1, from);
        prefix = QStringLiteral("CREATE TABLE %1 AS ").arg(name);
        for (size_t i = into; i < from; ++i)
            t[i].out.clear();
        t[first].out = QStringLiteral("SELECT");
    }

    // Later SELECTs first, so that a subquery is already rewritten when its enclosing
    // SELECT TOP n PERCENT copies it.
    for (size_t i = t.size(); i-- > first;) {
        if (isWord(t, i, u"SELECT"))
            rewriteTop(t, i);
    }

    const QString statement = prefix + joined(t, 0, t.size());
    if (attach.isEmpty())
        return {statement};
    return {attach, statement, QStringLiteral("DETACH DATABASE ") + attachedName()};
}

QString JetDialect::translateExpression(const QString& jet) {
    const Tokens t = tokenize(jet);
    return joined(t, 0, t.size());
}

QString JetDialect::keyQuery(const QString& engineSelect) {
    const Tokens t = tokenize(engineSelect);
    const size_t select = nextSignificant(t, npos);
    if (!isWord(t, select, u"SELECT"))
        return {};
    size_t from = t.size();
    for (size_t i = select + 1; i < t.size(); ++i) {
        if (t[i].depth != 0)
            continue;
        if (isWordIn(
                t, i,
                {u"UNION", u"INTERSECT", u"EXCEPT", u"DISTINCT", u"GROUP", u"HAVING", u"JOIN"}))
            return {};
        if (from == t.size() && isWord(t, i, u"FROM"))
            from = i;
    }
    if (from == t.size() || hasAggregate(t, select + 1, from))
        return {};
    // Exactly one table: no list, no subquery.
    for (size_t i = from + 1;
         i < t.size() && !(t[i].depth == 0 && isWordIn(t, i, {u"WHERE", u"ORDER", u"LIMIT"}));
         ++i) {
        if (t[i].depth == 0 && (t[i].kind == Kind::Comma || t[i].kind == Kind::Open))
            return {};
    }
    // A limited statement without an order of its own takes its first rows in table order;
    // unlimited ones are put in table order by the caller (see ordered()).
    const QString rest = joined(t, nextSignificant(t, from), t.size(), false);
    const size_t limit = findWord(t, from, t.size(), 0, u"LIMIT");
    if (limit == t.size() || findWord(t, from, t.size(), 0, u"ORDER") < t.size())
        return QStringLiteral("SELECT rowid FROM ") + rest;
    return QStringLiteral("SELECT rowid FROM ") +
           joined(t, nextSignificant(t, from), limit, false).trimmed() +
           QStringLiteral(" ORDER BY rowid ") + joined(t, limit, t.size(), false);
}

bool JetDialect::ordered(const QString& engineSelect) {
    const Tokens t = tokenize(engineSelect);
    return findWord(t, 0, t.size(), 0, u"ORDER") < t.size();
}

QString JetDialect::attachedName() {
    return QStringLiteral("hx_external");
}
