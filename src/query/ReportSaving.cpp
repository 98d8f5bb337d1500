/*
 * Before the window closes, asks whether to save a changed report. The report is written through
 * documentfile::saveReplacing, and the host's document state changes only after a successful
 * write. The return value decides whether the close may go ahead.
 */
#include "query/ReportSaving.h"

#include "platform/AppState.h"
#include "platform/DocumentFile.h"
#include "platform/MainHost.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QTextEdit>

namespace {

// The dialog starts in the program directory with a suggested name and asks before overwriting. An
// empty result means it was cancelled.
QString chooseFile(MainHost& host) {
    FileDialogSpec request;
    request.title = QStringLiteral("保存文件");
    request.defaultExtension = QStringLiteral("txt");
    request.folder = host.programDirectory();
    request.fileName = QStringLiteral("文件1.txt");
    request.filter = QStringLiteral("文本文件(*.txt;*.rtf) |*.txt;*.rtf|所有文件(*.*)|*.*");
    request.promptOverwrite = true;
    return host.prompter().saveFile(request);
}

} // namespace

bool offerToSaveReport(MainHost& host, QTextEdit* report) {
    DocumentState& doc = host.state().document;
    // With no report window, or no change since the last save, there is nothing to save and the
    // close proceeds.
    if (report == nullptr || !doc.documentChanged)
        return true;
    const Prompter::Answer answer =
        host.prompter().message({QStringLiteral("保存确认"), QStringLiteral("是否保存查询记录？"),
                                 MessageBoxSpec::NoIcon, MessageBoxSpec::YesNo});
    // Any answer but Yes lets the window close without saving.
    if (answer != Prompter::AnswerYes)
        return true;
    // A named document is written in place, without a dialog.
    QString fileName = doc.documentNamed ? doc.documentFile : chooseFile(host);
    if (fileName.isEmpty())
        return false;
    const QString problem =
        documentfile::saveReplacing(*report->document(), fileName, doc.documentEncoding);
    if (!problem.isEmpty()) {
        host.prompter().warning(
            QStringLiteral("无法保存文件“%1”：").arg(QDir::toNativeSeparators(fileName)) + problem +
            QStringLiteral("\n查询记录没有保存，窗口仍然打开。"));
        return false;
    }
    doc.documentFile = fileName;
    // documentNamed is set to false even though documentFile now holds the name, so a later offer
    // asks for a file again.
    doc.documentNamed = false;
    doc.documentChanged = false;
    return true;
}
