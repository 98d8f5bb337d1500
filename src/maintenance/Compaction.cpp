#include "maintenance/Compaction.h"

#include "base/JoinPath.h"
#include "data/ConnectionStrings.h"
#include "data/Engine.h"
#include "data/EngineError.h"
#include "data/EngineMessages.h"
#include "data/Schema.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>

namespace {

// The compacted copy could not take the database's place.
constexpr int kNotReplaced = 3044;

} // namespace

void Compaction::compactReferenceDatabase(const QString& programDirectory) {
    const DatabaseAddress database = DatabaseAddress::reference(programDirectory);
    const QString scratch =
        joinPath(QDir::toNativeSeparators(programDirectory), schema::compactScratchFile);
    if (QFile::exists(scratch))
        QFile::remove(scratch);
    Engine().CompactDatabase(database.file, scratch, connection::compactLocale(database.password),
                             connection::connectString(database.password));
    const QString failure = replaceFile(scratch, database.file);
    if (!failure.isEmpty()) {
        QFile::remove(scratch);
        throw EngineError(kNotReplaced,
                          enginemessages::numbered(failure + QStringLiteral("。"), kNotReplaced));
    }
}
