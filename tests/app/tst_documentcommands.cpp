// The edit menu's document commands on a real document pane: one-step undo, the clipboard,
// opening and saving text and rich-text files in a temporary program directory, and the drug
// look-up from the report's selection on a real keyed reference database.

#include "app/DocumentCommands.h"
#include "data/ConnectionStrings.h"
#include "editor/DocumentPane.h"
#include "editor/Frmfindgrid.h"
#include "platform/RichText.h"
#include "support/FakeHost.h"
#include "support/FileBytes.h"
#include "support/ReferenceFixture.h"

#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QStringEncoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtTest>

namespace {

// The default drugs plus one whose name holds an apostrophe, so the look-up rows can check quote
// doubling and a partial match: searching 芎 finds 川'芎.
QList<FixtureDrug> drugs() {
    QList<FixtureDrug> list = ReferenceFixture::defaultDrugs();
    list.append({"川'芎", "CX", "3", "活血化瘀药", "活血行气，祛风止痛"});
    return list;
}

// A program directory with its database, a main window, the report pane as the active
// document and the result-grid window of the query working set.
struct Bench {
    // Members are built in declaration order: the fixture's directory exists before the host is
    // given it. The grid is built before the commands, whose lambda hands out the grid's address
    // when a command needs the result window.
    Bench()
        : fixture(drugs()), host(fixture.directory()),
          pane(host, DocumentState::Report, MainHost::ReportMenu, DocumentPane::KeepsDocument),
          grid(host), commands(host, [this] { return &grid; }) {
        // The data control points at the fixture's database, so findDrug runs real statements
        // against the keyed reference data.
        host.adodc1.SetConnectionString(fixture.connectionString());
        // The query working set: its document is the report.
        host.appState.workingSet = WorkingSet::Query;
    }

    QString path(const QString& name) const { return QDir(fixture.directory()).filePath(name); }
    // The save commands must never leave a file at this path; one failure row puts a folder here
    // to block it.
    QString scratch() const { return path(QStringLiteral("temp555.tmp")); }

    // The anchor stays at start and the position moves to start + length, so length 0 leaves a
    // bare caret with no selection. For example, select(2, 3) on 当归补血汤 selects 补血汤.
    void select(int start, int length) {
        QTextCursor cursor(pane.document());
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        pane.setTextCursor(cursor);
    }
    // The document state before a command: an unnamed, changed text.
    void unsavedDocument(const QString& text) {
        // The flags are set after the text, so the commands see these values whatever the text
        // change itself recorded. 旧.txt is never created, so tests can check that nothing wrote
        // it.
        pane.setPlainText(text);
        DocumentState& doc = host.appState.document;
        doc.documentFile = QStringLiteral("旧.txt");
        doc.documentNamed = false;
        doc.documentChanged = true;
    }
    // Lets data rows name a command as a string. An unknown name fails the test with that name as
    // the message and returns before any call.
    void run(const QString& command) {
        static const QHash<QString, void (DocumentCommands::*)()> commandsByName = {
            {"undo", &DocumentCommands::undo},
            {"cut", &DocumentCommands::cut},
            {"copy", &DocumentCommands::copy},
            {"paste", &DocumentCommands::paste},
            {"delete", &DocumentCommands::deleteSelection},
            {"selectAll", &DocumentCommands::selectAll},
            {"open", &DocumentCommands::open},
            {"save", &DocumentCommands::save},
            {"saveAs", &DocumentCommands::saveAs},
            {"findDrug", &DocumentCommands::findDrug},
        };
        QVERIFY2(commandsByName.contains(command), qPrintable(command));
        (commands.*commandsByName.value(command))();
    }

    // Declaration order is construction order; see the constructor for why fixture comes first and
    // grid before commands.
    ReferenceFixture fixture;
    FakeHost host;
    DocumentPane pane;
    Frmfindgrid grid;
    DocumentCommands commands;
};

// This is the system clipboard, shared by every row, so each test sets it before running a command
// instead of relying on what an earlier row left there.
QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

// The text of a saved file as the panes would show it.
QString loadedText(const QString& fileName) {
    // An error comes back wrapped in angle brackets, so a failed load shows up as a text mismatch
    // that names the error, not as an empty text.
    QTextDocument document;
    const QString error = richtext::load(fileName, document);
    return error.isEmpty() ? document.toPlainText() : QStringLiteral("<") + error + '>';
}

bool isBoldAt(const QTextDocument& document, int position) {
    // The cursor needs a non-const document but only reads it. charFormat gives the format of the
    // character before the cursor, so position 1 reads the first character.
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(position);
    return cursor.charFormat().fontWeight() == QFont::Bold;
}

// 当归 in bold, then 补血汤 in a paragraph of its own.
void writeRichText(QTextEdit& pane) {
    // Clears the pane first so only this content is saved. The second insert uses an empty format
    // so 补血汤 is not bold, and the plain text becomes 当归\n补血汤, which the save tests compare
    // against.
    pane.clear();
    QTextCursor cursor(pane.document());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("当归"), bold);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("补血汤"), QTextCharFormat());
}

// Save and save-as both show this dialog: it opens in the program directory and suggests a dated
// result name.
void verifySaveDialog(const FileDialogSpec& request, const QString& programDirectory) {
    QCOMPARE(request.title, QStringLiteral("保存文件"));
    QCOMPARE(request.defaultExtension, QStringLiteral("txt"));
    QCOMPARE(request.folder, programDirectory);
    // The short date of the locale, with the "/" no file name can hold made "-".
    QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    // Guards the premise set in initTestCase. If the locale wrote no "/", the replace below would
    // test nothing.
    QVERIFY(date.contains('/'));
    date.replace('/', '-');
    // The suggested name wraps the dashed short date in parentheses and ends in .txt.
    QCOMPARE(request.fileName, QStringLiteral("Herbarix结果(") + date + QStringLiteral(").txt"));
    QCOMPARE(request.filter,
             QStringLiteral("文本文件(*.txt;*.rtf) |*.txt;*.rtf|所有文件(*.*)|*.*"));
    QVERIFY(request.promptOverwrite);
}

} // namespace

// Each slot builds its own Bench, so every row gets a fresh temporary program directory, pane and
// document state.
class DocumentCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // The program runs in the Chinese locale, whose short date is written with "/".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }
    void undoRestoresTheUndoTextNotAHistory();
    void editingCommands_data();
    void editingCommands();
    void withoutDocumentNothingHappens();

    void openLoadsTheFile_data();
    void openLoadsTheFile();
    void openIsOneChangeOfThePane();
    void openWithoutDocumentSetsOnlyTheFlags();
    void openOfAnUnreadableFileChangesNothing();
    void savedInTheEncodingItWasReadWith_data();
    void savedInTheEncodingItWasReadWith();

    void saveAsWritesTheChosenType_data();
    void saveAsWritesTheChosenType();
    void saveReplacesTheNamedDocument_data();
    void saveReplacesTheNamedDocument();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();

    void findDrug_data();
    void findDrug();
    void findDrugWithoutSelection();
    void findDrugEngineFailureIsSilent();
};

void DocumentCommandsTest::undoRestoresTheUndoTextNotAHistory() {
    // Each setPlainText on the pane stores the text it replaces as the undo text. After three
    // versions, the second one is stored.
    Bench bench;
    bench.pane.setPlainText(QStringLiteral("第一版"));
    bench.pane.setPlainText(QStringLiteral("第二版"));
    bench.pane.setPlainText(QStringLiteral("第三版"));
    QCOMPARE(bench.host.appState.document.undoText, QStringLiteral("第二版"));

    // Undo swaps rather than steps back: the pane shows the stored text, and that change stores
    // the third version in turn.
    bench.commands.undo();
    QCOMPARE(bench.pane.toPlainText(), QStringLiteral("第二版"));
    // The undo is itself a change: a second undo brings the third version back.
    bench.commands.undo();
    QCOMPARE(bench.pane.toPlainText(), QStringLiteral("第三版"));

    // Whatever a pane stored last is what comes back.
    bench.host.appState.document.undoText = QStringLiteral("别的窗口存下的文字");
    bench.commands.undo();
    QCOMPARE(bench.pane.toPlainText(), QStringLiteral("别的窗口存下的文字"));
}

// Each row gives a text, a selection as start and length, and what the clipboard held before. It
// then gives the pane text, clipboard and selection expected after the command.
void DocumentCommandsTest::editingCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("clipboardBefore");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("expectedClipboard");
    QTest::addColumn<QString>("expectedSelection");

    // 当归补血汤 with start 2 and length 3 selects 补血汤. Cut leaves 当归, puts 补血汤 on the clipboard and
    // leaves no selection.
    QTest::newRow("cut") << "cut"
                         << "当归补血汤" << 2 << 3 << "旧内容"
                         << "当归"
                         << "补血汤"
                         << "";
    // A cut with nothing selected still replaces the clipboard, with an empty text.
    QTest::newRow("cut without selection empties the clipboard") << "cut"
                                                                 << "当归" << 1 << 0 << "旧内容"
                                                                 << "当归"
                                                                 << ""
                                                                 << "";
    QTest::newRow("copy") << "copy"
                          << "当归补血汤" << 0 << 2 << "旧内容"
                          << "当归补血汤"
                          << "当归"
                          << "当归";
    // Start 1 and length 4 cover 归, the paragraph break, 补 and 血; the copied text carries the
    // break as \n.
    QTest::newRow("copy across paragraphs") << "copy"
                                            << "当归\n补血汤" << 1 << 4 << "旧内容"
                                            << "当归\n补血汤"
                                            << "归\n补血"
                                            << "归\n补血";
    // Paste replaces the selection and leaves the clipboard as it was.
    QTest::newRow("paste over the selection") << "paste"
                                              << "当归补血汤" << 2 << 3 << "四物汤"
                                              << "当归四物汤"
                                              << "四物汤"
                                              << "";
    QTest::newRow("paste at the caret") << "paste"
                                        << "当归汤" << 2 << 0 << "补血"
                                        << "当归补血汤"
                                        << "补血"
                                        << "";
    // Delete removes the selection without touching the clipboard, unlike cut.
    QTest::newRow("delete") << "delete"
                            << "当归补血汤" << 2 << 3 << "旧内容"
                            << "当归"
                            << "旧内容"
                            << "";
    // The caret row shows that select all takes the whole text, across paragraphs.
    QTest::newRow("select all") << "selectAll"
                                << "当归\n补血汤" << 1 << 0 << "旧内容"
                                << "当归\n补血汤"
                                << "旧内容"
                                << "当归\n补血汤";
}

void DocumentCommandsTest::editingCommands() {
    QFETCH(QString, command);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, clipboardBefore);
    QFETCH(QString, expectedText);
    QFETCH(QString, expectedClipboard);
    QFETCH(QString, expectedSelection);

    Bench bench;
    bench.pane.setPlainText(text);
    bench.select(start, length);
    // The clipboard is set after the selection, so selecting cannot disturb it.
    clipboard()->setText(clipboardBefore);

    bench.run(command);

    QCOMPARE(bench.pane.toPlainText(), expectedText);
    QCOMPARE(clipboard()->text(), expectedClipboard);
    QCOMPARE(bench.pane.textCursor().selection().toPlainText(), expectedSelection);
    // The pane took the command's result as its last text.
    QCOMPARE(bench.host.appState.document.lastText, expectedText);
    // No editing command may show a message box.
    QVERIFY(bench.host.prompts.messages.isEmpty());
}

void DocumentCommandsTest::withoutDocumentNothingHappens() {
    // The state is primed so each command would act if allowed. The document is named, so save
    // needs no dialog, and a file is queued for the save-as dialog.
    Bench bench;
    bench.unsavedDocument(QStringLiteral("当归补血汤"));
    bench.select(0, 2);
    bench.host.appState.document.undoText = QStringLiteral("撤消文字");
    bench.host.appState.document.documentNamed = true;
    bench.host.prompts.files = {bench.path(QStringLiteral("报告.txt"))};
    clipboard()->setText(QStringLiteral("剪贴板"));
    // A working set without a document pane.
    bench.host.appState.workingSet = WorkingSet::Edit;

    // Open and findDrug are left out: open still shows its dialog without a document pane, and
    // findDrug is tested on its own.
    for (const char* command :
         {"undo", "cut", "copy", "paste", "delete", "selectAll", "save", "saveAs"})
        bench.run(QString::fromLatin1(command));

    QCOMPARE(bench.pane.toPlainText(), QStringLiteral("当归补血汤"));
    QCOMPARE(clipboard()->text(), QStringLiteral("剪贴板"));
    QVERIFY(bench.host.prompts.dialogs.isEmpty());
    // No command wrote the queued file, the document's own name or the scratch file.
    QVERIFY(!QFile::exists(bench.path(QStringLiteral("报告.txt"))));
    QVERIFY(!QFile::exists(bench.path(QStringLiteral("旧.txt"))));
    QVERIFY(!QFile::exists(bench.scratch()));
    // The changed flag survives because no save happened.
    QVERIFY(bench.host.appState.document.documentChanged);
}

void DocumentCommandsTest::openLoadsTheFile_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<bool>("bold");

    // The file name's ending is what tells the loader plain text from rich text.
    QTest::newRow("plain text") << "方剂.txt" << QStringLiteral("当归补血汤\n黄芪 当归").toUtf8()
                                << "当归补血汤\n黄芪 当归" << false;
    // The escaped characters make the expected two paragraphs, and the \b group makes the first
    // paragraph bold.
    QTest::newRow("rich text") << "方剂.rtf"
                               << QByteArray("{\\rtf1\\ansi\\deff0 {\\b \\u24403?\\u24402?}\\par "
                                             "\\u40644?\\u33450?}")
                               << "当归\n黄芪" << true;
    // An empty file is a valid open that yields an empty document, not an error.
    QTest::newRow("empty text file") << "空.txt" << QByteArray() << "" << false;
    QTest::newRow("empty rich text") << "空.rtf" << QByteArray("{\\rtf1\\ansi }") << "" << false;
}

void DocumentCommandsTest::openLoadsTheFile() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expectedText);
    QFETCH(bool, bold);

    Bench bench;
    bench.unsavedDocument(QStringLiteral("打开前的文字"));
    const QString file = bench.path(fileName);
    writeFile(file, bytes);
    // The queued name is the file dialog's answer.
    bench.host.prompts.files = {file};

    bench.commands.open();

    // The open dialog starts in the program directory, suggests no name and asks nothing about
    // overwriting.
    QCOMPARE(bench.host.prompts.dialogs.size(), 1);
    const FileDialogSpec& request = bench.host.prompts.dialogs.constFirst();
    QCOMPARE(request.title, QStringLiteral("打开文件"));
    QCOMPARE(request.defaultExtension, QStringLiteral("txt"));
    QCOMPARE(request.folder, bench.fixture.directory());
    QCOMPARE(request.filter, QStringLiteral("文本文件(*.txt;*.rtf)|*.txt;*.rtf|所有文件(*.*)|*.*"));
    QVERIFY(request.fileName.isEmpty());
    QVERIFY(!request.promptOverwrite);

    QCOMPARE(bench.pane.toPlainText(), expectedText);
    QCOMPARE(isBoldAt(*bench.pane.document(), 1), bold);
    const DocumentState& doc = bench.host.appState.document;
    // A successful open makes the file the named, unchanged document.
    QCOMPARE(doc.documentFile, file);
    QVERIFY(doc.documentNamed);
    QVERIFY(!doc.documentChanged);
    QVERIFY(bench.host.prompts.messages.isEmpty());
}

void DocumentCommandsTest::openIsOneChangeOfThePane() {
    // Open replaces the text as a single change, so one undo brings back the text from before the
    // open.
    Bench bench;
    bench.pane.setPlainText(QStringLiteral("打开前的文字"));
    const QString file = bench.path(QStringLiteral("方剂.rtf"));
    writeFile(file, "{\\rtf1\\ansi {\\b \\u24403?\\u24402?}\\par \\u40644?\\u33450?}");
    bench.host.prompts.files = {file};
    bench.commands.open();

    bench.commands.undo();
    QCOMPARE(bench.pane.toPlainText(), QStringLiteral("打开前的文字"));
}

void DocumentCommandsTest::openWithoutDocumentSetsOnlyTheFlags() {
    // Without a document pane, the dialog is still shown and the flags are set to named and
    // unchanged, but the old file name and the pane text stay.
    Bench bench;
    bench.unsavedDocument(QStringLiteral("原文"));
    const QString file = bench.path(QStringLiteral("方剂.txt"));
    writeFile(file, "text");
    bench.host.prompts.files = {file};
    // A working set without a document pane.
    bench.host.appState.workingSet = WorkingSet::Edit;

    bench.commands.open();

    QCOMPARE(bench.host.prompts.dialogs.size(), 1);
    const DocumentState& doc = bench.host.appState.document;
    QCOMPARE(doc.documentFile, QStringLiteral("旧.txt"));
    QVERIFY(doc.documentNamed);
    QVERIFY(!doc.documentChanged);
    QCOMPARE(bench.pane.toPlainText(), QStringLiteral("原文"));
}

void DocumentCommandsTest::openOfAnUnreadableFileChangesNothing() {
    Bench bench;
    bench.unsavedDocument(QStringLiteral("原文"));
    // The chosen file does not exist.
    bench.host.prompts.files = {bench.path(QStringLiteral("没有的文件.txt"))};

    bench.commands.open();

    // A failed open leaves the text and both flags as they were. It shows one exclamation box
    // naming the path and the reason.
    QCOMPARE(bench.pane.toPlainText(), QStringLiteral("原文"));
    QVERIFY(!bench.host.appState.document.documentNamed);
    QVERIFY(bench.host.appState.document.documentChanged);
    QCOMPARE(bench.host.prompts.messages.size(), 1);
    const MessageBoxSpec& box = bench.host.prompts.messages.constFirst();
    QCOMPARE(box.icon, MessageBoxSpec::Exclamation);
    QCOMPARE(box.text,
             "无法打开文件“" + bench.path(QStringLiteral("没有的文件.txt")) + "”：文件不存在。");
}

// Each row opens a file holding the read bytes, appends the added text and saves. The file must
// then hold the written bytes, in the same encoding and byte order mark as when it was read.
void DocumentCommandsTest::savedInTheEncodingItWasReadWith_data() {
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QByteArray>("written");
    // A fresh encoder for each text: one writes its byte order mark only once.
    const auto gbk = [](const QString& text) {
        return QByteArray(QStringEncoder("GB18030").encode(text));
    };
    const auto utf16 = [](const QString& text) {
        return QByteArray(
            QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)
                .encode(text));
    };
    const auto marked = [](const QString& text) {
        return QByteArray(
            QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::WriteBom).encode(text));
    };
    QTest::newRow("GBK") << gbk(QStringLiteral("当归")) << "黄芪"
                         << gbk(QStringLiteral("当归黄芪"));
    // The appended character must go out through the same GB18030 encoder, not make the save
    // switch encodings.
    QTest::newRow("GBK with a character GBK lacks")
        << gbk(QStringLiteral("当归")) << "𠀀" << gbk(QStringLiteral("当归𠀀"));
    QTest::newRow("UTF-8") << QStringLiteral("当归").toUtf8() << "黄芪"
                           << QStringLiteral("当归黄芪").toUtf8();
    QTest::newRow("UTF-8 with a byte order mark")
        << marked(QStringLiteral("当归")) << "黄芪" << marked(QStringLiteral("当归黄芪"));
    QTest::newRow("UTF-16") << utf16(QStringLiteral("当归")) << "黄芪"
                            << utf16(QStringLiteral("当归黄芪"));
    // A document never read from a file is saved as UTF-8 without a byte order mark.
    QTest::newRow("a new document")
        << QByteArray() << "当归黄芪" << QStringLiteral("当归黄芪").toUtf8();
}

void DocumentCommandsTest::savedInTheEncodingItWasReadWith() {
    QFETCH(QByteArray, read);
    QFETCH(QString, added);
    QFETCH(QByteArray, written);
    Bench bench;
    const QString file = bench.path(QStringLiteral("方剂.txt"));
    // With no bytes to read, nothing is opened. The unnamed save then asks for a name, and the
    // queued file answers it.
    if (!read.isEmpty()) {
        writeFile(file, read);
        bench.host.prompts.files = {file};
        bench.commands.open();
    } else {
        bench.host.prompts.files = {file};
    }
    bench.pane.moveCursor(QTextCursor::End);
    bench.pane.insertPlainText(added);
    bench.commands.save();
    QCOMPARE(readFile(file), written);
    // The saved file must load back to exactly what the pane shows.
    QCOMPARE(loadedText(file), bench.pane.toPlainText());
}

// As the rows show, rich text is chosen only by a lower-case "rtf" at the end of the name, dot or
// not. Capitals or any other ending give plain text.
void DocumentCommandsTest::saveAsWritesTheChosenType_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("rich");

    QTest::newRow("text") << "saveAs"
                          << "报告.txt" << false;
    QTest::newRow("rtf") << "saveAs"
                         << "报告.rtf" << true;
    QTest::newRow("RTF in capitals is plain text") << "saveAs"
                                                   << "报告.RTF" << false;
    QTest::newRow("Rtf in mixed case is plain text") << "saveAs"
                                                     << "报告.Rtf" << false;
    QTest::newRow("rtf without a dot") << "saveAs"
                                       << "报告rtf" << true;
    QTest::newRow("other ending") << "saveAs"
                                  << "报告.doc" << false;
    // An unnamed save goes through the same dialog as save-as and picks the type the same way.
    QTest::newRow("unnamed save, text") << "save"
                                        << "报告.txt" << false;
    QTest::newRow("unnamed save, rtf") << "save"
                                       << "报告.rtf" << true;
}

void DocumentCommandsTest::saveAsWritesTheChosenType() {
    QFETCH(QString, command);
    QFETCH(QString, fileName);
    QFETCH(bool, rich);

    Bench bench;
    bench.unsavedDocument(QString());
    writeRichText(bench.pane);
    const QString file = bench.path(fileName);
    bench.host.prompts.files = {file};

    bench.run(command);

    QCOMPARE(bench.host.prompts.dialogs.size(), 1);
    verifySaveDialog(bench.host.prompts.dialogs.constFirst(), bench.fixture.directory());
    // Both types load back to the same text, but only the RTF file keeps the bold first line.
    QCOMPARE(richtext::isRtf(readFile(file)), rich);
    QCOMPARE(loadedText(file), QStringLiteral("当归\n补血汤"));
    if (rich) {
        QTextDocument saved;
        QVERIFY(richtext::load(file, saved).isEmpty());
        QVERIFY(isBoldAt(saved, 1));
    }
    const DocumentState& doc = bench.host.appState.document;
    QCOMPARE(doc.documentFile, file);
    QVERIFY(doc.documentNamed);
    QVERIFY(!doc.documentChanged);
    // The scratch file used while saving is gone afterwards.
    QVERIFY(!QFile::exists(bench.scratch()));
}

void DocumentCommandsTest::saveReplacesTheNamedDocument_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("rich");

    QTest::newRow("text") << "报告.txt" << false;
    QTest::newRow("rtf") << "报告.rtf" << true;
    QTest::newRow("RTF in capitals") << "报告.RTF" << false;
}

void DocumentCommandsTest::saveReplacesTheNamedDocument() {
    QFETCH(QString, fileName);
    QFETCH(bool, rich);

    Bench bench;
    const QString file = bench.path(fileName);
    // The named document already exists with other contents, so the save must replace it.
    writeFile(file, "old text");
    // A scratch file left over from an interrupted save is replaced.
    writeFile(bench.scratch(), "left over");
    writeRichText(bench.pane);
    DocumentState& doc = bench.host.appState.document;
    doc.documentFile = file;
    doc.documentNamed = true;
    // The document starts this save marked changed, which a successful save must clear.
    QVERIFY(doc.documentChanged);

    bench.commands.save();

    // A named document is saved in place without a dialog.
    QVERIFY(bench.host.prompts.dialogs.isEmpty());
    QCOMPARE(richtext::isRtf(readFile(file)), rich);
    QCOMPARE(loadedText(file), QStringLiteral("当归\n补血汤"));
    QVERIFY(!QFile::exists(bench.scratch()));
    QCOMPARE(doc.documentFile, file);
    QVERIFY(doc.documentNamed);
    QVERIFY(!doc.documentChanged);
    QVERIFY(bench.host.prompts.messages.isEmpty());
}

void DocumentCommandsTest::failedSaveKeepsTheOldFile_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("obstacle");

    // Each obstacle makes the save fail at a different point. The old file must survive, with one
    // message giving the reason.
    QTest::newRow("document in a folder that does not exist") << "save"
                                                              << "missing folder";
    QTest::newRow("read-only document") << "save"
                                        << "read-only document";
    QTest::newRow("a folder in the document's place") << "save"
                                                      << "folder as document";
    QTest::newRow("scratch file cannot be written") << "save"
                                                    << "scratch blocked";
    QTest::newRow("save as over a read-only file") << "saveAs"
                                                   << "read-only document";
}

void DocumentCommandsTest::failedSaveKeepsTheOldFile() {
    QFETCH(QString, command);
    QFETCH(QString, obstacle);

    Bench bench;
    QString file = bench.path(QStringLiteral("报告.txt"));
    const QByteArray oldText = QStringLiteral("旧的报告").toUtf8();
    if (obstacle == QLatin1String("missing folder")) {
        // The document's folder is never created.
        file = bench.path(QStringLiteral("没有的文件夹/报告.txt"));
    } else if (obstacle == QLatin1String("folder as document")) {
        // A folder takes the document's name; the file inside lets the test prove the folder's
        // contents survive.
        QVERIFY(QDir(bench.fixture.directory()).mkdir(QStringLiteral("报告.txt")));
        writeFile(file + QStringLiteral("/内容.txt"), oldText);
    } else {
        writeFile(file, oldText);
        if (obstacle == QLatin1String("read-only document"))
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                    QFileDevice::ReadOther));
        else
            QVERIFY(QDir(bench.fixture.directory()).mkpath(QStringLiteral("temp555.tmp/占位")));
    }
    bench.pane.setPlainText(QStringLiteral("新的报告"));
    DocumentState& doc = bench.host.appState.document;
    doc.documentFile = file;
    // Plain save uses the named path without asking; save-as on an unnamed document gets the same
    // path from the dialog.
    doc.documentNamed = command == QLatin1String("save");
    bench.host.prompts.files = {file};

    bench.run(command);

    // The failure left the old contents, or the absence of any file, exactly as before.
    if (obstacle == QLatin1String("missing folder"))
        QVERIFY(!QFileInfo::exists(file));
    else if (obstacle == QLatin1String("folder as document"))
        QCOMPARE(readFile(file + QStringLiteral("/内容.txt")), oldText);
    else
        QCOMPARE(readFile(file), oldText);
    // In the scratch-blocked row the scratch path is still a folder, so the check is that no
    // scratch file is left, not that the path is free.
    QVERIFY(!QFileInfo(bench.scratch()).isFile());
    // The flags stay as before the save, including the changed mark.
    QCOMPARE(doc.documentNamed, command == QLatin1String("save"));
    QVERIFY(doc.documentChanged);
    QCOMPARE(bench.pane.toPlainText(), QStringLiteral("新的报告"));
    const QString reason =
        obstacle == QLatin1String("missing folder")
            ? "文件夹“" + bench.path(QStringLiteral("没有的文件夹")) + "”不存在。"
        : obstacle == QLatin1String("read-only document") ? QStringLiteral("文件是只读的。")
        : obstacle == QLatin1String("folder as document")
            ? "“" + file + "”是一个文件夹，不是文件。"
            : "“" + bench.scratch() + "”是一个文件夹，不是文件。";
    // Exactly one message, naming the document and the reason for its obstacle.
    QCOMPARE(bench.host.prompts.texts(), QStringList{"无法保存文件“" + file + "”：" + reason});
    QCOMPARE(bench.host.prompts.messages.constFirst().icon, MessageBoxSpec::Exclamation);
}

// No answer is queued for the file dialog in these rows, so each dialog is cancelled.
void DocumentCommandsTest::cancelledDialogsChangeNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("open") << "open";
    QTest::newRow("save as") << "saveAs";
    QTest::newRow("save of an unnamed document") << "save";
}

void DocumentCommandsTest::cancelledDialogsChangeNothing() {
    QFETCH(QString, command);

    Bench bench;
    bench.unsavedDocument(QStringLiteral("原文"));
    const QStringList filesBefore = QDir(bench.fixture.directory()).entryList(QDir::Files);

    bench.run(command);

    QCOMPARE(bench.host.prompts.dialogs.size(), 1);
    QCOMPARE(bench.pane.toPlainText(), QStringLiteral("原文"));
    const DocumentState& doc = bench.host.appState.document;
    QCOMPARE(doc.documentFile, QStringLiteral("旧.txt"));
    QVERIFY(!doc.documentNamed);
    QVERIFY(doc.documentChanged);
    // Cancelling must create no file in the program directory.
    QCOMPARE(QDir(bench.fixture.directory()).entryList(QDir::Files), filesBefore);
}

// Each row gives the selected text, the statement the look-up must set, the name and efficacy
// shown when found, or the message shown when not found.
void DocumentCommandsTest::findDrug_data() {
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("efficacy");
    QTest::addColumn<QString>("message");

    // The name is searched as a substring of 名称, with a backslash as the escape character.
    QTest::newRow("whole name") << "当归"
                                << "SELECT * FROM 中药学各论 WHERE 名称 LIKE '%%当归%%' ESCAPE '\\'"
                                << "当归"
                                << "补血活血，调经止痛"
                                << "";
    // A partial name matches, so 芎 finds 川'芎.
    QTest::newRow("part of a name")
        << "芎"
        << "SELECT * FROM 中药学各论 WHERE 名称 LIKE '%%芎%%' ESCAPE '\\'"
        << "川'芎"
        << "活血行气，祛风止痛"
        << "";
    // The apostrophe is doubled inside the quoted literal.
    QTest::newRow("name with an apostrophe")
        << "川'芎"
        << "SELECT * FROM 中药学各论 WHERE 名称 LIKE '%%川''芎%%' ESCAPE '\\'"
        << "川'芎"
        << "活血行气，祛风止痛"
        << "";
    QTest::newRow("no such drug")
        << "细辛"
        << "SELECT * FROM 中药学各论 WHERE 名称 LIKE '%%细辛%%' ESCAPE '\\'"
        << ""
        << ""
        << "未找到药名为“细辛”的中药！";
    QTest::newRow("apostrophe, no such drug")
        << "当'归"
        << "SELECT * FROM 中药学各论 WHERE 名称 LIKE '%%当''归%%' ESCAPE '\\'"
        << ""
        << ""
        << "未找到药名为“当'归”的中药！";
    // A percent sign is escaped with the backslash, so it matches only itself.
    QTest::newRow("a percent sign is no wildcard")
        << "当%"
        << "SELECT * FROM 中药学各论 WHERE 名称 LIKE '%%当\\%%%' ESCAPE '\\'"
        << ""
        << ""
        << "未找到药名为“当%”的中药！";
    // An underscore is escaped the same way.
    QTest::newRow("an underscore is no wildcard")
        << "_归"
        << "SELECT * FROM 中药学各论 WHERE 名称 LIKE '%%\\_归%%' ESCAPE '\\'"
        << ""
        << ""
        << "未找到药名为“_归”的中药！";
}

void DocumentCommandsTest::findDrug() {
    QFETCH(QString, selection);
    QFETCH(QString, statement);
    QFETCH(QString, found);
    QFETCH(QString, efficacy);
    QFETCH(QString, message);

    Bench bench;
    // The active document is another pane: the look-up reads the report's selection.
    QTextEdit entryViewer;
    // Registers another pane and switches working set, so the active document is not the report.
    bench.host.appState.panes.add(DocumentState::EntryViewer, &entryViewer);
    bench.host.appState.workingSet = WorkingSet::Browse;
    // Extra text follows the name, so only the selection, not the whole report, can match.
    bench.pane.setPlainText(selection + QStringLiteral("，水煎服。"));
    bench.select(0, static_cast<int>(selection.size()));

    bench.commands.findDrug();

    // The look-up sets the data control's command type and the built statement as its record
    // source.
    QCOMPARE(bench.host.adodc1.CommandType(), 1);
    QCOMPARE(bench.host.adodc1.RecordSource(), statement);
    if (message.isEmpty()) {
        QVERIFY(bench.host.prompts.messages.isEmpty());
        // On a find, the text box shows the record and the grid is hidden. The record starts with
        // the [编号] field and has one line per field in the form [名称]value.
        QVERIFY(!bench.grid.RichTextBox1->isHidden());
        QVERIFY(bench.grid.DataGrid1->isHidden());
        const QString text = bench.grid.RichTextBox1->toPlainText();
        QVERIFY2(text.startsWith(QStringLiteral("[编号]")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("[名称]") + found + '\n'), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("[功效]") + efficacy + '\n'), qPrintable(text));
    } else {
        QCOMPARE(bench.host.prompts.messages.size(), 1);
        const MessageBoxSpec& box = bench.host.prompts.messages.constFirst();
        QCOMPARE(box.title, QStringLiteral("Herbarix"));
        QCOMPARE(box.text, message);
        QCOMPARE(box.icon, MessageBoxSpec::Information);
        QCOMPARE(box.buttons, MessageBoxSpec::Ok);
        QVERIFY(bench.grid.RichTextBox1->isHidden());
        QVERIFY(!bench.grid.DataGrid1->isHidden());
        QVERIFY(bench.grid.RichTextBox1->toPlainText().isEmpty());
    }
    // The look-up never edits the report.
    QCOMPARE(bench.pane.toPlainText(), selection + QStringLiteral("，水煎服。"));
}

void DocumentCommandsTest::findDrugWithoutSelection() {
    Bench bench;
    bench.pane.setPlainText(QStringLiteral("当归，水煎服。"));
    // A caret with no selection.
    bench.select(2, 0);
    // The data control starts with a table as its source, so the test can see the look-up leave it
    // alone.
    bench.host.adodc1.SetCommandType(DataControl::TableName);
    bench.host.adodc1.SetRecordSource(QStringLiteral("中药学各论"));

    bench.commands.findDrug();

    // An empty selection gives one exclamation box asking for a selection and queries nothing.
    QCOMPARE(bench.host.prompts.messages.size(), 1);
    const MessageBoxSpec& box = bench.host.prompts.messages.constFirst();
    QCOMPARE(box.title, QStringLiteral("Herbarix"));
    QCOMPARE(box.text, QStringLiteral("请选择要查找的内容！"));
    QCOMPARE(box.icon, MessageBoxSpec::Exclamation);
    QCOMPARE(box.buttons, MessageBoxSpec::Ok);
    // The source set above remains and no recordset was opened.
    QCOMPARE(bench.host.adodc1.CommandType(), 2);
    QCOMPARE(bench.host.adodc1.RecordSource(), QStringLiteral("中药学各论"));
    QVERIFY(bench.host.adodc1.Recordset() == nullptr);
    QVERIFY(bench.grid.RichTextBox1->isHidden());
    QVERIFY(!bench.grid.DataGrid1->isHidden());
}

void DocumentCommandsTest::findDrugEngineFailureIsSilent() {
    Bench bench;
    QTemporaryDir elsewhere;
    // The connection points at an empty temporary directory, where there is no database to open.
    bench.host.adodc1.SetConnectionString(connection::referenceConnectionString(elsewhere.path()));
    bench.pane.setPlainText(QStringLiteral("当归"));
    bench.select(0, 2);

    bench.commands.findDrug();

    // The failure shows no message, and the window keeps its grid view.
    QVERIFY(bench.host.prompts.messages.isEmpty());
    QVERIFY(bench.grid.RichTextBox1->isHidden());
    QVERIFY(!bench.grid.DataGrid1->isHidden());
}

QTEST_MAIN(DocumentCommandsTest)
#include "tst_documentcommands.moc"
