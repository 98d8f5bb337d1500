/*
 * Checks a backup folder text in two steps, returning the first refusal text with the folder's
 * kind put in, or an empty string.
 */
#include "users/BackupFolderCheck.h"

#include "maintenance/BackupCopy.h"

#include <QFileInfo>

namespace backupfolders {

QString problem(const QString& folder, Folder which) {
    const QString kind = which == Folder::Automatic ? QStringLiteral("自动备份数据")
                                                    : QStringLiteral("人工备份数据");
    // Empty text is refused without asking the file system.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QStringLiteral("找不到存放%1的文件夹，请确认路径是否正确。").arg(kind);
    if (!BackupCopy::canWriteInto(folder))
        return QStringLiteral("存放%1的文件夹不能写入，请确认是否有写入的权限。").arg(kind);
    return {};
}

} // namespace backupfolders
