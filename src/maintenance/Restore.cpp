#include "maintenance/Restore.h"

#include "data/DatabaseAddress.h"
#include "maintenance/ReferenceCheck.h"
#include "platform/FileReplace.h"

QString Restore::restoreReferenceDatabase(const QString& backupFile,
                                          const QString& programDirectory) {
    const QString database = DatabaseAddress::reference(programDirectory).file;
    return replaceWithCopy(backupFile, database, [&backupFile](const QString& copy) {
        return ReferenceCheck::problem(copy, backupFile, QStringLiteral("备份文件"));
    });
}
