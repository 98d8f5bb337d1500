#pragma once

#include <QString>

class Database;

// The statement box runs statements that read rows and nothing else. A statement that could
// change or drop data, or change the database's settings, is refused before it reaches the
// engine: it must be one SELECT (a ";" may only end it), without INTO, and call none of the
// engine's functions that reach outside the statement. Text in quotes, brackets and comments
// is read as such, so "SELECT 1 /* ; */" runs and "/* SELECT */ DELETE FROM t" does not.
namespace statementguard {

// Why the statement may not run, in Chinese, or "" when it may.
QString refusal(const QString& statement);

// Asks the engine, without running the statement, whether it only reads and returns columns:
// the statement is translated and prepared on db. Returns why not, or "". Throws EngineError
// for a statement the engine cannot read (a syntax error, an unknown field).
QString engineRefusal(Database& db, const QString& statement);

} // namespace statementguard
