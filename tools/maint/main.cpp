// herbarix-maint [--dir PROGRAMDIR] backup | restore | compact | merge FILE: the whole-file
// commands of the main window's "数据" menu for scripted upkeep, on the reference database of
// the program directory (by default the folder of this tool), with the user's settings and the
// same code and messages as the menu commands. A restore does not ask first. What the command
// says goes to stdout when it did its work (exit code 0) and to stderr when it did not (exit
// code 1); a wrong command line exits with 2. Restore, compaction and merge wait for no one:
// while the program is open they refuse, as they would replace the database under it.

#include "app/Settings.h"
#include "data/EngineError.h"
#include "maintenance/MaintenanceCommands.h"
#include "maintenance/ProgramLock.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QTextStream>

#include <optional>

namespace {

const QString usage =
    QStringLiteral("用法：herbarix-maint [--dir 程序目录] backup | restore | compact | merge 文件");

const QString programIsOpen =
    QStringLiteral("Herbarix 正在使用这个数据库，请先退出程序，再恢复、压缩或合并数据。");

// Runs the command named by the arguments; nothing when they name none.
std::optional<CommandReport> run(QStringList args) {
    QString directory = programDirectory();
    if (args.size() >= 2 && args.first() == QLatin1String("--dir")) {
        directory = args.at(1);
        args.remove(0, 2);
    }
    const MaintenanceCommands commands(directory);
    const Settings settings;
    const QString command = args.value(0);
    if (args.size() == 1 && command == QLatin1String("backup"))
        return commands.backup(settings.value(Settings::bakeup));
    const bool rewrites = (args.size() == 1 && (command == QLatin1String("restore") ||
                                                command == QLatin1String("compact"))) ||
                          (args.size() == 2 && command == QLatin1String("merge"));
    if (!rewrites)
        return std::nullopt;
    ProgramLock lock(directory);
    if (!lock.take())
        return CommandReport{false, programIsOpen};
    if (command == QLatin1String("compact"))
        return commands.compact();
    if (command == QLatin1String("merge"))
        return commands.merge(args.at(1));
    const QString backup = commands.restoreSource(settings.value(Settings::autoreview),
                                                  settings.value(Settings::autosave),
                                                  settings.value(Settings::bakeup));
    return backup.isEmpty() ? MaintenanceCommands::noBackup() : commands.restore(backup);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    std::optional<CommandReport> report;
    try {
        try {
            report = run(QCoreApplication::arguments().mid(1));
        } catch (...) {
            rethrowAsEngineError();
        }
    } catch (const EngineError& e) {
        report = CommandReport{false, e.description()};
    }
    if (!report) {
        err << usage << "\n";
        return 2;
    }
    (report->done ? out : err) << report->text << "\n";
    return report->done ? 0 : 1;
}
