#pragma once

#include "maintenance/MaintenanceCommands.h"

#include <functional>

class MainHost;
class Settings;

// The whole-file commands of the "数据(&D)" menu and the main tool bar: backup, merge, restore
// and compaction of the reference database. Each runs between CloseADO and OpenADO with the
// hourglass and the progress window, and ends in a box: information when it did its work,
// plain when it did not.
class DataCommands {
public:
    DataCommands(MainHost& host, const Settings& settings) : host_(host), settings_(settings) {}

    void mnubackup_Click();
    void mnuadd_Click();
    void mnurec_Click();
    void mnuzip_Click();

private:
    using Command = std::function<CommandReport(const MaintenanceCommands&)>;
    // Runs a command on the released database with the progress window shown.
    CommandReport runReleased(const Command& command);
    void tell(const CommandReport& report);

    MainHost& host_;
    const Settings& settings_;
};
