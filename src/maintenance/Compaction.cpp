#include "maintenance/Compaction.h"

#include "data/ConnectionStrings.h"
#include "data/Engine.h"
#include "data/EngineError.h"
#include "data/EngineMessages.h"
#include "data/Schema.h"
#include "maintenance/ReferenceCheck.h"
#include "platform/FileReplace.h"

#include <QFile>

namespace {

// The compacted copy could not take the database's place.
constexpr int kNotReplaced = 3044;

void report(const Compaction::Progress& progress, int percent) {
    if (progress)
        progress(percent);
}

} // namespace

void Compaction::removeScratch(const QString& scratch) {
    // A journal left beside the scratch file by a run that was cut short would be rolled into
    // the next scratch file of that name: both go.
    QFile::remove(scratch);
    QFile::remove(scratch + QStringLiteral("-journal"));
}

QString Compaction::writeCompactedCopy(const QString& programDirectory) {
    const QString database =
        connection::inProgramDirectory(programDirectory, schema::referenceFile);
    const QString scratch =
        connection::inProgramDirectory(programDirectory, schema::compactScratchFile);
    removeScratch(scratch);
    const QString password = schema::referencePassword;
    try {
        Engine().CompactDatabase(database, scratch, connection::compactLocale(password),
                                 connection::connectString(password));
    } catch (const EngineError&) {
        removeScratch(scratch);
        throw;
    }
    return scratch;
}

void Compaction::replaceDatabaseWith(const QString& scratch, const QString& programDirectory) {
    const QString database =
        connection::inProgramDirectory(programDirectory, schema::referenceFile);
    QString failure = ReferenceCheck::problem(scratch);
    if (failure.isEmpty())
        failure = replaceFile(scratch, database);
    if (!failure.isEmpty()) {
        removeScratch(scratch);
        throw EngineError(kNotReplaced,
                          enginemessages::numbered(failure + QStringLiteral("。"), kNotReplaced));
    }
}

void Compaction::compactReferenceDatabase(const QString& programDirectory,
                                          const Progress& progress) {
    const QString scratch = writeCompactedCopy(programDirectory);
    report(progress, 80);
    replaceDatabaseWith(scratch, programDirectory);
    report(progress, 100);
}
