// The condition search bar in the main window: its controls, value lists, collecting, the
// search in the browse and the edit working set, and putting the searched control back when a
// search fails; and the record editor as the edit working set of the main window.

#include "app/ConditionBar.h"
#include "app/FrmProBar.h"
#include "app/MDIForm1.h"
#include "app/Settings.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/ReferenceSchema.h"
#include "editor/DataNavigator.h"
#include "editor/FieldBoxes.h"
#include "editor/Frmedit.h"
#include "support/ReferenceFixture.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// A main window over a fixture, its settings in a file of the fixture's folder, with the
// condition bar shown.
struct BarFixture {
    explicit BarFixture(WorkingSet set = WorkingSet::Browse) {
        // Wide enough for every control of the bar at once.
        window.resize(1600, 900);
        window.show();
        if (set != WorkingSet::Browse)
            window.switchTo(set);
        window.actions().mnufind->trigger();
        // The bar lays its controls out when the events queued meanwhile have run.
        QTest::qWait(20);
    }

    ConditionBar& bar() { return *window.condition(); }
    void choose(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Sets a condition on the bar: field, operator, value.
    void set(const QString& field, const QString& op, const QString& value) {
        choose(bar().Combo2, field);
        choose(bar().Combo3, op);
        bar().Combo4->setEditText(value);
    }
    QStringList found() {
        QStringList names;
        for (int i = 0; i < bar().Combo7->count(); ++i)
            names << bar().Combo7->itemText(i);
        return names;
    }
    QString viewer() {
        return window.state().panes.pane(DocumentState::EntryViewer)->toPlainText();
    }
    Frmedit& editor() { return *window.editor(); }
    QString editorRow() { return editor().Adodc1.Recordset()->Fields(1).Text(); }

    ReferenceFixture files;
    ScriptedPrompter prompter;
    Settings settings{files.directory() + "/settings.ini"};
    MDIForm1 window{files.directory(), prompter, settings};
};

QStringList itemsOf(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

QImage imageOf(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

} // namespace

class ConditionBarTest : public QObject {
    Q_OBJECT

private slots:
    void openingListsTheFields();
    void hintsOfTheCheckBoxes_data();
    void hintsOfTheCheckBoxes();
    void multipleConditionMode();
    void rangeTakesTheValuesAlong();
    void valueLists_data();
    void valueLists();
    void searchInBrowseMode();
    void searchFindingNothing();
    void settingsAreCheckedFirst_data();
    void settingsAreCheckedFirst();
    void collectingConditions();
    void wrongKindOfValueChangesNothing();
    void failedSearchPutsTheViewerControlBack();
    void searchInEditMode();
    void failedSearchPutsTheEditorBack();
    void anOpenRowHoldsTheSearch();
    void valueTableDisablesTheBar();
    void releasingTheDatabaseInEditMode();
    void leavingTheEditorWithAnOpenRowAsks();
};

void ConditionBarTest::openingListsTheFields() {
    BarFixture f;
    ConditionBar& bar = f.bar();
    QVERIFY(f.window.conditionBar()->isVisible());
    QCOMPARE(itemsOf(bar.Combo2), referenceschema::drugColumns());
    QCOMPARE(bar.Combo2->currentText(), QString("编号"));
    QCOMPARE(itemsOf(bar.Combo3),
             (QStringList{"模糊查找", "=", "<>", ">", ">=", "<", "<=", "两者之间"}));
    QCOMPARE(bar.Combo3->currentText(), QString("模糊查找"));
    QCOMPARE(itemsOf(bar.Combo1), QStringList{"中药学各论"});
    QCOMPARE(itemsOf(bar.Combo6), (QStringList{"AND ", "OR ", "NOT "}));
    QCOMPARE(bar.Combo4->currentText(), QString("输入可能的值"));
    QVERIFY(bar.Combo3->isEnabled() && bar.Combo4->isEnabled() && bar.Check2->isEnabled());
    QVERIFY(bar.tsch->isEnabled());
    for (QAction* hidden : {bar.space2, bar.space3, bar.separ1, bar.tadd, bar.tdel})
        QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
    const QList<QPair<QWidget*, QString>> tips = {
        {bar.Combo1, "选择查找范围"},       {bar.Combo2, "选择查找项目"},
        {bar.Combo3, "选择运算符"},         {bar.Combo4, "请输入查找的关键字"},
        {bar.Combo5, "请输入查找的关键字"}, {bar.Combo6, "在此选择逻辑运算符（多重条件选择时）"},
        {bar.Combo7, "在此显示查找结果"}};
    for (const auto& [control, tip] : tips)
        QCOMPARE(control->toolTip(), tip);
    QCOMPARE(bar.tadd->text(), QString("加入条件"));
    QCOMPARE(bar.tdel->text(), QString("清除条件"));
    QCOMPARE(bar.tsch->text(), QString("开始查找"));
    QCOMPARE(imageOf(bar.tadd->icon()), imageOf(QIcon(":/icons/add0.png")));
    QCOMPARE(imageOf(bar.tdel->icon()), imageOf(QIcon(":/icons/jjj0.png")));
    QCOMPARE(f.window.Adodc1.RecordSource(), QString("中药学各论"));
    QVERIFY(f.prompter.messages.isEmpty());
}

void ConditionBarTest::hintsOfTheCheckBoxes_data() {
    QTest::addColumn<bool>("first");
    QTest::addColumn<QString>("hint");
    QTest::newRow("多条件查询") << true << "若需设置多个条件，请将此选中。";
    QTest::newRow("显示数据可能的值") << false << "若选中，可自动导入数据可能的值以备选择。";
}

void ConditionBarTest::hintsOfTheCheckBoxes() {
    QFETCH(bool, first);
    QFETCH(QString, hint);
    BarFixture f;
    QWidget* box = first ? f.bar().Check1 : f.bar().Check2;
    QTest::mouseMove(box, QPoint(4, 4));
    QTRY_COMPARE(f.window.statusText(MainHost::HintPanel), hint);
}

void ConditionBarTest::multipleConditionMode() {
    BarFixture f;
    ConditionBar& bar = f.bar();
    bar.Check1->click();
    for (QAction* shown : {bar.space3, bar.separ1, bar.tadd, bar.tdel})
        QVERIFY2(shown->isVisible(), qPrintable(shown->objectName()));
    QCOMPARE(bar.Combo6->currentText(), QString("AND "));
    QTRY_VERIFY(bar.Combo6->isVisible());
    bar.Check1->click();
    for (QAction* hidden : {bar.space3, bar.separ1, bar.tadd, bar.tdel})
        QVERIFY(!hidden->isVisible());
}

void ConditionBarTest::rangeTakesTheValuesAlong() {
    BarFixture f;
    ConditionBar& bar = f.bar();
    bar.Check2->click();
    f.choose(bar.Combo2, "名称");
    f.choose(bar.Combo3, "两者之间");
    QVERIFY(bar.space2->isVisible());
    QTRY_VERIFY(bar.Combo5->isVisible());
    QCOMPARE(itemsOf(bar.Combo5), itemsOf(bar.Combo4));
    QCOMPARE(bar.Combo5->currentText(), QString("输入终末值"));
    f.choose(bar.Combo3, "=");
    QVERIFY(!bar.space2->isVisible());
    QCOMPARE(bar.Combo5->currentText(), QString());
}

void ConditionBarTest::valueLists_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("values");
    // Distinct values in ascending (pinyin) order.
    QTest::newRow("名称") << "名称" << QStringList{"大黄", "当归", "党参", "桂枝", "麻黄", "人参"};
    QTest::newRow("功效分类") << "功效分类" << QStringList{"补虚药", "解表药", "泻下药"};
    QTest::newRow("编号") << "编号" << QStringList{"1", "2", "3", "4", "5", "6"};
    // The vocabulary-backed fields list every value from the last drug to the first.
    QTest::newRow("功效") << "功效" << QStringList{"大补元气，复脉固脱", "补脾益肺，养血生津",
                                                   "补血活血，调经止痛", "泻下攻积，清热泻火",
                                                   "发汗解肌，温通经脉", "发汗散寒，宣肺平喘"};
    QTest::newRow("a long text") << "原植物" << QStringList{};
}

void ConditionBarTest::valueLists() {
    QFETCH(QString, field);
    QFETCH(QStringList, values);
    BarFixture f;
    ConditionBar& bar = f.bar();
    bar.Check2->click();
    f.choose(bar.Combo2, field);
    QCOMPARE(itemsOf(bar.Combo4), values);
    QCOMPARE(bar.Combo4->currentText(), QString("输入可能的值"));
    QVERIFY(!f.window.progressWindow()->isVisible());
    QCOMPARE(f.window.statusText(MainHost::StatePanel), QString());
    bar.Check2->click();
    QCOMPARE(bar.Combo4->count(), 0);
    QCOMPARE(bar.Combo4->currentText(), QString("输入可能的值"));
}

void ConditionBarTest::searchInBrowseMode() {
    BarFixture f;
    f.set("功效", "模糊查找", "补");
    f.bar().tsch->trigger();
    QCOMPARE(f.found(), (QStringList{"人参", "党参", "当归"}));
    const QString tip = "找到3条记录。/select * from 中药学各论 where 功效 like '%%补%%'";
    QCOMPARE(f.bar().Combo7->toolTip(), tip);
    QCOMPARE(f.window.statusText(MainHost::HintPanel), tip);
    QVERIFY(f.viewer().startsWith("[编号]6\n\n[名称]人参\n\n"));
    QCOMPARE(f.bar().collected(), QString());
    QVERIFY(!f.window.state().searchRunning);
    QVERIFY(!f.window.progressWindow()->isVisible());
    QCOMPARE(f.window.statusText(MainHost::StatePanel), QString());
    // A click on another name shows that drug.
    f.bar().Combo7->setCurrentIndex(2);
    emit f.bar().Combo7->activated(2);
    QVERIFY(f.viewer().startsWith("[编号]4\n\n[名称]当归\n\n"));
    QCOMPARE(f.window.Adodc1.RecordSource(),
             QString("SELECT * FROM 中药学各论 WHERE 名称 ='当归'"));
    QVERIFY(f.prompter.messages.isEmpty());
}

void ConditionBarTest::searchFindingNothing() {
    BarFixture f;
    f.set("名称", "=", "无此药'");
    f.bar().tsch->trigger();
    QVERIFY(f.found().isEmpty());
    QVERIFY(f.prompter.messages.isEmpty());
    QCOMPARE(f.bar().Combo7->toolTip(), QString("在此显示查找结果"));
    QCOMPARE(f.window.statusText(MainHost::HintPanel), QString("在此显示查找结果"));
}

void ConditionBarTest::settingsAreCheckedFirst_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("message");
    QTest::newRow("the value prompt") << "="
                                      << "输入可能的值"
                                      << "" << false << "请先设置好组成条件的各种要素。";
    QTest::newRow("no value") << "="
                              << ""
                              << "" << false << "请先设置好组成条件的各种要素。";
    QTest::newRow("a range without end") << "两者之间"
                                         << "1"
                                         << "" << false << "请先设置好终末数据。";
    QTest::newRow("several, no connective") << "="
                                            << "1"
                                            << "" << true << "请选择逻辑运算符。";
}

void ConditionBarTest::settingsAreCheckedFirst() {
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, end);
    QFETCH(bool, multiple);
    QFETCH(QString, message);
    BarFixture f;
    if (multiple) {
        f.bar().Check1->click();
        f.bar().Combo6->setCurrentIndex(-1);
    }
    f.set("编号", op, value);
    f.bar().Combo5->setEditText(end);
    f.window.setStatusText(MainHost::StatePanel, "之前的状态");
    for (QAction* command : {f.bar().tsch, f.bar().tadd}) {
        f.prompter.messages.clear();
        command->trigger();
        QCOMPARE(f.prompter.texts(), QStringList{message});
        QCOMPARE(f.prompter.messages.first().icon, MessageBoxSpec::NoIcon);
        QCOMPARE(f.bar().collected(), QString());
        QVERIFY(!f.window.progressWindow()->isVisible());
        QCOMPARE(f.window.statusText(MainHost::StatePanel), QString("之前的状态"));
    }
}

void ConditionBarTest::collectingConditions() {
    BarFixture f;
    ConditionBar& bar = f.bar();
    bar.Check1->click();
    f.set("编号", ">=", "2");
    bar.tadd->trigger();
    QCOMPARE(bar.collected(), QString("编号>=2"));
    QCOMPARE(imageOf(bar.tadd->icon()), imageOf(QIcon(":/icons/add1.png")));
    QCOMPARE(imageOf(bar.tdel->icon()), imageOf(QIcon(":/icons/jjj1.png")));
    bar.tadd->trigger();
    QCOMPARE(f.prompter.texts(), QStringList{"条件巳存在，请重新设置条件！"});
    QCOMPARE(bar.collected(), QString("编号>=2"));
    bar.tdel->trigger();
    QCOMPARE(bar.collected(), QString());
    QCOMPARE(imageOf(bar.tadd->icon()), imageOf(QIcon(":/icons/add0.png")));
    QCOMPARE(imageOf(bar.tdel->icon()), imageOf(QIcon(":/icons/jjj0.png")));

    bar.tadd->trigger();
    f.set("笔画", "模糊查找", "1");
    f.choose(bar.Combo6, "AND ");
    bar.tsch->trigger();
    QCOMPARE(f.found(), (QStringList{"党参", "桂枝"}));
    QVERIFY(bar.Combo7->toolTip().endsWith(
        "select * from 中药学各论 where 编号>=2\r\n AND  笔画 like '%%1%%'"));
    QCOMPARE(bar.collected(), QString());
}

void ConditionBarTest::wrongKindOfValueChangesNothing() {
    BarFixture f;
    f.window.Adodc1.Recordset()->SetAbsolutePosition(2);
    f.set("编号", ">=", "1 or 1=1");
    f.bar().tsch->trigger();
    QCOMPARE(f.prompter.texts(), QStringList{"标准表达式中数据类型不匹配。"});
    QVERIFY(f.found().isEmpty());
    QCOMPARE(f.window.Adodc1.RecordSource(), QString("中药学各论"));
    QCOMPARE(f.window.Adodc1.Recordset()->Fields(1).Text(), QString("桂枝"));
    QCOMPARE(f.bar().collected(), QString());
    QVERIFY(!f.window.state().searchRunning);
    QVERIFY(!f.window.progressWindow()->isVisible());
}

void ConditionBarTest::failedSearchPutsTheViewerControlBack() {
    BarFixture f;
    ConditionBar& bar = f.bar();
    bar.Check1->click();
    f.set("编号", ">=", "2");
    bar.tadd->trigger();
    f.set("编号", "<=", "5");
    f.choose(bar.Combo6, "NOT ");
    f.window.Adodc1.Recordset()->SetAbsolutePosition(3);
    bar.tsch->trigger();
    QCOMPARE(f.prompter.messages.size(), 1);
    QVERIFY(f.found().isEmpty());
    QVERIFY(!f.window.state().searchRunning);
    QCOMPARE(f.window.Adodc1.CommandType(), int(DataControl::TableName));
    QCOMPARE(f.window.Adodc1.RecordSource(), QString("中药学各论"));
    QCOMPARE(f.window.Adodc1.Recordset()->Fields(1).Text(), QString("大黄"));
    QCOMPARE(f.window.releaseSet().set1.strRSSource, QString("中药学各论"));
    QVERIFY(!f.window.progressWindow()->isVisible());
    QCOMPARE(f.window.statusText(MainHost::StatePanel), QString());
}

void ConditionBarTest::searchInEditMode() {
    BarFixture f(WorkingSet::Edit);
    QVERIFY(f.window.conditionBar()->isVisible());
    f.set("功效", "模糊查找", "补");
    f.bar().tsch->trigger();
    QCOMPARE(f.found(), (QStringList{"人参", "党参", "当归"}));
    QCOMPARE(f.editorRow(), QString("人参"));
    QVERIFY(f.editor().RichTextBox1->toPlainText().startsWith("\n[名称]人参\n"));
    QCOMPARE(f.editor().Adodc1.RecordSource(),
             QString("select * from 中药学各论 where 功效 like '%%补%%'"));
    QCOMPARE(f.editor().Adodc1Bar->caption(), QString("记录：3"));
    // Another name moves the editor, whose move handler shows the row.
    f.bar().Combo7->setCurrentIndex(2);
    emit f.bar().Combo7->activated(2);
    QCOMPARE(f.editorRow(), QString("当归"));
    QVERIFY(f.editor().RichTextBox1->toPlainText().startsWith("\n[名称]当归\n"));
    // The rows found can be edited like any others.
    f.editor().Check2->setChecked(false);
    f.editor().cmdedit->click();
    f.editor().Textbnd[18]->enter("补血，活血");
    f.editor().cmdUpdate->click();
    QVERIFY(f.prompter.messages.isEmpty());
    Statement st(*f.files.open(), "SELECT 功效 FROM 中药学各论 WHERE 名称 = '当归'");
    QVERIFY(st.step());
    QCOMPARE(st.value(0).toString(), QString("补血，活血"));
}

void ConditionBarTest::failedSearchPutsTheEditorBack() {
    BarFixture f(WorkingSet::Edit);
    f.editor().Adodc1.Recordset()->SetAbsolutePosition(3);
    ConditionBar& bar = f.bar();
    bar.Check1->click();
    f.set("编号", ">=", "2");
    bar.tadd->trigger();
    f.set("编号", "<=", "5");
    f.choose(bar.Combo6, "NOT ");
    bar.tsch->trigger();
    QCOMPARE(f.prompter.messages.size(), 1);
    QCOMPARE(f.editor().Adodc1.CommandType(), int(DataControl::TableName));
    QCOMPARE(f.editor().Adodc1.RecordSource(), QString("中药学各论"));
    QCOMPARE(f.editorRow(), QString("大黄"));
    QVERIFY(f.editor().RichTextBox1->toPlainText().startsWith("\n[名称]大黄\n"));
    QCOMPARE(f.window.releaseSet().set2.strRSSource, QString("中药学各论"));
}

void ConditionBarTest::anOpenRowHoldsTheSearch() {
    BarFixture f(WorkingSet::Edit);
    f.editor().cmdAdd->click();
    QVERIFY(!f.bar().tsch->isEnabled());
    QVERIFY(!f.bar().Combo7->isEnabled());
    f.editor().cmdredo->click();
    QVERIFY(f.bar().tsch->isEnabled());
    QVERIFY(f.bar().Combo7->isEnabled());
}

void ConditionBarTest::valueTableDisablesTheBar() {
    BarFixture f(WorkingSet::Edit);
    QAction* find = f.window.actions().mnufind;
    QAction* button = f.window.actions().tcz;
    QVERIFY(find->isChecked());
    emit f.editor().Combo2->activated(1);
    QVERIFY(f.window.conditionBar()->isHidden());
    QVERIFY(!find->isEnabled() && !button->isEnabled());
    QVERIFY(!find->isChecked() && !button->isChecked());
    emit f.editor().Combo2->activated(0);
    QVERIFY(find->isEnabled() && button->isEnabled());
    QVERIFY(f.window.conditionBar()->isHidden());
}

void ConditionBarTest::releasingTheDatabaseInEditMode() {
    BarFixture f(WorkingSet::Edit);
    Frmedit& editor = f.editor();
    editor.Adodc1.Recordset()->SetAbsolutePosition(4);
    f.window.CloseADO();
    QCOMPARE(Database::openConnections(f.files.referencePath()), 0);
    QVERIFY(editor.Adodc1.ConnectionString().isEmpty());
    QCOMPARE(f.window.releaseSet().set2.strRSSource, QString("中药学各论"));
    f.window.OpenADO();
    QCOMPARE(f.editorRow(), QString("当归"));

    // A new row stays open across a release, with what was typed.
    editor.cmdAdd->click();
    editor.Textbnd[1]->enter("白芍");
    f.window.CloseADO();
    QCOMPARE(Database::openConnections(f.files.referencePath()), 0);
    f.window.OpenADO();
    QVERIFY(editor.adding());
    QCOMPARE(editor.Textbnd[1]->text(), QString("白芍"));
    editor.Textbnd[6]->enter("补虚药");
    editor.Check2->setChecked(false);
    editor.cmdUpdate->click();
    QVERIFY(f.prompter.messages.isEmpty());
    Statement st(*f.files.open(), "SELECT count(*) FROM 中药学各论 WHERE 名称 = '白芍'");
    QVERIFY(st.step());
    QCOMPARE(st.integer(0), 1);
}

void ConditionBarTest::leavingTheEditorWithAnOpenRowAsks() {
    BarFixture f(WorkingSet::Edit);
    f.editor().cmdAdd->click();
    f.editor().Textbnd[1]->enter("白芍");
    f.prompter.answers = {Prompter::AnswerCancel};
    f.window.switchTo(WorkingSet::Browse);
    QCOMPARE(f.prompter.texts(), QStringList{"您确定要取消对记录的修改吗?"});
    QVERIFY(f.window.state().editMode());
    QVERIFY(f.window.editor() != nullptr);
    QCOMPARE(f.editor().Textbnd[1]->text(), QString("白芍"));
    f.window.switchTo(WorkingSet::Browse);
    QVERIFY(f.window.state().browseMode());
    QVERIFY(f.window.editor() == nullptr);
    // The bar searches again in the browse set.
    QVERIFY(f.bar().Combo7->isEnabled());
}

QTEST_MAIN(ConditionBarTest)
#include "tst_conditionbar.moc"
