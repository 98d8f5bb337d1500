// The record editor on a real keyed reference database: opening, the move handler and its
// preview, the six commands with their messages and states, table switching and the field
// panel, and the entry aids.

#include "data/Database.h"
#include "data/Recordset.h"
#include "data/ReferenceSchema.h"
#include "editor/DataNavigator.h"
#include "editor/DocumentPane.h"
#include "editor/EditState.h"
#include "editor/FieldBoxes.h"
#include "editor/Frmedit.h"
#include "platform/Twips.h"
#include "support/FakeHost.h"
#include "support/FileSizeLimit.h"
#include "support/ReferenceFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

using editstate::State;

// A program directory whose reference database has the given drugs, a main window stand-in
// connected to it in the edit working set, and the record editor opened on it.
struct EditorFixture {
    // prepare changes the file before the editor opens it.
    explicit EditorFixture(const std::function<void(ReferenceFixture&)>& prepare)
        : EditorFixture(ReferenceFixture::defaultDrugs(), prepare) {}
    // Builds the fixture files first, then the host on their directory. The host's data control
    // gets the connection string and the Edit working set before Frmedit is built, because
    // openingBindsThePanelToTheDrugTable expects the panel to show the first drug as soon as the
    // fixture exists. The editor is sized in twips, shown, and awaited until exposed, so that
    // clicks and hovers land on real geometry.
    explicit EditorFixture(const QList<FixtureDrug>& drugs = ReferenceFixture::defaultDrugs(),
                           const std::function<void(ReferenceFixture&)>& prepare = {})
        : files(drugs), host(files.directory()) {
        // An empty std::function means no preparation.
        if (prepare)
            prepare(files);
        host.adodc1.SetConnectionString(files.connectionString());
        host.appState.workingSet = WorkingSet::Edit;
        editor = std::make_unique<Frmedit>(host);
        editor->resize(twipsToPixels(9000), twipsToPixels(8000));
        editor->show();
        // A failed QVERIFY here returns early from the constructor, and the failure is reported
        // for the test that built the fixture.
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    }

    Frmedit& e() { return *editor; }
    // Slots 0 to 29 index Textbnd. Each slot's widget is either a QLineEdit or a tall
    // QPlainTextEdit, and callers cast accordingly.
    QWidget* box(int slot) { return editor->Textbnd[static_cast<size_t>(slot)]->widget(); }
    QString text(int slot) { return editor->Textbnd[static_cast<size_t>(slot)]->text(); }
    // Types text into a box as an input method commits it.
    void type(int slot, const QString& typed) { commit(box(slot), typed); }
    // Selects what the box holds and types text over it.
    void retype(int slot, const QString& typed) {
        // Selecting all first makes the committed text replace what the box holds. Otherwise
        // type() would insert it at the cursor.
        if (auto* line = qobject_cast<QLineEdit*>(box(slot)))
            line->selectAll();
        else
            qobject_cast<QPlainTextEdit*>(box(slot))->selectAll();
        type(slot, typed);
    }
    // Sends a QInputMethodEvent carrying a commit string, the way an input method delivers
    // finished text. keyFilters shows that such text goes through the same per-slot filter as
    // keys.
    static void commit(QWidget* widget, const QString& typed) {
        QInputMethodEvent event;
        event.setCommitString(typed);
        QApplication::sendEvent(widget, &event);
    }
    // A QPlainTextEdit takes mouse input on its viewport, so the click is sent there. The point
    // (5, 5) lies inside either kind of box.
    void click(int slot) {
        QWidget* w = box(slot);
        if (auto* tall = qobject_cast<QPlainTextEdit*>(w))
            w = tall->viewport();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    }
    void doubleClick(int slot) {
        QWidget* w = box(slot);
        if (auto* tall = qobject_cast<QPlainTextEdit*>(w))
            w = tall->viewport();
        QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    }
    // This is the editor's own Adodc1 recordset, separate from host.adodc1, which the duplicate
    // check and character lookups use.
    Recordset& rows() { return *editor->Adodc1.Recordset(); }
    // Field 1 of the drug table is 名称.
    QString current() { return rows().Fields(1).Text(); }
    // How many drugs of that name the file holds.
    int drugsNamed(const QString& name) {
        Statement st(*files.open(), "SELECT count(*) FROM 中药学各论 WHERE 名称 = ?");
        st.bind(1, name);
        st.step();
        return static_cast<int>(st.integer(0));
    }
    // Lists the text of every prompt the host recorded, in order.
    QStringList messages() const { return host.prompts.texts(); }

    ReferenceFixture files;
    FakeHost host;
    std::unique_ptr<Frmedit> editor;
};

// Label marking is read from the WindowText role of the label's palette.
QColor colourOf(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

QStringList itemsOf(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QStringList itemsOf(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Reads the live widgets back into an editstate::Controls so that tests can compare the window
// against controlsFor. Whether the boxes are unlocked is taken from the readOnly property of box 0
// alone.
editstate::Controls shownControls(Frmedit& e) {
    return {.boxesUnlocked = !e.Textbnd[0]->widget()->property("readOnly").toBool(),
            .tableSelector = e.Combo2->isEnabled(),
            .navigation = e.Adodc1Bar->isEnabled(),
            .add = e.cmdAdd->isEnabled(),
            .edit = e.cmdedit->isEnabled(),
            .remove = e.cmdDelete->isEnabled(),
            .save = e.cmdUpdate->isEnabled(),
            .undo = e.cmdredo->isEnabled(),
            .refresh = e.cmdRefresh->isEnabled()};
}

// kRed marks the current label. markingColoursTheLabels shows that kLightBlue marks the long-field
// label once another label is current.
const QColor kRed(255, 0, 0);
const QColor kLightBlue(128, 128, 255);

} // namespace

class RecordEditorTest : public QObject {
    Q_OBJECT

private slots:
    void openingBindsThePanelToTheDrugTable();
    void movesShowPositionAndPreview();
    void stateTable_data();
    void stateTable();
    void commandsLeadThroughTheStates_data();
    void commandsLeadThroughTheStates();
    void saveRefusesWhatIsMissing_data();
    void saveRefusesWhatIsMissing();
    void saveWritesTheNewRow_data();
    void saveWritesTheNewRow();
    void cancellingTheSaveReturnsToTheRowBefore();
    void renamingToAnotherDrugIsRefused_data();
    void renamingToAnotherDrugIsRefused();
    void aFullDiskKeepsTheRowOpen();
    void deleteMovesToTheNextRow_data();
    void deleteMovesToTheNextRow();
    void deleteAndEditWithoutARowSayWhy();
    void undoAsksWhenTicked_data();
    void undoAsksWhenTicked();
    void closingWithAnOpenRowAsks();
    void refreshWhileEditing();
    void hoverHints_data();
    void hoverHints();
    void previewIsADocumentPane();
    void resizeFollowsTheWindow();
    void valueTablesAndBack();
    void switchingBetweenValueTablesRebuilds();
    void markingColoursTheLabels();
    void keyFilters_data();
    void keyFilters();
    void enterWalksTheSlots();
    void strokesAndInitialsFromTheCharacterTable_data();
    void strokesAndInitialsFromTheCharacterTable();
    void numbering_data();
    void numbering();
    void efficacyClassesAreOffered();
    void automaticPaste_data();
    void automaticPaste();
    void valueListsOfSlots15To19();
    void lookupBoxMovesTheEditor();
    void lookupWaitsWhileARowIsOpen();
    void openRowSurvivesReleasingTheDatabase();
};

// The 30 labels must match referenceschema::drugColumns in order. Combo2 offers the drug table and
// six value tables. Check2 starts ticked and the other two checkboxes unticked. longField starts
// at 29.
void RecordEditorTest::openingBindsThePanelToTheDrugTable() {
    EditorFixture f;
    Frmedit& e = f.e();
    const QStringList columns = referenceschema::drugColumns();
    for (int i = 0; i < 30; ++i)
        QCOMPARE(e.Labban[static_cast<size_t>(i)]->text(), columns.at(i));
    QCOMPARE(f.text(0), QString("1"));
    QCOMPARE(f.text(1), QString("麻黄"));
    QCOMPARE(f.text(6), QString("解表药"));
    QCOMPARE(e.Combo2->currentText(), QString("中药学各论"));
    QCOMPARE(itemsOf(e.Combo2),
             (QStringList{"中药学各论", "功效分类", "性味", "归经", "功效", "主治", "药理作用"}));
    QCOMPARE(e.Combo2->toolTip(), QString("选择数据源"));
    QVERIFY(!e.otherTable());
    QCOMPARE(e.longField(), 29);
    QVERIFY(e.Check2->isChecked() && !e.Check1->isChecked() && !e.Check3->isChecked());
    QCOMPARE(e.cmdAdd->text(), QString("添加(&A)"));
    QCOMPARE(e.cmdRefresh->text(), QString("刷新(&U)"));
    QCOMPARE(e.windowTitle(), QString("数据编辑"));
    // Progress went from 0 to 100 and the window is gone again.
    QCOMPARE(f.host.progressValues.first(), 0);
    QCOMPARE(f.host.progressValues.last(), 100);
    QVERIFY(!f.host.progressVisible);
    QCOMPARE(f.host.statusText(MainHost::StatePanel), QString());
    // The drug table is shown: the condition bar may search it.
    QCOMPARE(f.host.conditionSearchEnabled, std::optional<bool>(true));
    QVERIFY(!e.Image1->pixmap().isNull());
    QVERIFY(f.messages().isEmpty());
}

// The caption and tooltip give the 1-based position out of the six rows.
void RecordEditorTest::movesShowPositionAndPreview() {
    EditorFixture f;
    Frmedit& e = f.e();
    QCOMPARE(e.Adodc1Bar->caption(), QString("记录：1"));
    QCOMPARE(e.Adodc1Bar->toolTip(), QString("共有6条记录，这是第1条记录"));
    const QString preview = e.RichTextBox1->toPlainText();
    // The preview starts with an empty line. It then lists every column as [name]value, empty
    // values included. It leaves out 编号 and 图片, which leaves 28 columns and therefore 28 newlines.
    QVERIFY2(preview.startsWith("\n[名称]麻黄\n[英文名]\n[拉丁名]\n"), qPrintable(preview));
    QVERIFY(preview.contains("\n[功效分类]解表药\n[笔画]11\n[拼音]MH\n"));
    QVERIFY(!preview.contains("[编号]") && !preview.contains("[图片]"));
    QCOMPARE(preview.count('\n'), 28);
    // The cursor sits at 0 and the scroll bar at the top, so the view starts at the row's
    // beginning.
    QCOMPARE(e.RichTextBox1->textCursor().position(), 0);
    // The pane shows the start of the row, its empty first line included.
    QCOMPARE(e.RichTextBox1->verticalScrollBar()->value(), 0);

    e.Adodc1Bar->button(DataNavigator::Next)->click();
    QCOMPARE(f.current(), QString("桂枝"));
    QCOMPARE(f.text(1), QString("桂枝"));
    QCOMPARE(e.Adodc1Bar->caption(), QString("记录：2"));
    QVERIFY(e.RichTextBox1->toPlainText().startsWith("\n[名称]桂枝\n"));
    // Next on the last row stays on 人参 (caption 6) instead of reaching EOF. Previous on the first
    // row likewise stays on 麻黄.
    e.Adodc1Bar->button(DataNavigator::Last)->click();
    e.Adodc1Bar->button(DataNavigator::Next)->click();
    QCOMPARE(f.current(), QString("人参"));
    QCOMPARE(e.Adodc1Bar->caption(), QString("记录：6"));
    e.Adodc1Bar->button(DataNavigator::First)->click();
    e.Adodc1Bar->button(DataNavigator::Previous)->click();
    QCOMPARE(f.current(), QString("麻黄"));
    QCOMPARE(e.Adodc1Bar->toolTip(), QString("共有6条记录，这是第1条记录"));
}

// The expected string lists boxes, the table selector and the arrows, then six 0/1 flags for 添加 编辑
// 删除 保存 撤消 刷新. While browsing, for example, the boxes are locked, the selector and arrows are on,
// and only 保存 and 撤消 are off.
void RecordEditorTest::stateTable_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("expected"); // boxes, selector, arrows, 添加 编辑 删除 保存 撤消 刷新
    QTest::newRow("browsing") << int(State::Browsing) << "locked on on | 1 1 1 0 0 1";
    QTest::newRow("adding") << int(State::Adding) << "open off off | 0 0 0 1 1 0";
    QTest::newRow("editing") << int(State::Editing) << "open off off | 0 0 0 1 1 1";
}

// Checks the pure editstate tables with no window. afterRefresh must equal the browsing controls,
// except that the box lock and the table selector keep the values of the state being refreshed.
void RecordEditorTest::stateTable() {
    QFETCH(int, state);
    QFETCH(QString, expected);
    const editstate::Controls c = editstate::controlsFor(State(state));
    const auto flag = [](bool on) { return on ? QString("1") : QString("0"); };
    const QString shown =
        QString("%1 %2 %3 | %4 %5 %6 %7 %8 %9")
            .arg(c.boxesUnlocked ? "open" : "locked", c.tableSelector ? "on" : "off",
                 c.navigation ? "on" : "off", flag(c.add), flag(c.edit), flag(c.remove),
                 flag(c.save), flag(c.undo), flag(c.refresh));
    QCOMPARE(shown, expected);
    // 刷新 while a row is open: the buttons and arrows of browsing, the rest as it was.
    const editstate::Controls refreshed = editstate::afterRefresh(State(state));
    editstate::Controls browsing = editstate::controlsFor(State::Browsing);
    browsing.boxesUnlocked = c.boxesUnlocked;
    browsing.tableSelector = c.tableSelector;
    QCOMPARE(refreshed, browsing);
}

// Each row is a sequence of buttons to click and the state it must end in.
void RecordEditorTest::commandsLeadThroughTheStates_data() {
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("state");
    QTest::newRow("opening") << QStringList{} << int(State::Browsing);
    QTest::newRow("添加") << QStringList{"add"} << int(State::Adding);
    QTest::newRow("编辑") << QStringList{"edit"} << int(State::Editing);
    QTest::newRow("添加, 撤消") << QStringList{"add", "undo"} << int(State::Browsing);
    QTest::newRow("编辑, 保存") << QStringList{"edit", "save"} << int(State::Browsing);
}

// Each button must be enabled before it is clicked, so a sequence that uses a disabled button
// fails instead of doing nothing. Afterwards the picture box and the lookup box are writable and
// enabled only while browsing.
void RecordEditorTest::commandsLeadThroughTheStates() {
    QFETCH(QStringList, commands);
    QFETCH(int, state);
    EditorFixture f;
    Frmedit& e = f.e();
    for (const QString& c : commands) {
        QPushButton* button = c == "add"    ? e.cmdAdd
                              : c == "edit" ? e.cmdedit
                              : c == "undo" ? e.cmdredo
                                            : e.cmdUpdate;
        QVERIFY2(button->isEnabled(), qPrintable(c));
        button->click();
    }
    QCOMPARE(int(e.state()), state);
    QCOMPARE(shownControls(e), editstate::controlsFor(State(state)));
    QCOMPARE(e.RText->isReadOnly(), State(state) == State::Browsing);
    QCOMPARE(e.Text1->isEnabled(), State(state) == State::Browsing);
    // A new row shows "新记录" instead of a row number. It marks slot 0 red, empties the preview and
    // clears the name box.
    if (State(state) == State::Adding) {
        QCOMPARE(e.Adodc1Bar->caption(), QString("新记录"));
        QCOMPARE(e.curField(), 0);
        QCOMPARE(colourOf(e.Labban[0]), kRed);
        QVERIFY(e.RichTextBox1->toPlainText().isEmpty());
        QCOMPARE(f.text(1), QString());
    }
}

// A name of spaces counts as missing. 当归' differs from 当归 by its apostrophe, so the duplicate
// check passes and the empty class is reported instead.
void RecordEditorTest::saveRefusesWhatIsMissing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("drugClass");
    QTest::addColumn<QString>("message");
    QTest::newRow("no name") << ""
                             << "补虚药"
                             << "请输入名称！";
    QTest::newRow("blank name") << "  "
                                << "补虚药"
                                << "请输入名称！";
    QTest::newRow("name taken") << "当归"
                                << "补虚药"
                                << "名称为：“当归”的记录巳存在，请重新录入数据！";
    QTest::newRow("taken, with an apostrophe") << "当归'"
                                               << ""
                                               << "请输入功效分类！";
    QTest::newRow("no class") << "白芍"
                              << ""
                              << "请输入功效分类！";
}

// A refused save gives exactly one exclamation prompt, and the new row stays open with every typed
// value. The recordset still has 6 rows and 白芍 is not in the file.
void RecordEditorTest::saveRefusesWhatIsMissing() {
    QFETCH(QString, name);
    QFETCH(QString, drugClass);
    QFETCH(QString, message);
    EditorFixture f;
    f.e().cmdAdd->click();
    f.type(1, name);
    f.type(6, drugClass);
    f.type(12, "原植物的描述");
    f.e().cmdUpdate->click();
    QCOMPARE(f.messages(), QStringList{message});
    QCOMPARE(f.host.prompts.messages.first().icon, MessageBoxSpec::Exclamation);
    QCOMPARE(f.host.prompts.messages.first().title, QString("Herbarix"));
    // The new row stays open with everything typed into it; nothing reached the file.
    QVERIFY(f.e().adding());
    QCOMPARE(f.text(1), name);
    QCOMPARE(f.text(12), QString("原植物的描述"));
    QCOMPARE(f.rows().RecordCount(), 6);
    QCOMPARE(f.drugsNamed("白芍"), 0);
}

// Whether 保存确认 (Check2) is ticked decides whether saving asks first.
void RecordEditorTest::saveWritesTheNewRow_data() {
    QTest::addColumn<bool>("confirm");
    QTest::newRow("保存确认 ticked") << true;
    QTest::newRow("保存确认 not ticked") << false;
}

// With Check2 ticked, saving asks once with an OK/Cancel box. The row reaches the file in both
// cases, and the editor returns to browsing on row 7.
void RecordEditorTest::saveWritesTheNewRow() {
    QFETCH(bool, confirm);
    EditorFixture f;
    Frmedit& e = f.e();
    e.Check2->setChecked(confirm);
    e.cmdAdd->click();
    f.type(0, "7");
    f.type(1, "白芍");
    f.type(6, "补虚药");
    f.type(18, "养血调经");
    e.cmdUpdate->click();
    if (confirm) {
        QCOMPARE(f.host.prompts.messages.size(), 1);
        const MessageBoxSpec box = f.host.prompts.messages.first();
        QCOMPARE(box.title, QString("保存记录"));
        QCOMPARE(box.text, QString("您确定要保存对记录的修改吗?"));
        QCOMPARE(box.buttons, MessageBoxSpec::OkCancel);
    } else {
        QVERIFY(f.messages().isEmpty());
    }
    QCOMPARE(f.drugsNamed("白芍"), 1);
    QVERIFY(!e.adding());
    QCOMPARE(shownControls(e), editstate::controlsFor(State::Browsing));
    QCOMPARE(e.Adodc1Bar->caption(), QString("记录：7"));
    // With the confirmation the preview shows the saved row; without it, nothing until a move.
    QCOMPARE(e.RichTextBox1->toPlainText().startsWith("\n[名称]白芍\n"), confirm);
    QCOMPARE(e.RichTextBox1->toPlainText().isEmpty(), !confirm);
    // The duplicate check ran on the main window's data control, which keeps it.
    QCOMPARE(f.host.adodc1.RecordSource(), QString("select * from 中药学各论 where 名称='白芍'"));
    const auto db = f.files.open();
    Statement st(*db, "SELECT 编号, 功效分类, 功效 FROM 中药学各论 WHERE 名称 = '白芍'");
    QVERIFY(st.step());
    QCOMPARE(st.value(0).toLongLong(), 7);
    QCOMPARE(st.value(1).toString(), QString("补虚药"));
    QCOMPARE(st.value(2).toString(), QString("养血调经"));
}

// The edit is made on the third row, 大黄. Answering Cancel to the save confirmation drops the
// change. The box shows the stored 功效 again, editing ends, and the file keeps the old text.
void RecordEditorTest::cancellingTheSaveReturnsToTheRowBefore() {
    EditorFixture f;
    Frmedit& e = f.e();
    e.Adodc1Bar->button(DataNavigator::Next)->click();
    e.Adodc1Bar->button(DataNavigator::Next)->click();
    QCOMPARE(f.current(), QString("大黄"));
    e.cmdedit->click();
    f.retype(18, "改过的功效");
    f.host.prompts.answers = {Prompter::AnswerCancel};
    e.cmdUpdate->click();
    QCOMPARE(f.current(), QString("大黄"));
    QCOMPARE(f.text(18), QString("泻下攻积，清热泻火"));
    QVERIFY(!e.editing());
    const auto db = f.files.open();
    Statement st(*db, "SELECT 功效 FROM 中药学各论 WHERE 名称 = '大黄'");
    QVERIFY(st.step());
    QCOMPARE(st.value(0).toString(), QString("泻下攻积，清热泻火"));
}

// `saved` says whether the rename must reach the file. Keeping the row's own name is not a
// duplicate.
void RecordEditorTest::renamingToAnotherDrugIsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("saved");
    QTest::newRow("another drug's name") << "当归" << false;
    QTest::newRow("its own name") << "麻黄" << true;
    QTest::newRow("a new name") << "麻黄根" << true;
}

// Check2 is unticked so that the only possible prompt is the duplicate message.
void RecordEditorTest::renamingToAnotherDrugIsRefused() {
    QFETCH(QString, name);
    QFETCH(bool, saved);
    EditorFixture f;
    f.e().Check2->setChecked(false);
    f.e().cmdedit->click();
    f.retype(1, name);
    f.type(18, "新的功效");
    f.e().cmdUpdate->click();
    if (saved) {
        QVERIFY(f.messages().isEmpty());
        QVERIFY(!f.e().editing());
        QCOMPARE(f.drugsNamed(name), 1);
    } else {
        QCOMPARE(f.messages(), QStringList{"名称为：“当归”的记录巳存在，请重新录入数据！"});
        QVERIFY(f.e().editing());
        QCOMPARE(f.drugsNamed("当归"), 1);
        QCOMPARE(f.drugsNamed("麻黄"), 1);
    }
}

// The monograph is 40000 copies of one character, a long text for the save to write.
void RecordEditorTest::aFullDiskKeepsTheRowOpen() {
    EditorFixture f;
    Frmedit& e = f.e();
    e.Check2->setChecked(false);
    e.cmdAdd->click();
    f.type(1, "白芍");
    f.type(6, "补虚药");
    const QString monograph(40000, QChar(0x767D));
    f.type(12, monograph);
    {
        // The limit holds only until the block ends. It is set to the file's current size, so the
        // save cannot grow the file.
        const FileSizeLimit full(static_cast<rlim_t>(QFileInfo(f.files.referencePath()).size()));
        e.cmdUpdate->click();
    }
    // The failure gives one prompt with no icon. The new row stays open with its typed text, and
    // 白芍 is not in the file.
    QCOMPARE(f.messages().size(), 1);
    // The engine's own description, naming the file it could not write.
    QVERIFY2(f.messages().first().contains("ms.msf"), qPrintable(f.messages().first()));
    QCOMPARE(f.host.prompts.messages.first().icon, MessageBoxSpec::NoIcon);
    QVERIFY(e.adding());
    QCOMPARE(f.text(1), QString("白芍"));
    QCOMPARE(f.text(12), monograph);
    QCOMPARE(f.drugsNamed("白芍"), 0);
    // With room again the same row is written.
    e.cmdUpdate->click();
    QCOMPARE(f.drugsNamed("白芍"), 1);
    QVERIFY(!e.adding());
}

// `moves` is the number of Next clicks before 删除, `answer` is the reply to the prompt, `after` is
// the expected current name (empty means no rows) and `left` is the rows remaining. Deleting the
// last row, 大黄, goes back to 桂枝 because no row follows it.
void RecordEditorTest::deleteMovesToTheNextRow_data() {
    QTest::addColumn<QList<FixtureDrug>>("drugs");
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("left");
    const QList<FixtureDrug> three = {{"麻黄", "MH", "11", "解表药"},
                                      {"桂枝", "GZ", "10", "解表药"},
                                      {"大黄", "DH", "3", "泻下药"}};
    QTest::newRow("first row") << three << 0 << int(Prompter::AnswerOk) << "桂枝" << 2;
    QTest::newRow("last row") << three << 2 << int(Prompter::AnswerOk) << "桂枝" << 2;
    QTest::newRow("cancelled") << three << 0 << int(Prompter::AnswerCancel) << "麻黄" << 3;
    QTest::newRow("only row") << QList<FixtureDrug>{three.first()} << 0 << int(Prompter::AnswerOk)
                              << "" << 0;
}

// Every case asks exactly once, with a Stop icon and OK/Cancel, even when the answer is Cancel.
// When no row is left, the recordset is at both BOF and EOF and the preview is empty.
void RecordEditorTest::deleteMovesToTheNextRow() {
    QFETCH(QList<FixtureDrug>, drugs);
    QFETCH(int, moves);
    QFETCH(int, answer);
    QFETCH(QString, after);
    QFETCH(int, left);
    EditorFixture f(drugs);
    for (int i = 0; i < moves; ++i)
        f.e().Adodc1Bar->button(DataNavigator::Next)->click();
    f.host.prompts.answers = {Prompter::Answer(answer)};
    f.e().cmdDelete->click();
    const MessageBoxSpec box = f.host.prompts.messages.first();
    QCOMPARE(box.title, QString("删除"));
    QCOMPARE(box.text, QString("您确定要删除一条记录吗?"));
    QCOMPARE(box.icon, MessageBoxSpec::Stop);
    QCOMPARE(box.buttons, MessageBoxSpec::OkCancel);
    QCOMPARE(f.host.prompts.messages.size(), 1);
    QCOMPARE(f.rows().RecordCount(), left);
    if (after.isEmpty()) {
        QVERIFY(f.rows().IsEOF() && f.rows().IsBOF());
        QVERIFY(f.e().RichTextBox1->toPlainText().isEmpty());
    } else {
        QCOMPARE(f.current(), after);
        QVERIFY(f.e().RichTextBox1->toPlainText().startsWith("\n[名称]" + after));
    }
}

// With one drug, the first 删除 empties the table. The second still asks and then shows the engine's
// no-current-record description with no icon. 编辑 shows the same description without asking.
void RecordEditorTest::deleteAndEditWithoutARowSayWhy() {
    EditorFixture f({{"麻黄", "MH", "11", "解表药"}});
    f.e().cmdDelete->click();
    const QString noRow =
        "BOF 或 EOF 中有一个是“真”，或者当前记录已被删除，所需的操作要求一个当前的记录。";
    f.host.prompts.messages.clear();
    f.e().cmdDelete->click();
    QCOMPARE(f.messages(), (QStringList{"您确定要删除一条记录吗?", noRow}));
    QCOMPARE(f.host.prompts.messages.last().icon, MessageBoxSpec::NoIcon);
    f.host.prompts.messages.clear();
    f.e().cmdedit->click();
    QCOMPARE(f.messages(), QStringList{noRow});
    // The window is still usable: the first drug of an empty table can be added.
    QVERIFY(!f.e().editing());
    QCOMPARE(shownControls(f.e()), editstate::controlsFor(State::Browsing));
    f.host.prompts.messages.clear();
    f.e().Check2->setChecked(false);
    f.e().cmdAdd->click();
    f.type(1, "丁香");
    f.type(6, "温里药");
    f.e().cmdUpdate->click();
    QVERIFY(f.messages().isEmpty());
    QCOMPARE(f.drugsNamed("丁香"), 1);
}

// `undone` says whether the change must be gone afterwards. Without the tick, 撤消 never asks.
void RecordEditorTest::undoAsksWhenTicked_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("undone");
    QTest::newRow("not ticked") << false << int(Prompter::AnswerCancel) << true;
    QTest::newRow("ticked, OK") << true << int(Prompter::AnswerOk) << true;
    QTest::newRow("ticked, cancel") << true << int(Prompter::AnswerCancel) << false;
}

// The edit is made on the second row, 桂枝. Cancelling the prompt keeps the typed 功效 and the editing
// controls. Any other path restores the stored text and the browsing controls.
void RecordEditorTest::undoAsksWhenTicked() {
    QFETCH(bool, ticked);
    QFETCH(int, answer);
    QFETCH(bool, undone);
    EditorFixture f;
    Frmedit& e = f.e();
    e.Check3->setChecked(ticked);
    e.Adodc1Bar->button(DataNavigator::Next)->click();
    e.cmdedit->click();
    f.retype(18, "改过的功效");
    f.host.prompts.answers = {Prompter::Answer(answer)};
    e.cmdredo->click();
    if (ticked) {
        const MessageBoxSpec box = f.host.prompts.messages.first();
        QCOMPARE(box.title, QString("保存记录"));
        QCOMPARE(box.text, QString("您确定要取消对记录的修改吗?"));
        QCOMPARE(box.buttons, MessageBoxSpec::OkCancel);
    } else {
        QVERIFY(f.messages().isEmpty());
    }
    QCOMPARE(e.editing(), !undone);
    QCOMPARE(f.current(), QString("桂枝"));
    QCOMPARE(f.text(18), undone ? QString("发汗解肌，温通经脉") : QString("改过的功效"));
    QCOMPARE(shownControls(e), editstate::controlsFor(undone ? State::Browsing : State::Editing));
}

// Closing with a new row open asks the same question as 撤消. The Cancel answer refuses the close
// and keeps the typed name. The second close goes through without saving 白芍.
void RecordEditorTest::closingWithAnOpenRowAsks() {
    EditorFixture f;
    f.e().cmdAdd->click();
    f.type(1, "白芍");
    f.host.prompts.answers = {Prompter::AnswerCancel};
    QVERIFY(!f.e().close());
    QCOMPARE(f.messages(), QStringList{"您确定要取消对记录的修改吗?"});
    QCOMPARE(f.text(1), QString("白芍"));
    QVERIFY(f.e().close());
    QCOMPARE(f.drugsNamed("白芍"), 0);
}

// 刷新 during editing keeps the row open with its boxes unlocked and the table selector off. It
// shows the browsing buttons, so 编辑 is offered again and restores the editing controls.
void RecordEditorTest::refreshWhileEditing() {
    EditorFixture f;
    Frmedit& e = f.e();
    e.Adodc1Bar->button(DataNavigator::Next)->click();
    e.cmdedit->click();
    e.cmdRefresh->click();
    QVERIFY(e.editing());
    QCOMPARE(shownControls(e), editstate::afterRefresh(State::Editing));
    QVERIFY(!f.e().Textbnd[1]->widget()->property("readOnly").toBool());
    QVERIFY(!e.Combo2->isEnabled());
    // 编辑 is offered again and leads back into editing.
    e.cmdedit->click();
    QCOMPARE(shownControls(e), editstate::controlsFor(State::Editing));
}

// Each row names a control by object name and the hint that hovering must put in the hint panel.
// An empty hint means the label or the background clears the panel.
void RecordEditorTest::hoverHints_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Check1")
        << "Check1"
        << "若选中，在添加新数据或对数据修改时，点击文本框可自动粘帖剪贴板中的内容。";
    QTest::newRow("Check2") << "Check2"
                            << "若选中，在保存对数据的修改时，自动弹出确认窗口。";
    QTest::newRow("Check3") << "Check3"
                            << "若选中，在撤消对数据的修改时，自动弹出确认窗口。";
    QTest::newRow("添加") << "cmdAdd"
                          << "添加新数据";
    QTest::newRow("编辑") << "cmdedit"
                          << "编辑数据";
    QTest::newRow("删除") << "cmdDelete"
                          << "删除当前显示的记录";
    QTest::newRow("撤消") << "cmdredo"
                          << "取消对数据的修改";
    QTest::newRow("刷新") << "cmdRefresh"
                          << "刷新数据库资源";
    QTest::newRow("保存") << "cmdUpdate"
                          << "保存新添加的数据或对数据的修改";
    QTest::newRow("data control") << "Adodc1"
                                  << "共有6条记录，这是第1条记录点击箭头移动查看数据。";
    QTest::newRow("preview") << "RichTextBox1"
                             << "显示完整数据资料";
    QTest::newRow("picture") << "RText"
                             << "图片";
    QTest::newRow("a field box") << "Textbnd8"
                                 << "拼音";
    QTest::newRow("a tall box") << "Textbnd18"
                                << "功效";
    QTest::newRow("a label") << "Labban3"
                             << "";
    QTest::newRow("background") << "Frmedit"
                                << "";
}

// Slot 18 is marked with Imgshow before hovering. Scroll areas take the move on their viewport.
// The panel is first set to other text, so an empty hint shows that it was cleared and not left as
// it was.
void RecordEditorTest::hoverHints() {
    QFETCH(QString, control);
    QFETCH(QString, hint);
    EditorFixture f;
    QWidget* w = control == "Frmedit" ? f.editor.get() : f.e().findChild<QWidget*>(control);
    QVERIFY(w != nullptr);
    if (control == "Textbnd18")
        f.e().Imgshow(18);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        w = area->viewport();
    f.host.setStatusText(MainHost::HintPanel, "之前的提示");
    // The background between the two columns of the panel.
    const QPoint where =
        w == f.editor.get() ? QPoint(twipsToPixels(3230), twipsToPixels(4400)) : QPoint(3, 3);
    QTest::mouseMove(w, where);
    // QTRY_COMPARE keeps processing events until the hint appears or the timeout ends.
    QTRY_COMPARE(f.host.statusText(MainHost::HintPanel), hint);
}

// The preview is registered as both the EditorPreview pane and the Edit set's document pane. A
// left press makes it active text 2, a right release pops up the entry viewer menu, and activation
// puts the title in the title panel.
void RecordEditorTest::previewIsADocumentPane() {
    EditorFixture f;
    DocumentPane* preview = f.e().RichTextBox1;
    QCOMPARE(f.host.appState.panes.pane(DocumentState::EditorPreview), preview);
    QCOMPARE(f.host.appState.panes.documentPane(WorkingSet::Edit), preview);
    QTest::mousePress(preview->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(f.host.appState.panes.activeText(), qint16(2));
    QTest::mouseRelease(preview->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(f.host.poppedUp, std::optional(MainHost::EntryViewerMenu));
    f.e().activated();
    QCOMPARE(f.host.statusText(MainHost::TitlePanel), QString("数据编辑"));
}

// After a resize, widths and the preview height follow the window minus fixed margins in twips. A
// slack of 2 pixels allows for rounding in the conversion from twips to pixels.
void RecordEditorTest::resizeFollowsTheWindow() {
    EditorFixture f;
    f.editor->resize(twipsToPixels(12000), twipsToPixels(9000));
    const int width = f.editor->width();
    const int height = f.editor->height();
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    QVERIFY(near(f.box(15)->width(), width - twipsToPixels(4455 + 30)));
    QVERIFY(near(f.e().RText->width(), width - twipsToPixels(4440 + 10)));
    QVERIFY(near(f.e().List2->width(), f.e().RText->width() - twipsToPixels(330)));
    QVERIFY(near(f.e().RichTextBox1->width(), width - twipsToPixels(45)));
    QVERIFY(near(f.e().RichTextBox1->height(), height - f.e().RText->height() - twipsToPixels(60)));
}

// The preparation adds two rows to 性味 before the editor opens. setCurrentIndex does not emit
// activated, so the test emits it to run the table switch.
void RecordEditorTest::valueTablesAndBack() {
    EditorFixture f([](ReferenceFixture& files) {
        files.open()->exec("INSERT INTO 性味 VALUES (1, '辛，温'), (2, '苦，寒')");
    });
    Frmedit& e = f.e();
    e.Combo2->setCurrentIndex(2);
    emit e.Combo2->activated(2);
    // A value table shows only labels 0 and 1, titled 序号 and the table's name. It hides the rest
    // along with the picture and box 12, disables lookup and condition search, and keeps the
    // preview empty even across moves.
    QVERIFY(e.otherTable());
    QCOMPARE(e.Labban[0]->text(), QString("序号"));
    QCOMPARE(e.Labban[1]->text(), QString("性味"));
    QCOMPARE(f.text(1), QString("辛，温"));
    for (int i = 2; i < 30; ++i)
        QVERIFY2(e.Labban[static_cast<size_t>(i)]->isHidden(), qPrintable(QString::number(i)));
    QVERIFY(e.RText->isHidden() && f.box(12)->isHidden());
    QVERIFY(!e.Text1->isEnabled());
    QVERIFY(e.RichTextBox1->toPlainText().isEmpty());
    QCOMPARE(e.curField(), 0);
    QCOMPARE(f.host.conditionSearchEnabled, std::optional<bool>(false));
    e.Adodc1Bar->button(DataNavigator::Next)->click();
    QCOMPARE(e.Adodc1Bar->caption(), QString("记录：2"));
    QVERIFY(e.RichTextBox1->toPlainText().isEmpty());
    // Adding a vocabulary entry skips the efficacy-class check; a duplicate is refused.
    e.Check2->setChecked(false);
    e.cmdAdd->click();
    f.type(1, "苦，寒");
    e.cmdUpdate->click();
    QCOMPARE(f.messages(), QStringList{"性味为：“苦，寒”的记录巳存在，请重新录入数据！"});
    f.retype(1, "甘，平");
    e.cmdUpdate->click();
    QCOMPARE(f.messages().size(), 1);
    QCOMPARE(f.rows().RecordCount(), 3);

    // Going back to the drug table restores all 30 labels and the first drug, re-enables lookup
    // and condition search, and marks slot 0 red.
    e.Combo2->setCurrentIndex(0);
    emit e.Combo2->activated(0);
    QVERIFY(!e.otherTable());
    for (int i = 0; i < 30; ++i)
        QVERIFY(!e.Labban[static_cast<size_t>(i)]->isHidden());
    QCOMPARE(e.Labban[29]->text(), QString("图片"));
    QCOMPARE(f.text(1), QString("麻黄"));
    QVERIFY(e.Text1->isEnabled());
    QCOMPARE(e.curField(), 0);
    QCOMPARE(colourOf(e.Labban[0]), kRed);
    QCOMPARE(f.host.conditionSearchEnabled, std::optional<bool>(true));
}

// Indexes 3 and 4 are two value tables, and 4 is chosen twice. Each switch, even to the same
// table, must retitle label 1 and give no message, and 功效 ends on its only row, 解表.
void RecordEditorTest::switchingBetweenValueTablesRebuilds() {
    EditorFixture f([](ReferenceFixture& files) {
        files.open()->exec("INSERT INTO 归经 VALUES (1, '肝经')");
        files.open()->exec("INSERT INTO 功效 VALUES (1, '解表')");
    });
    Frmedit& e = f.e();
    for (const int index : {3, 4, 4}) {
        e.Combo2->setCurrentIndex(index);
        emit e.Combo2->activated(index);
        QCOMPARE(e.Labban[1]->text(), e.Combo2->itemText(index));
    }
    QCOMPARE(f.text(1), QString("解表"));
    QVERIFY(f.messages().isEmpty());
}

// Imgshow(12) marks slot 12 red, makes it the long field and puts Image1 240 twips left of its box
// and 40 twips above its label. Marking 3 afterwards leaves 12 light blue as the long field, and
// other labels keep the ordinary colour.
void RecordEditorTest::markingColoursTheLabels() {
    EditorFixture f;
    Frmedit& e = f.e();
    const QColor ordinary = e.palette().color(QPalette::ButtonText);
    e.Imgshow(12);
    QCOMPARE(colourOf(e.Labban[12]), kRed);
    QCOMPARE(e.longField(), 12);
    QVERIFY(e.Image1->isVisible());
    QCOMPARE(e.Image1->x(), f.box(12)->x() - twipsToPixels(240));
    QCOMPARE(e.Image1->y(), e.Labban[12]->y() - twipsToPixels(40));
    e.Imgshow(3);
    QCOMPARE(colourOf(e.Labban[3]), kRed);
    QCOMPARE(colourOf(e.Labban[12]), kLightBlue);
    QCOMPARE(colourOf(e.Labban[5]), ordinary);
    QCOMPARE(e.curField(), 3);
    QCOMPARE(e.longField(), 12);
    // A click on the picture label marks it and gives its box the focus; curField stays.
    QTest::mousePress(e.Labban[29], Qt::LeftButton);
    QCOMPARE(colourOf(e.Labban[29]), kRed);
    QCOMPARE(colourOf(e.Labban[3]), ordinary);
    QCOMPARE(e.longField(), 29);
    QCOMPARE(e.curField(), 3);
    QTRY_VERIFY(e.RText->hasFocus());
    // A click on another label marks it without moving the focus.
    QTest::mousePress(e.Labban[16], Qt::LeftButton);
    QCOMPARE(e.curField(), 16);
    QVERIFY(e.RText->hasFocus());
}

// Each row gives the slot, the keys pressed (\b is Backspace) and the text that must remain. 编号
// keeps digits, 笔画 drops commas, 拼音 keeps letters as upper case, and 名称 keeps everything.
void RecordEditorTest::keyFilters_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("kept");
    QTest::newRow("编号 keeps digits") << 0 << "1a2-3"
                                       << "123";
    QTest::newRow("笔画 swallows a comma") << 7 << "1,2"
                                           << "12";
    QTest::newRow("笔画 takes backspace") << 7 << "12\b"
                                          << "1";
    QTest::newRow("拼音 in upper case") << 8 << "b"
                                        << "B";
    QTest::newRow("拼音 keeps letters only") << 8 << "dg5 s"
                                             << "DGS";
    QTest::newRow("名称 keeps everything") << 1 << "a1,b"
                                           << "a1,b";
}

// A row is opened first so the boxes accept typing. The committed 当 survives only in slot 1,
// because every other slot's filter drops it.
void RecordEditorTest::keyFilters() {
    QFETCH(int, slot);
    QFETCH(QString, keys);
    QFETCH(QString, kept);
    EditorFixture f;
    f.e().cmdAdd->click();
    f.box(slot)->setFocus();
    for (const QChar c : keys) {
        if (c == '\b')
            QTest::keyClick(f.box(slot), Qt::Key_Backspace);
        else
            QTest::keyClicks(f.box(slot), QString(c));
    }
    QCOMPARE(f.text(slot), kept);
    // What an input method commits passes the same filter.
    f.type(slot, "当");
    QCOMPARE(f.text(slot), slot == 1 ? kept + "当" : kept);
}

// Enter in slot 2 marks slot 3 but leaves the focus in box 2. Enter in slot 28 moves the focus to
// RText, makes 29 the long field, and returns label 28 to the button text colour.
void RecordEditorTest::enterWalksTheSlots() {
    EditorFixture f;
    Frmedit& e = f.e();
    e.cmdAdd->click();
    f.box(2)->setFocus();
    QTest::keyClick(f.box(2), Qt::Key_Return);
    QCOMPARE(e.curField(), 3);
    QCOMPARE(colourOf(e.Labban[3]), kRed);
    QVERIFY(f.box(2)->hasFocus());
    f.box(28)->setFocus();
    QTest::keyClick(f.box(28), Qt::Key_Return);
    QTRY_VERIFY(e.RText->hasFocus());
    QCOMPARE(e.longField(), 29);
    QCOMPARE(colourOf(e.Labban[29]), kRed);
    QCOMPARE(colourOf(e.Labban[28]), e.palette().color(QPalette::ButtonText));
    // In a value table Enter leaves the panel alone.
    e.cmdredo->click();
    emit e.Combo2->activated(1);
    f.box(0)->setFocus();
    QTest::keyClick(f.box(0), Qt::Key_Return);
    QCOMPARE(e.curField(), 0);
}

// Each row gives a name and what clicking the 笔画 and 拼音 boxes must fill. Strokes come from the
// first character only and stay empty when it is a blank, an apostrophe or missing from the table.
// Initials skip any character the table lacks, so "x归" gives G. A character beyond the basic plane
// counts as one character.
void RecordEditorTest::strokesAndInitialsFromTheCharacterTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("strokes");
    QTest::addColumn<QString>("initials");
    QTest::newRow("当归") << "当归"
                          << "6"
                          << "DG";
    QTest::newRow("a leading blank") << " 当归"
                                     << ""
                                     << "DG";
    QTest::newRow("a character the table lacks") << "当x归"
                                                 << "6"
                                                 << "DG";
    QTest::newRow("first character lacking") << "x归"
                                             << ""
                                             << "G";
    QTest::newRow("beyond the basic plane") << "𬟁子"
                                            << "18"
                                            << "YZ";
    QTest::newRow("an apostrophe") << "'当"
                                   << ""
                                   << "D";
}

// The preparation adds four characters with their stroke counts and readings. The fill reads them
// through host.adodc1, leaving its RecordSource on 汉字信息, and gives no message.
void RecordEditorTest::strokesAndInitialsFromTheCharacterTable() {
    QFETCH(QString, name);
    QFETCH(QString, strokes);
    QFETCH(QString, initials);
    EditorFixture f([](ReferenceFixture& files) {
        files.addCharacters(
            {{"当", 6, "dang"}, {"归", 5, "gui"}, {"𬟁", 18, "yi"}, {"子", 3, "zi"}});
    });
    f.e().cmdAdd->click();
    f.type(1, name);
    f.click(7);
    QCOMPARE(f.text(7), strokes);
    f.click(8);
    QCOMPARE(f.text(8), initials);
    QVERIFY(f.messages().isEmpty());
    QVERIFY(f.e().adding());
    QCOMPARE(f.host.adodc1.RecordSource(), QString("汉字信息"));
    // Browsing, a click fills nothing: the box keeps the drug's own count.
    f.e().cmdredo->click();
    f.click(7);
    QCOMPARE(f.text(7), QString("11"));
}

// `serials` gives the six default drugs their 编号 values in order. `number` is what clicking slot 0
// must show. With six rows the proposal is 7, but in the second row 7 is taken and it becomes 8.
// While editing, the click leaves the row's own 1.
void RecordEditorTest::numbering_data() {
    QTest::addColumn<QList<int>>("serials");
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("number");
    QTest::newRow("numbers without gaps") << QList<int>{1, 2, 3, 4, 5, 6} << true << "7";
    QTest::newRow("a row deleted") << QList<int>{1, 2, 4, 5, 6, 7} << true << "8";
    QTest::newRow("count free") << QList<int>{1, 2, 3, 10, 11, 12} << true << "7";
    QTest::newRow("editing") << QList<int>{1, 2, 3, 4, 5, 6} << false << "1";
}

void RecordEditorTest::numbering() {
    QFETCH(QList<int>, serials);
    QFETCH(bool, adding);
    QFETCH(QString, number);
    EditorFixture f([&serials](ReferenceFixture& files) {
        const auto db = files.open();
        const QList<FixtureDrug> drugs = ReferenceFixture::defaultDrugs();
        for (int i = 0; i < drugs.size(); ++i)
            db->exec(QString("UPDATE 中药学各论 SET 编号 = %1 WHERE 名称 = '%2'")
                         .arg(serials.at(i))
                         .arg(drugs.at(i).name));
    });
    (adding ? f.e().cmdAdd : f.e().cmdedit)->click();
    f.click(0);
    QCOMPARE(f.text(0), number);
}

// Clicking box 6 during an add opens Combo1 over it, with the same top-left and width, listing the
// three classes in the file. Choosing one writes it, marks slot 7 and hides the list.
void RecordEditorTest::efficacyClassesAreOffered() {
    EditorFixture f;
    Frmedit& e = f.e();
    e.cmdAdd->click();
    f.box(6)->setFocus();
    f.click(6);
    QVERIFY(e.Combo1->isVisible());
    QCOMPARE(itemsOf(e.Combo1), (QStringList{"补虚药", "解表药", "泻下药"}));
    QCOMPARE(e.Combo1->geometry().topLeft(), f.box(6)->geometry().topLeft());
    QCOMPARE(e.Combo1->width(), f.box(6)->width());
    emit e.Combo1->activated(1);
    QCOMPARE(f.text(6), QString("解表药"));
    QCOMPARE(e.curField(), 7);
    QVERIFY(!e.Combo1->isVisible());
    // Typing into the list's own box writes into the field; leaving it hides the list.
    f.box(6)->setFocus();
    f.click(6);
    // Keys typed into the combo's own line edit go straight into field 6. Moving the focus
    // elsewhere hides the combo after the event queue runs.
    QTest::keyClicks(e.Combo1->lineEdit(), "ab");
    QCOMPARE(f.text(6), QString("ab"));
    f.box(1)->setFocus();
    QTRY_VERIFY(!e.Combo1->isVisible());
}

// `open` says whether a row is being added, and `expected` is slot 2's text after a click.
void RecordEditorTest::automaticPaste_data() {
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ticked, adding") << true << true << "剪贴板的内容";
    QTest::newRow("not ticked") << false << true << "";
    QTest::newRow("ticked, browsing") << true << false << "Ephedra";
}

// The file is changed behind the editor, and 刷新 makes slot 2 show Ephedra. A click pastes the
// clipboard only when Check1 is ticked and a row is open. In that case slot 1 also receives it,
// while browsing leaves 麻黄.
void RecordEditorTest::automaticPaste() {
    QFETCH(bool, ticked);
    QFETCH(bool, open);
    QFETCH(QString, expected);
    EditorFixture f;
    f.files.open()->exec("UPDATE 中药学各论 SET 英文名 = 'Ephedra' WHERE 名称 = '麻黄'");
    f.e().cmdRefresh->click();
    QGuiApplication::clipboard()->setText("剪贴板的内容");
    f.e().Check1->setChecked(ticked);
    if (open)
        f.e().cmdAdd->click();
    f.click(2);
    QCOMPARE(f.text(2), expected);
    f.click(1);
    const QString name = !open ? QString("麻黄") : ticked ? expected : QString();
    QCOMPARE(f.text(1), name);
}

// Double-clicking slot 16 shows nothing while browsing. During an add it toggles List2, which
// holds the three 性味 entries. Choosing entries appends them with the full-width comma, so 辛 then 温
// gives "辛，温".
void RecordEditorTest::valueListsOfSlots15To19() {
    EditorFixture f([](ReferenceFixture& files) {
        files.open()->exec("INSERT INTO 性味 VALUES (1, '辛'), (2, '苦'), (3, '温')");
    });
    Frmedit& e = f.e();
    f.doubleClick(16);
    QVERIFY(!e.List2->isVisible());
    e.cmdAdd->click();
    f.box(16)->setFocus();
    f.doubleClick(16);
    QVERIFY(e.List2->isVisible());
    QCOMPARE(itemsOf(e.List2), (QStringList{"温", "苦", "辛"}));
    f.doubleClick(16);
    QVERIFY(!e.List2->isVisible());
    f.doubleClick(16);
    e.List2->itemDoubleClicked(e.List2->item(2));
    e.List2->itemDoubleClicked(e.List2->item(0));
    QCOMPARE(f.text(16), QString("辛，温"));
    // Another slot offers nothing and hides the list.
    f.doubleClick(20);
    QVERIFY(!e.List2->isVisible());
    e.cmdredo->click();
    QVERIFY(!e.List2->isVisible() && !e.Combo1->isVisible());
}

// Typing in Text1 fills List1 through host.adodc1 with a 拼音 prefix query. "dg" matches one drug.
// Return moves the editor to it, clears the box and hides the list.
void RecordEditorTest::lookupBoxMovesTheEditor() {
    EditorFixture f;
    Frmedit& e = f.e();
    e.Text1->setText("dg");
    QVERIFY(e.List1->isVisible());
    QCOMPARE(e.List1->model()->rowCount(), 1);
    QCOMPARE(f.host.adodc1.RecordSource(),
             QString("select 名称 from 中药学各论 where 拼音 like  'dg%%'"));
    QTest::keyClick(e.Text1, Qt::Key_Return);
    QCOMPARE(f.current(), QString("当归"));
    QVERIFY(e.RichTextBox1->toPlainText().startsWith("\n[名称]当归\n"));
    QVERIFY(e.Text1->text().isEmpty());
    QVERIFY(!e.List1->isVisible());
    // Space chooses too and is never typed; with no match it only clears the box.
    e.Text1->setText("1");
    QTest::keyClick(e.Text1, Qt::Key_Space);
    QCOMPARE(f.current(), QString("麻黄"));
    QVERIFY(e.Text1->text().isEmpty());
    e.Text1->setText("无此药");
    QTest::keyClick(e.Text1, Qt::Key_Return);
    QCOMPARE(f.current(), QString("麻黄"));
    // A name with an apostrophe is looked up as written.
    e.Text1->setText("'");
    QVERIFY(f.messages().isEmpty());
}

// The lookup box is disabled while a new row is open and enabled again after 撤消.
void RecordEditorTest::lookupWaitsWhileARowIsOpen() {
    EditorFixture f;
    f.e().cmdAdd->click();
    QVERIFY(!f.e().Text1->isEnabled());
    f.e().cmdredo->click();
    QVERIFY(f.e().Text1->isEnabled());
}

// holdOpenRow and resumeOpenRow wrap the release and reacquire of Adodc1. The new row comes back
// still adding, with its typed text and the 新记录 caption, and it can be completed and saved.
void RecordEditorTest::openRowSurvivesReleasingTheDatabase() {
    EditorFixture f;
    Frmedit& e = f.e();
    e.cmdAdd->click();
    f.type(1, "白芍");
    f.type(18, "养血调经");
    e.holdOpenRow();
    DataRelease::release(e.Adodc1, f.host.release.set2);
    DataRelease::reacquire(e.Adodc1, f.host.release.set2);
    e.resumeOpenRow();
    QVERIFY(e.adding());
    QCOMPARE(f.text(1), QString("白芍"));
    QCOMPARE(f.text(18), QString("养血调经"));
    QCOMPARE(e.Adodc1Bar->caption(), QString("新记录"));
    f.type(6, "补虚药");
    e.Check2->setChecked(false);
    e.cmdUpdate->click();
    QCOMPARE(f.drugsNamed("白芍"), 1);
}

QTEST_MAIN(RecordEditorTest)
#include "tst_recordeditor.moc"
