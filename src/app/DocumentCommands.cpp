#include "app/DocumentCommands.h"

#include "data/Database.h"

#include "data/DataControl.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "editor/DocumentPane.h"
#include "editor/Frmfindgrid.h"
#include "editor/RowRendering.h"
#include "platform/AppState.h"
#include "platform/DocumentFile.h"
#include "platform/MainHost.h"
#include "platform/Prompter.h"
#include "platform/RichText.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <exception>
#include <utility>

namespace {

QString selectedText(const QTextEdit& pane) {
    return pane.textCursor().selection().toPlainText();
}

void replaceSelection(QTextEdit& pane, const QString& text) {
    QTextCursor cursor = pane.textCursor();
    cursor.insertText(text);
    pane.setTextCursor(cursor);
}

void putOnClipboard(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

} // namespace

DocumentCommands::DocumentCommands(MainHost& host, std::function<Frmfindgrid*()> resultGrid)
    : host_(host), resultGrid_(std::move(resultGrid)) {}

QTextEdit* DocumentCommands::activeDocument() const {
    const AppState& state = host_.state();
    return state.panes.documentPane(state.workingSet);
}

void DocumentCommands::undo() {
    if (QTextEdit* pane = activeDocument())
        pane->setPlainText(host_.state().document.undoText);
}

void DocumentCommands::cut() {
    if (QTextEdit* pane = activeDocument()) {
        putOnClipboard(selectedText(*pane));
        replaceSelection(*pane, QString());
    }
}

void DocumentCommands::copy() {
    if (QTextEdit* pane = activeDocument())
        putOnClipboard(selectedText(*pane));
}

void DocumentCommands::paste() {
    if (QTextEdit* pane = activeDocument())
        replaceSelection(*pane, QGuiApplication::clipboard()->text());
}

void DocumentCommands::deleteSelection() {
    if (QTextEdit* pane = activeDocument())
        replaceSelection(*pane, QString());
}

void DocumentCommands::selectAll() {
    if (QTextEdit* pane = activeDocument())
        pane->selectAll();
}

void DocumentCommands::open() {
    FileDialogSpec request;
    request.title = QStringLiteral("打开文件");
    request.defaultExtension = QStringLiteral("txt");
    request.folder = host_.programDirectory();
    request.filter = QStringLiteral("文本文件(*.txt;*.rtf)|*.txt;*.rtf|所有文件(*.*)|*.*");
    const QString fileName = host_.prompter().openFile(request);
    if (fileName.isEmpty())
        return;
    if (QTextEdit* pane = activeDocument()) {
        // The file is read aside first, so that a file that cannot be read leaves the pane and
        // the document as they were, and a good one replaces the whole text in one change,
        // even when it is empty.
        QTextDocument loaded;
        richtext::TextEncoding encoding = richtext::TextEncoding::Utf8;
        const QString problem = richtext::load(fileName, loaded, &encoding);
        if (!problem.isEmpty()) {
            reportFileProblem(QStringLiteral("无法打开文件“%1”："), fileName, problem);
            return;
        }
        QTextCursor cursor(pane->document());
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        cursor.insertFragment(QTextDocumentFragment(&loaded));
        cursor.endEditBlock();
        cursor.setPosition(0);
        pane->setTextCursor(cursor);
        DocumentState& doc = host_.state().document;
        doc.documentFile = fileName;
        doc.documentEncoding = encoding;
    }
    markSaved();
}

void DocumentCommands::saveAs() {
    QTextEdit* pane = activeDocument();
    if (pane == nullptr)
        return;
    FileDialogSpec request;
    request.title = QStringLiteral("保存文件");
    request.defaultExtension = QStringLiteral("txt");
    request.folder = host_.programDirectory();
    // The short date may hold "/", which no file name can.
    QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    date.replace(QLatin1Char('/'), QLatin1Char('-'));
    request.fileName = QStringLiteral("Herbarix结果(") + date + QStringLiteral(").txt");
    request.filter = QStringLiteral("文本文件(*.txt;*.rtf) |*.txt;*.rtf|所有文件(*.*)|*.*");
    request.promptOverwrite = true;
    const QString fileName = host_.prompter().saveFile(request);
    if (fileName.isEmpty())
        return;
    DocumentState& doc = host_.state().document;
    const QString problem =
        documentfile::saveReplacing(*pane->document(), fileName, doc.documentEncoding);
    if (!problem.isEmpty()) {
        reportFileProblem(QStringLiteral("无法保存文件“%1”："), fileName, problem);
        return;
    }
    doc.documentFile = fileName;
    markSaved();
}

void DocumentCommands::save() {
    const DocumentState& doc = host_.state().document;
    if (!doc.documentNamed) {
        saveAs();
        return;
    }
    QTextEdit* pane = activeDocument();
    if (pane == nullptr)
        return;
    const QString problem =
        documentfile::saveReplacing(*pane->document(), doc.documentFile, doc.documentEncoding);
    if (!problem.isEmpty()) {
        reportFileProblem(QStringLiteral("无法保存文件“%1”："), doc.documentFile, problem);
        return;
    }
    markSaved();
}

void DocumentCommands::reportFileProblem(const QString& what, const QString& fileName,
                                         const QString& problem) {
    host_.prompter().warning(what.arg(QDir::toNativeSeparators(fileName)) + problem);
}

void DocumentCommands::markSaved() {
    DocumentState& doc = host_.state().document;
    doc.documentNamed = true;
    doc.documentChanged = false;
}

void DocumentCommands::findDrug() {
    QTextEdit* report = host_.state().panes.pane(DocumentState::Report);
    if (report == nullptr)
        return;
    const QString name = selectedText(*report);
    if (name.isEmpty()) {
        host_.prompter().warning(QStringLiteral("请选择要查找的内容！"));
        return;
    }
    DataControl& adodc1 = host_.dataControl();
    try {
        adodc1.SetCommandType(DataControl::SqlText);
        // What the user selected is looked for as it stands: its "%" and "_" are no wildcards.
        adodc1.SetRecordSource(QStringLiteral("SELECT * FROM ") + schema::drugTable +
                               QStringLiteral(" WHERE 名称 LIKE '%%") + likeLiteral(name) +
                               QStringLiteral("%%' ESCAPE '\\'"));
        adodc1.Refresh();
        Recordset* rs = adodc1.Recordset();
        if (rs == nullptr || rs->IsEOF()) {
            host_.prompter().information(QStringLiteral("未找到药名为“") + name +
                                         QStringLiteral("”的中药！"));
            return;
        }
        if (Frmfindgrid* grid = resultGrid_()) {
            showfields(grid->RichTextBox1, adodc1);
            grid->showText();
        }
    } catch (const std::exception&) {
        // The look-up ends without a message.
    }
}
