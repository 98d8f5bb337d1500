#include "app/DataCommands.h"

#include "app/Settings.h"
#include "platform/MainHost.h"
#include "platform/PointerShape.h"
#include "platform/Prompter.h"

#include <QCoreApplication>

CommandReport DataCommands::runReleased(const Command& command) {
    host_.CloseADO();
    host_.ProgressBarResite();
    const MaintenanceCommands commands(host_.programDirectory(), [this](int percent) {
        host_.setProgress(percent);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    CommandReport report = command(commands);
    host_.hideProgress();
    host_.setStatusText(MainHost::StatePanel, QString());
    return report;
}

void DataCommands::tell(const CommandReport& report) {
    if (report.done)
        host_.prompter().information(report.text);
    else
        host_.prompter().plain(report.text);
}

void DataCommands::mnubackup_Click() {
    PointerShape busy;
    const QString bakeup = settings_.value(Settings::bakeup);
    const CommandReport report =
        runReleased([&bakeup](const MaintenanceCommands& c) { return c.backup(bakeup); });
    busy.normal();
    tell(report);
    host_.OpenADO();
}

void DataCommands::mnurec_Click() {
    const Prompter::Answer answer = host_.prompter().message(
        {QStringLiteral("保存确认"), QStringLiteral("你真的确认要恢复到原先备份的数据吗？"),
         MessageBoxSpec::Question, MessageBoxSpec::YesNo});
    if (answer != Prompter::AnswerYes)
        return;
    PointerShape busy;
    const QString backup =
        MaintenanceCommands(host_.programDirectory())
            .restoreSource(settings_.value(Settings::autoreview),
                           settings_.value(Settings::autosave), settings_.value(Settings::bakeup));
    if (backup.isEmpty()) {
        busy.normal();
        tell(MaintenanceCommands::noBackup());
        return;
    }
    const CommandReport report =
        runReleased([&backup](const MaintenanceCommands& c) { return c.restore(backup); });
    host_.OpenADO();
    busy.normal();
    tell(report);
}

void DataCommands::mnuzip_Click() {
    PointerShape busy;
    const CommandReport report =
        runReleased([](const MaintenanceCommands& c) { return c.compact(); });
    host_.OpenADO();
    busy.normal();
    tell(report);
}

void DataCommands::mnuadd_Click() {
    FileDialogSpec dialog;
    dialog.title = QStringLiteral("选择数据来源");
    dialog.defaultExtension = QStringLiteral("msf");
    dialog.folder = host_.programDirectory();
    dialog.fileName = QStringLiteral("ms.msf");
    dialog.filter = QStringLiteral("Access file (*.msf)|*.msf|所有文件(*.*)|*.*");
    const QString source = host_.prompter().openFile(dialog);
    if (source.isEmpty())
        return;
    PointerShape busy;
    const CommandReport report =
        runReleased([&source](const MaintenanceCommands& c) { return c.merge(source); });
    host_.OpenADO();
    busy.normal();
    tell(report);
}
