#include "maintenance/Merge.h"

#include "data/Database.h"
#include "data/DatabaseAddress.h"
#include "data/EngineError.h"
#include "data/EngineMessages.h"
#include "data/Schema.h"
#include "maintenance/Compaction.h"
#include "maintenance/ReferenceCheck.h"

#include <QFile>

#include <sys/stat.h>

namespace {

const QString sourceName = QStringLiteral("hx_source");

// Whether two names reach the same file: the same path, a link, another mount of it.
bool sameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void report(const Merge::Progress& progress, int percent) {
    if (progress)
        progress(percent);
}

// A transient table that an interrupted merge left in the other file goes first.
void dropTransientTable(const QString& source) {
    Database db(source, schema::referencePassword);
    if (db.hasTable(schema::mergeTable))
        db.exec(QStringLiteral("DROP TABLE ") + quoteIdentifier(schema::mergeTable));
}

// Every row of the other file's drug table whose name neither the database nor an earlier
// row of that table holds, in the other file's order. A row that the statement adds is not
// yet in the database while the statement reads it: the engine reads the rows first.
QString insertStatement(const QStringList& columns) {
    QStringList quoted;
    for (const QString& column : columns)
        quoted << quoteIdentifier(column);
    const QString list = quoted.join(QStringLiteral(", "));
    const QString drugs = quoteIdentifier(schema::drugTable);
    const QString name = quoteIdentifier(QStringLiteral("名称"));
    const QString source = sourceName + QLatin1Char('.') + drugs;
    return QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3 AS s "
                          "WHERE s.rowid IN (SELECT min(rowid) FROM %3 GROUP BY %4) "
                          "AND NOT EXISTS (SELECT 1 FROM main.%1 AS m WHERE m.%4 IS s.%4) "
                          "ORDER BY s.rowid")
        .arg(drugs, list, source, name);
}

long countRows(Database& db, const QString& table) {
    Statement st(db, QStringLiteral("SELECT count(*) FROM ") + table);
    st.step();
    return static_cast<long>(st.integer(0));
}

// Adds the other file's drugs to the scratch copy. The scratch file is worth nothing until it
// is complete and takes the database's place, so it is written without a journal and without
// waiting for the disk; it is flushed once, before the rename.
Merge::Count addDrugs(const QString& scratch, const QString& source) {
    Database db(scratch, schema::referencePassword);
    db.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    db.exec(QStringLiteral("ATTACH DATABASE %1 AS %2 KEY %3")
                .arg(quoteText(source), sourceName, quoteText(schema::referencePassword)),
            source);
    const QString detach = QStringLiteral("DETACH DATABASE ") + sourceName;
    Merge::Count count;
    try {
        const long offered =
            countRows(db, sourceName + QLatin1Char('.') + quoteIdentifier(schema::drugTable));
        db.exec(insertStatement(ReferenceCheck::drugColumns(db)));
        count.added = db.changes();
        count.skipped = offered - count.added;
    } catch (const EngineError&) {
        try {
            db.exec(detach);
        } catch (const EngineError&) {
            // The scratch file goes anyway; the first failure is the one to report.
        }
        throw;
    }
    db.exec(detach);
    return count;
}

} // namespace

QString Merge::refusal(const QString& source, const QString& programDirectory) {
    const QString database = DatabaseAddress::reference(programDirectory).file;
    if (sameFile(source, database))
        return QStringLiteral("不能把本程序正在使用的数据库“%1”合并到它自身")
            .arg(enginemessages::displayPath(source));
    QStringList columns;
    try {
        columns = ReferenceCheck::drugColumns(database);
    } catch (const EngineError&) {
        // The database's own failure shows when the merge opens it.
        return ReferenceCheck::problem(source);
    }
    return ReferenceCheck::problem(source, columns);
}

Merge::Count Merge::mergeIntoReferenceDatabase(const QString& source,
                                               const QString& programDirectory,
                                               const Progress& progress) {
    dropTransientTable(source);
    const QString scratch = Compaction::writeCompactedCopy(programDirectory);
    report(progress, 60);
    Count count;
    try {
        count = addDrugs(scratch, source);
    } catch (const EngineError&) {
        Compaction::removeScratch(scratch);
        throw;
    }
    report(progress, 85);
    Compaction::replaceDatabaseWith(scratch, programDirectory);
    report(progress, 100);
    return count;
}
