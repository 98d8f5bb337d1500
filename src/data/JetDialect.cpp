#include "data/JetDialect.h"

#include "data/Database.h"
#include "data/JetErrors.h"
#include "data/JetTokens.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

// Every pass over a statement is linear in its length: neighbours, the ends of the SELECTs and
// the contents of parentheses are found once, up front, and no stretch of the statement
// appears more than twice in its translation (see rewriteTop), however deeply SELECTs nest.

namespace {

using jet::Kind;
using jet::npos;
using jet::Spelling;
using jet::Token;
using jet::Tokens;

// The most work, in tokens expanded, that TOP n PERCENT inside TOP n PERCENT may cost the
// engine (see markNested): a dozen levels of a short SELECT; beyond it the statement is
// refused as too complex.
constexpr double kMostNestedWork = 1 << 17;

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
