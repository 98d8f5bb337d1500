#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Database;

// Runs the engine statements that one statement of the Jet dialect became
// (JetDialect::translate), in order; the last one is handed to runLast, which opens a recordset
// on it or simply executes it.
//
// SELECT … INTO [;database=FILE;pwd=PW].table attaches FILE first and writes the table into it.
// When any statement fails, every attached file is detached again, and a FILE that did not exist
// before the run is deleted: a failed statement leaves neither an attachment nor an empty
// database behind, and a FILE that existed keeps what it held. The failure then goes on to the
// caller.
void runTranslated(Database& db, const QStringList& statements,
                   const std::function<void(const QString& last)>& runLast);
