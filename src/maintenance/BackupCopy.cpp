#include "maintenance/BackupCopy.h"

#include "data/ConnectionStrings.h"
#include "data/Schema.h"
#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString backupFolderName = QStringLiteral("backup");
const QString backupFileName = QStringLiteral("ms.msf.bak");
const QString unfinishedSuffix = QStringLiteral(".tmp");

bool endsWithSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator());
}

// Writes a copy of source beside target and renames it over target.
bool copyOver(const QString& source, const QString& target) {
    const QString unfinished = target + unfinishedSuffix;
    QFile::remove(unfinished);
    if (!QFile::copy(source, unfinished)) {
        QFile::remove(unfinished);
        return false;
    }
    if (!replaceFile(unfinished, target).isEmpty()) {
        QFile::remove(unfinished);
        return false;
    }
    return true;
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

bool BackupCopy::copyToBackup(const QString& folder, const QString& programDirectory) {
    const QString backupFolder = normalizeFolder(folder) + backupFolderName;
    if (probe(backupFolder + QDir::separator()).isEmpty())
        QDir().mkdir(backupFolder);
    const QString database =
        connection::inProgramDirectory(programDirectory, schema::referenceFile);
    return copyOver(database, backupFile(folder));
}
