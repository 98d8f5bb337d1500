#include "app/ExitBackup.h"

#include "app/Settings.h"
#include "maintenance/BackupCopy.h"
#include "platform/Prompter.h"

#include <QFileInfo>

void ExitBackup::run(const Settings& settings, const QString& programDirectory,
                     Prompter& prompter) {
    if (settings.value(Settings::autobool) != QLatin1String("true"))
        return;
    const QString folder = BackupCopy::normalizeFolder(settings.value(Settings::autosave));
    if (!QFileInfo(folder).isDir()) {
        prompter.plain(QStringLiteral("备份文件存放路径不存在，自动保存数据失败。"
                                      "请设置好自动保存时文件存放路径！"));
        return;
    }
    const QString failure = BackupCopy::copyToBackup(folder, programDirectory);
    if (!failure.isEmpty())
        prompter.plain(failure + QStringLiteral("，自动保存数据失败。"));
}
