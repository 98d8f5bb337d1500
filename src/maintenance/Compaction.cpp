#include "maintenance/Compaction.h"

#include "base/JoinPath.h"
#include "data/ConnectionStrings.h"
#include "data/Engine.h"
#include "data/EngineError.h"
#include "data/EngineMessages.h"
#include "data/Schema.h"
#include "maintenance/ReferenceCheck.h"
#include "platform/FileReplace.h"

#include <QDir>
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
    // A run that was cut short may leave the scratch file's journal beside it: it goes too, so
    // that nothing of that run outlasts the next one.
    QFile::remove(scratch);
    QFile::remove(scratch + QStringLiteral("-journal"));
}

QString Compaction::writeCompactedCopy(const QString& programDirectory) {
    const DatabaseAddress database = DatabaseAddress::reference(programDirectory);
    QString scratch =
        joinPath(QDir::toNativeSeparators(programDirectory), schema::compactScratchFile);
    removeScratch(scratch);
    try {
        Engine().CompactDatabase(database.file, scratch,
                                 connection::compactLocale(database.password),
                                 connection::connectString(database.password));
    } catch (const EngineError&) {
        removeScratch(scratch);
        throw;
    }
    return scratch;
}

void Compaction::replaceDatabaseWith(const QString& scratch, const QString& programDirectory) {
    QString failure = ReferenceCheck::problem(scratch);
    if (failure.isEmpty())
        failure = replaceFile(scratch, DatabaseAddress::reference(programDirectory).file);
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
