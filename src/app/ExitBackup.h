#pragma once

#include <QString>

class Prompter;
class Settings;

// The automatic backup when the main window closes: when the settings ask for it, the
// reference database is copied into the backup folder of the "autosave" setting. A folder that
// does not exist is reported, and so is a copy that failed, naming what failed:
//   无法读取文件“/opt/herbarix/ms.msf”（文件或文件夹不存在），自动保存数据失败。
// The previous backup copy stays as it was, and closing goes on after the message.
class ExitBackup {
public:
    static void run(const Settings& settings, const QString& programDirectory, Prompter& prompter);
};
