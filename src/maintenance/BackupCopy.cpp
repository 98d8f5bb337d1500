#include "maintenance/BackupCopy.h"

#include "base/JoinPath.h"
#include "data/DatabaseAddress.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString backupFolderName = QStringLiteral("backup");
const QString backupFileName = QStringLiteral("ms.msf.bak");

} // namespace

QString BackupCopy::normalizeFolder(const QString& folder) {
    return joinPath(folder, QString());
}

QString BackupCopy::manualFolder(const QString& bakeup, const QString& programDirectory) {
    const bool usable = !bakeup.isEmpty() && QFileInfo(bakeup).isDir();
    return normalizeFolder(usable ? bakeup : programDirectory);
}

QString BackupCopy::probe(const QString& pattern) {
    if (endsWithSeparator(pattern)) {
        const QStringList files = QDir(pattern).entryList(QDir::Files, QDir::Name);
        return files.isEmpty() ? QString() : files.first();
    }
    const QFileInfo info(pattern);
    return info.isFile() && !info.isHidden() ? info.fileName() : QString();
}

QString BackupCopy::backupFile(const QString& folder) {
    return joinPath(joinPath(folder, backupFolderName), backupFileName);
}

QString BackupCopy::copyToBackup(const QString& folder, const QString& programDirectory) {
    const QString backupFolder = joinPath(folder, backupFolderName);
    if (probe(joinPath(backupFolder, QString())).isEmpty())
        QDir().mkdir(backupFolder);
    if (!QFileInfo(backupFolder).isDir()) {
        const QString shown = QDir::toNativeSeparators(QFileInfo(backupFolder).absoluteFilePath());
        return QFileInfo::exists(backupFolder)
                   ? QStringLiteral("无法创建文件夹“%1”（已有同名的文件）").arg(shown)
                   : QStringLiteral("无法创建文件夹“%1”").arg(shown);
    }
    return replaceWithCopy(DatabaseAddress::reference(programDirectory).file, backupFile(folder));
}

bool BackupCopy::canWriteInto(const QString& folder) {
    const QString backupFolder = normalizeFolder(folder) + backupFolderName;
    const QString written = QFileInfo(backupFolder).isDir() ? backupFolder : folder;
    QTemporaryFile probe(QDir(written).filePath(QStringLiteral("herbarix-probe-XXXXXX")));
    return probe.open();
}
