#include "maintenance/BackupCopy.h"

#include "data/ConnectionStrings.h"
#include "data/Schema.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString backupFolderName = QStringLiteral("backup");
const QString backupFileName = QStringLiteral("ms.msf.bak");

bool endsWithSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator());
}

} // namespace

QString BackupCopy::normalizeFolder(const QString& folder) {
    return endsWithSeparator(folder) ? folder : folder + QDir::separator();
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
    return normalizeFolder(folder) + backupFolderName + QDir::separator() + backupFileName;
}

QString BackupCopy::copyToBackup(const QString& folder, const QString& programDirectory) {
    const QString backupFolder = normalizeFolder(folder) + backupFolderName;
    if (probe(backupFolder + QDir::separator()).isEmpty())
        QDir().mkdir(backupFolder);
    if (!QFileInfo(backupFolder).isDir()) {
        const QString shown = QDir::toNativeSeparators(QFileInfo(backupFolder).absoluteFilePath());
        return QFileInfo::exists(backupFolder)
                   ? QStringLiteral("无法创建文件夹“%1”（已有同名的文件）").arg(shown)
                   : QStringLiteral("无法创建文件夹“%1”").arg(shown);
    }
    const QString database =
        connection::inProgramDirectory(programDirectory, schema::referenceFile);
    return replaceWithCopy(database, backupFile(folder));
}

bool BackupCopy::canWriteInto(const QString& folder) {
    const QString backupFolder = normalizeFolder(folder) + backupFolderName;
    const QString written = QFileInfo(backupFolder).isDir() ? backupFolder : folder;
    QTemporaryFile probe(QDir(written).filePath(QStringLiteral("herbarix-probe-XXXXXX")));
    return probe.open();
}
