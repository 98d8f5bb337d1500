#include "maintenance/Compaction.h"

#include "data/ConnectionStrings.h"
#include "data/Engine.h"
#include "data/EngineError.h"
#include "data/EngineMessages.h"
#include "data/Schema.h"
#include "platform/FileReplace.h"

#include <QFile>

namespace {

// The compacted copy could not take the database's place.
constexpr int kNotReplaced = 3044;

} // namespace

void Compaction::compactReferenceDatabase(const QString& programDirectory) {
    const QString database =
        connection::inProgramDirectory(programDirectory, schema::referenceFile);
    const QString scratch =
        connection::inProgramDirectory(programDirectory, schema::compactScratchFile);
    if (QFile::exists(scratch))
        QFile::remove(scratch);
    const QString password = schema::referencePassword;
    Engine().CompactDatabase(database, scratch, connection::compactLocale(password),
                             connection::connectString(password));
    const QString failure = replaceFile(scratch, database);
    if (!failure.isEmpty()) {
        QFile::remove(scratch);
        throw EngineError(kNotReplaced,
                          enginemessages::numbered(failure + QStringLiteral("。"), kNotReplaced));
    }
}
