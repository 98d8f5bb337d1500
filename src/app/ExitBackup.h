#pragma once

#include <QString>

class Prompter;
class Settings;

// The automatic backup when the main window closes: when the settings ask for it, the
// reference database is copied into the backup folder of the "autosave" setting. A folder
// that does not exist is reported; every other failure passes in silence, and closing goes on.
class ExitBackup {
public:
    static void run(const Settings& settings, const QString& programDirectory, Prompter& prompter);
};
