#pragma once

#include <QString>
#include <QStringList>

// Turns statements in the Access (Jet) dialect that the windows write into the engine's SQL.
// Everything the dialects share passes through untouched.
class JetDialect {
public:
    // One Jet statement becomes one or more engine statements, run in order:
    //  - [bracketed names] become "quoted" identifiers (strings and comments untouched);
    //  - #date# literals become 'yyyy-MM-dd' or 'yyyy-MM-dd HH:mm:ss' text;
    //  - SELECT TOP n ... becomes ... LIMIT n on exactly the SELECT the TOP stands in, in any
    //    statement (a member of a UNION is limited inside "SELECT * FROM (...)"); TOP n
    //    PERCENT keeps ceil(n% of the rows), and one inside another becomes a table of a WITH
    //    clause in front;
    //  - SELECT ... INTO target FROM ... becomes CREATE TABLE target AS SELECT ... FROM ...;
    //    a target [;database=FILE;pwd=PW].table is written into that file, which is attached
    //    with its key for the statement and detached afterwards.
    // Semicolons and comments after the statement are dropped. The translation takes time and
    // space linear in the statement's length. It throws EngineError 3360 (too complex) only
    // for TOP n PERCENT nested so deep (a dozen levels) that the engine's work, which doubles
    // with each level, would run away.
    static QStringList translate(const QString& jet);

    // For a single-table SELECT without grouping, DISTINCT, compound parts or joins, the
    // statement that returns the rowids of its rows in its order ("SELECT rowid FROM ..." with
    // the same FROM, WHERE, ORDER BY and LIMIT); otherwise an empty string. The argument is
    // already in engine SQL.
    static QString keyQuery(const QString& engineSelect);

    // True when the statement orders its rows itself (a top-level ORDER BY); the rows of one
    // that does not come in table order.
    static bool ordered(const QString& engineSelect);

    // The name that an attached external database gets while a statement runs.
    static QString attachedName();
};
