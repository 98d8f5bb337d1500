// The query builder window: its controls, load, the tabs with their setups and enabling, the
// field list's selection rules, adding and composing through the window, the sub-query, the
// clear menu and the hints.

#include "QueryFixture.h"

#include "data/ConnectionStrings.h"
#include "data/Recordset.h"
#include "platform/Twips.h"
#include "query/ClearMenu.h"
#include "query/KeywordPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Collects every item text of a drop-down in index order, whichever item is current.
QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Collects every row text of a list widget in row order.
QStringList items(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Keeps only rows whose selection flag is set, in row order, so a comparison also shows which
// fields stayed selected after toggles.
QStringList selected(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            texts << list->item(i)->text();
    return texts;
}

QString text(const QPlainTextEdit* box) {
    return box->toPlainText();
}

// Sends a synthetic mouse move at local (2, 2) straight to the widget, so hover handlers such as
// the hint panel and the clear menu's highlight run without real pointer motion. The global
// position is mapped from the same local point so that both coordinates agree.
void moveOver(QWidget* widget) {
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// Fully qualified field names as the field list shows them: table, dot, column.
const QString kName = QStringLiteral("中药学各论.名称");
const QString kSerial = QStringLiteral("中药学各论.编号");
const QString kClass = QStringLiteral("中药学各论.功效分类");

} // namespace

// Every slot builds its own QueryFixture, so each test starts from the state load leaves: the
// fields tab current, the one table selected, no clauses and no prompts.
class QueryBuilderTest : public QObject {
    Q_OBJECT

private slots:
    void loadSetsTheWindowUp();
    void captionsAndTips_data();
    void captionsAndTips();
    void tabSetups_data();
    void tabSetups();
    void theCurrentTabOnlyStoresTheClauseBox();
    void starLeavesAndComesBackWithTheFieldsTab();
    void starIsSelectedExactlyWhenEveryFieldIs_data();
    void starIsSelectedExactlyWhenEveryFieldIs();
    void oneFieldAtATimeOnTabsOneToFive();
    void joinTabWantsTwoTables();
    void statisticsFunctionsFollowTheFieldType_data();
    void statisticsFunctionsFollowTheFieldType();
    void tabsFollowTheStatisticsAndGrouping();
    void multipleEntriesEnableTheConnector_data();
    void multipleEntriesEnableTheConnector();
    void addingThroughTheWindow();
    void addingShowsTheRuleMessage();
    void addingWithAFailingLookUpShowsTheEngineText();
    void composingFillsTheStatementBox();
    void composingWithoutTableOrFields_data();
    void composingWithoutTableOrFields();
    void subQuery_data();
    void subQuery();
    void clearMenu();
    void clearMenuByKeys();
    void clearAllKeepsTheStatement();
    void clearCommands();
    void hints_data();
    void hints();
    void activationNamesTheWorkingSet();
    void statementBoxReachesTheLowerEdge();
    void derivedItemsCannotBeTyped();
};

// Load is checked against the reference table. The field list holds "*" and then every recordset
// column. Only the current tab's caption is red. The operator, value and connector boxes, both
// ticks, and the compose, run and sub-query commands all start disabled.
void QueryBuilderTest::loadSetsTheWindowUp() {
    QueryFixture f;
    frmfind& b = *f.builder;
    QCOMPARE(b.windowTitle(), QString("条件设置"));
    QCOMPARE(items(b.List1), QStringList{"中药学各论"});
    QCOMPARE(selected(b.List1), QStringList{"中药学各论"});
    QStringList fields{"*"};
    for (const QString& column : f.host.adodc1.Recordset()->FieldNames())
        fields << "中药学各论." + column;
    // 31 items means 30 columns plus the star, the count that
    // starLeavesAndComesBackWithTheFieldsTab relies on once the star is removed.
    QCOMPARE(fields.size(), 31);
    QCOMPARE(items(b.List2), fields);
    QCOMPARE(b.curTab(), int(FieldsTab));
    QCOMPARE(b.Labelm[0]->palette().color(QPalette::Active, QPalette::ButtonText),
             QColor(255, 0, 0));
    for (int i = 1; i < QueryTabCount; ++i)
        QCOMPARE(b.Labelm[size_t(i)]->palette().color(QPalette::Active, QPalette::ButtonText),
                 b.palette().color(QPalette::Active, QPalette::ButtonText));
    for (QWidget* w : {static_cast<QWidget*>(b.Label1), static_cast<QWidget*>(b.Combo1),
                       static_cast<QWidget*>(b.Label2), static_cast<QWidget*>(b.Combo2),
                       static_cast<QWidget*>(b.Label3), static_cast<QWidget*>(b.Combo3),
                       static_cast<QWidget*>(b.Check1), static_cast<QWidget*>(b.Check2),
                       static_cast<QWidget*>(b.Command6), static_cast<QWidget*>(b.Command5),
                       static_cast<QWidget*>(b.Command3)})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QVERIFY(b.Command4->isEnabled());
    QVERIFY(b.Combo4->isHidden());
    QVERIFY(b.Combo6->isHidden());
    QVERIFY(b.Picture1->isHidden());
    // No statistics yet: grouping and filtering wait for them.
    QVERIFY(b.Labelm[FieldsTab]->isEnabled());
    QVERIFY(!b.Labelm[GroupingTab]->isEnabled());
    QVERIFY(!b.Labelm[FilterTab]->isEnabled());
    QCOMPARE(b.quick->Combo12->currentText(), QString(" AND "));
    // The progress indicator must have been shown at least once during load and be hidden again by
    // its end.
    QVERIFY(!f.host.progressVisible);
    QVERIFY(f.host.progressShown >= 1);
    QCOMPARE(f.host.statusText(MainHost::StatePanel), QString());
}

// Rows are named after each control's objectName, which captionsAndTips looks up with findChild.
void QueryBuilderTest::captionsAndTips_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    const auto row = [](const char* control, const char* caption, const char* tip) {
        QTest::newRow(control) << control << caption << tip;
    };
    row("Labelm0", "显示字段",
        "选择要显示的字段，在统计时，只能选择一个字段，且必须与分组的字段相同。若有分组，将自动产生"
        "显"
        "示字段。");
    row("Labelm1", "条件设置", "根据你的需要设置条件，条件是对数据源的过滤。");
    row("Labelm2", "分组设置", "选择分组的字段，分组是为了给统计设定统计的单位。");
    row("Labelm3", "筛选设置", "设置筛选数据的条件，筛选是对查询结果的过滤。");
    row("Labelm4", "排序设置", "设置显示时数据的排列顺序。在统计时，只能选择显示的项目进行排序。");
    row("Labelm5", "统计设置",
        "选择要统计的字段、统计方法和显示的名称，通常要同时设置分组的字段。");
    row("Labelm6", "显示设置", "设置要显示的数据的数量");
    row("Labelm7", "表间联结", "当在两个表中查询时，必须设置好两个表之间联结方法");
    row("List1", "", "在此选择表格");
    row("List2", "", "在此选择字段");
    row("Label1", "运算符：", "");
    row("Label2", "设置值：", "");
    row("Combo2", "", "输入可能的值");
    row("Combo4", "", "在此输入终末值");
    row("Label3", "逻辑符：", "");
    row("Combo3", "", "设置多重条件时，请选择逻辑运算符号。");
    row("Check1", "显示值", "要显示数据库中巳存在的数据时，请选中它。");
    row("Check2", "多  项", "如果需要多项设置时，请选中它。");
    row("Command1", "加入", "添加你的各部分的设置到下面的文本框中");
    row("Command2", "清除", "清除下面文本框中巳存在的设置");
    row("Text1", "", "在此显示的是各分部的设置");
    row("Command7", "", "点击，然后选择要清除的项目。");
    row("Command6", "显示查询", "显示并编辑SQL查询语句");
    row("Command5", "运行SQL ", "请在显示查询语句并确认无误后再运行你的查询");
    row("Command4", "清除查询", "清除下面文本框中的全部内容");
    row("Command3", "子查询", "注意：若需设置表间联结，请在子查询中设置！！！");
    row("Text2", "", "在此显示完整的查询语句，你也可以在此直接编辑查询语句");
    row("Combo5", "", "这里保存了巳成功运行的查询语句，选择相应的查询语句可进行再次查询。");
    const char* wordTip = "如有多项内容，请用“/”分开，并设置好逻辑关系。按“回车键”开始查找。";
    row("Combo7", "按功效查找", wordTip);
    row("Combo8", "按主治查找", wordTip);
    row("Combo9", "按性味查找", wordTip);
    row("Combo10", "按归经查找", wordTip);
    row("Combo11", "按药理查找", wordTip);
    row("Combo12", " AND ", "在此选择逻辑运算符。");
    row("Command8", "查找", "点击，进行查询。");
    row("Label4", "功效", "");
    row("Label5", "主治", "");
    row("Label6", "性味", "");
    row("Label7", "归经", "");
    row("Label9", "药理", "");
    row("Label8", "关系", "");
}

// The shown caption depends on the widget kind: a label's text, a button's text or a combo box's
// current text. Any other widget gives an empty caption, which is why List1, Text1 and Text2
// expect "".
void QueryBuilderTest::captionsAndTips() {
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    QueryFixture f;
    auto* w = f.builder->findChild<QWidget*>(control);
    QVERIFY(w != nullptr);
    QCOMPARE(w->toolTip(), tip);
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(w))
        shown = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        shown = button->text();
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        shown = combo->currentText();
    QCOMPARE(shown, caption);
}

// Each row first moves to another tab and then enters the tab under test. So what is checked is
// what entering a tab sets up: the operator caption and items, the value box, both ticks, the
// connector, whether the field list is usable, and whether the derived-items drop-down appears.
void QueryBuilderTest::tabSetups_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("statistics");
    QTest::addColumn<QString>("operatorCaption");
    QTest::addColumn<bool>("operatorEnabled");
    QTest::addColumn<QStringList>("operators");
    QTest::addColumn<QString>("valueCaption");
    QTest::addColumn<bool>("valueEnabled");
    QTest::addColumn<bool>("showValues");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<bool>("multipleKept");
    QTest::addColumn<bool>("fieldList");
    QTest::addColumn<QString>("derived");

    const QStringList comparisons{"=", "<>", ">", ">=", "<", "<=", "模糊查找", "两者之间"};
    const QStringList limits{"显示的行数", "占总数据的百分比"};
    const QStringList directions{"升序", "降序"};
    // Before the switch the row-limit tab is current (the fields tab for the row-limit row),
    // "显示值" and "多  项" are ticked and the value box holds a value.
    QTest::newRow("0 fields") << 0 << false << "运算符：" << false << limits << "设置值：" << false
                              << false << false << false << true << "";
    // On the condition tab both ticks stay ticked and usable, and the connector stays enabled
    // because the multiple tick is kept.
    QTest::newRow("1 condition") << 1 << false << "运算符：" << true << comparisons << "设置值："
                                 << true << true << true << true << true << "";
    QTest::newRow("2 grouping") << 2 << true << "设置方法" << false << limits << "设置值：" << false
                                << false << false << false << true << "";
    // With statistics and grouping stored, the filter tab disables the field list and shows the
    // derived-items drop-down with a prompt as its text. Sorting with statistics does the same.
    QTest::newRow("3 filter") << 3 << true << "运算符：" << true << comparisons << "设置值："
                              << true << true << true << true << false << "选择筛选项目";
    QTest::newRow("4 sorting") << 4 << false << "排序方法" << true << directions << "设置值："
                               << false << false << true << false << true << "";
    QTest::newRow("4 sorting statistics")
        << 4 << true << "排序方法" << true << directions << "设置值：" << false << false << true
        << false << false << "选择排序项目";
    QTest::newRow("5 statistics") << 5 << false << "统计方法" << true << QStringList{} << "显示名称"
                                  << true << false << true << false << true << "";
    // The fields tab and the row-limit tab share the two limit choices, but only the row-limit tab
    // enables the operator and value boxes.
    QTest::newRow("6 row limit") << 6 << false << "设置方法" << true << limits << "设置值：" << true
                                 << false << false << false << true << "";
}

void QueryBuilderTest::tabSetups() {
    QFETCH(int, tab);
    QFETCH(bool, statistics);
    QFETCH(QString, operatorCaption);
    QFETCH(bool, operatorEnabled);
    QFETCH(QStringList, operators);
    QFETCH(QString, valueCaption);
    QFETCH(bool, valueEnabled);
    QFETCH(bool, showValues);
    QFETCH(bool, multiple);
    QFETCH(bool, multipleKept);
    QFETCH(bool, fieldList);
    QFETCH(QString, derived);
    QueryFixture f;
    frmfind& b = *f.builder;
    // Clauses are typed straight into the clause box, and switching tabs stores that text as the
    // left tab's clause. That storing is what unlocks the grouping and filter tabs.
    if (statistics) {
        b.Labelm[StatisticsTab]->click();
        b.Text1->setPlainText("Count(中药学各论.名称) AS 名称之计数");
        b.Labelm[GroupingTab]->click();
        b.Text1->setPlainText(kClass);
    }
    // Leaves through a tab other than the target so that the later click is a real switch. That is
    // the row-limit tab normally, and the fields tab when the row-limit tab itself is under test.
    b.Labelm[tab == RowLimitTab ? FieldsTab : RowLimitTab]->click();
    b.Check1->setChecked(true);
    b.Check2->setChecked(true);
    b.Combo2->setEditText("旧值");
    // The ticks and the old value were seeded above so the rows can show which of them the switch
    // resets.
    b.Labelm[size_t(tab)]->click();

    QCOMPARE(b.curTab(), tab);
    QCOMPARE(b.Labelm[size_t(tab)]->palette().color(QPalette::Active, QPalette::ButtonText),
             QColor(255, 0, 0));
    QCOMPARE(b.Label1->text(), operatorCaption);
    QCOMPARE(b.Combo1->isEnabled(), operatorEnabled);
    QCOMPARE(b.Label1->isEnabled(), operatorEnabled);
    QCOMPARE(items(b.Combo1), operators);
    QCOMPARE(b.Label2->text(), valueCaption);
    QCOMPARE(b.Combo2->isEnabled(), valueEnabled);
    // An enabled value box must come back empty, with "旧值" gone.
    if (valueEnabled)
        QCOMPARE(b.Combo2->currentText(), QString());
    QCOMPARE(b.Check1->isEnabled(), showValues);
    QCOMPARE(b.Check1->isChecked(), showValues);
    QCOMPARE(b.Check2->isEnabled(), multiple);
    QCOMPARE(b.Check2->isChecked(), multipleKept);
    QCOMPARE(b.Combo3->isEnabled(), multipleKept);
    QCOMPARE(b.List2->isEnabled(), fieldList);
    // Combo6 is shown exactly when the row names a prompt, while the end-value box Combo4 stays
    // hidden on every tab.
    QCOMPARE(b.Combo6->isHidden(), derived.isEmpty());
    QVERIFY(b.Combo4->isHidden());
    if (!derived.isEmpty()) {
        QCOMPARE(b.Combo6->currentText(), derived);
        // The derived items are the grouping field and then the statistic without its alias. So
        // "Count(中药学各论.名称) AS 名称之计数" gives "Count(中药学各论.名称)".
        QCOMPARE(items(b.Combo6), (QStringList{kClass, "Count(中药学各论.名称)"}));
    }
    QCOMPARE(selected(b.List2), QStringList{});
    // The "*" row exists only while the fields tab is current.
    QCOMPARE(items(b.List2).first() == "*", tab == FieldsTab);
    // No tab switch in these rows raises a message box.
    QVERIFY(f.boxes().isEmpty());
}

// Clicking the tab that is already current stores the clause box text as its clause. The field
// selection, operator and value are left as they were.
void QueryBuilderTest::theCurrentTabOnlyStoresTheClauseBox() {
    QueryFixture f;
    frmfind& b = *f.builder;
    b.Labelm[ConditionTab]->click();
    f.clickField(kName);
    QueryFixture::choose(b.Combo1, "=");
    b.Combo2->setEditText("人参");
    b.Text1->setPlainText("typed");
    b.Labelm[ConditionTab]->click();
    QCOMPARE(b.clauses().clause(ConditionTab), QString("typed"));
    QCOMPARE(selected(b.List2), QStringList{kName});
    QCOMPARE(b.Combo1->currentText(), QString("="));
    QCOMPARE(b.Combo2->currentText(), QString("人参"));
}

// Leaving the fields tab removes the "*" row, so 31 items become 30 and the serial column moves to
// row 0. Moving between other tabs keeps 30, and going back to the fields tab puts "*" at row 0
// again.
void QueryBuilderTest::starLeavesAndComesBackWithTheFieldsTab() {
    QueryFixture f;
    frmfind& b = *f.builder;
    b.Labelm[SortingTab]->click();
    QCOMPARE(b.List2->item(0)->text(), kSerial);
    QCOMPARE(b.List2->count(), 30);
    b.Labelm[ConditionTab]->click();
    QCOMPARE(b.List2->count(), 30);
    b.Labelm[FieldsTab]->click();
    QCOMPARE(b.List2->item(0)->text(), QString("*"));
    QCOMPARE(b.List2->count(), 31);
}

// On the fields tab "*" stands for all fields. Clicking it selects all 31 rows and clicking it
// again clears them. Deselecting one field also drops "*", leaving 31 − 2 = 29, and reselecting
// that field brings "*" back to 31.
void QueryBuilderTest::starIsSelectedExactlyWhenEveryFieldIs_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("selectedCount");
    QTest::addColumn<bool>("star");
    QTest::newRow("star selects all") << QStringList{"*"} << 31 << true;
    QTest::newRow("star again deselects all") << QStringList{"*", "*"} << 0 << false;
    QTest::newRow("one field off deselects star") << QStringList{"*", kName} << 29 << false;
    QTest::newRow("back on selects star") << QStringList{"*", kName, kName} << 31 << true;
    QTest::newRow("fields one by one") << QStringList{kName, kSerial} << 2 << false;
}

void QueryBuilderTest::starIsSelectedExactlyWhenEveryFieldIs() {
    QFETCH(QStringList, clicks);
    QFETCH(int, selectedCount);
    QFETCH(bool, star);
    QueryFixture f;
    for (const QString& click : clicks)
        f.clickField(click);
    QCOMPARE(selected(f.builder->List2).size(), selectedCount);
    QCOMPARE(f.builder->List2->item(0)->isSelected(), star);
}

// On the condition, sorting and statistics tabs the list allows one choice: a second field
// replaces the first, and clicking the selected field again leaves nothing selected.
void QueryBuilderTest::oneFieldAtATimeOnTabsOneToFive() {
    for (int tab : {ConditionTab, SortingTab, StatisticsTab}) {
        QueryFixture f;
        f.builder->Labelm[size_t(tab)]->click();
        f.clickField(kName);
        f.clickField(kSerial);
        QCOMPARE(selected(f.builder->List2), QStringList{kSerial});
        f.clickField(kSerial);
        QCOMPARE(selected(f.builder->List2), QStringList{});
    }
}

// Entering the join tab with one table shows a plain message, but the tab still switches. Two
// fields of that table are joined as "a=b" by the add command. After one more field click, add
// shows the join warning instead.
void QueryBuilderTest::joinTabWantsTwoTables() {
    QueryFixture f;
    frmfind& b = *f.builder;
    b.Labelm[JoinTab]->click();
    QCOMPARE(f.boxes(), QStringList{"此时必须选择二个表"});
    QCOMPARE(f.host.prompts.messages.first().icon, MessageBoxSpec::NoIcon);
    QCOMPARE(b.curTab(), int(JoinTab));
    // With one table the fields are free; two of them join.
    f.clickField(kName);
    f.clickField("中药学各论.别名");
    b.Command1->click();
    QCOMPARE(text(b.Text1), kName + "=中药学各论.别名");
    f.clickField(kSerial);
    b.Command1->click();
    QCOMPARE(f.boxes().last(), QString("请先设置好要联结的表和字段！"));
}

// Text and memo columns offer only Count, while the numeric column offers all five aggregates. No
// function is preselected (index −1), so the user has to choose one.
void QueryBuilderTest::statisticsFunctionsFollowTheFieldType_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("functions");
    QTest::newRow("text") << kName << QStringList{"Count"};
    QTest::newRow("memo") << "中药学各论.备注" << QStringList{"Count"};
    QTest::newRow("number") << kSerial << QStringList{"Sum", "Avg", "Max", "Min", "Count"};
}

void QueryBuilderTest::statisticsFunctionsFollowTheFieldType() {
    QFETCH(QString, field);
    QFETCH(QStringList, functions);
    QueryFixture f;
    f.builder->Labelm[StatisticsTab]->click();
    f.clickField(field);
    QCOMPARE(items(f.builder->Combo1), functions);
    QCOMPARE(f.builder->Combo1->currentIndex(), -1);
}

// Adding a select list enables composing. Adding a statistic disables the fields tab and enables
// grouping, and filtering opens only once a grouping is added too. Clearing the statistic with
// Command2 undoes all three, while composing stays enabled because the fields clause is still
// stored.
void QueryBuilderTest::tabsFollowTheStatisticsAndGrouping() {
    QueryFixture f;
    frmfind& b = *f.builder;
    QVERIFY(!b.Command6->isEnabled());
    f.clickField(kName);
    b.Command1->click();
    QVERIFY(b.Command6->isEnabled());
    b.Labelm[StatisticsTab]->click();
    f.clickField(kName);
    QueryFixture::choose(b.Combo1, "Count");
    b.Command1->click();
    QCOMPARE(text(b.Text1), QString("Count(中药学各论.名称) AS 名称之计数"));
    QVERIFY(!b.Labelm[FieldsTab]->isEnabled());
    QVERIFY(b.Labelm[GroupingTab]->isEnabled());
    QVERIFY(!b.Labelm[FilterTab]->isEnabled());
    b.Labelm[GroupingTab]->click();
    f.clickField(kClass);
    b.Command1->click();
    QVERIFY(b.Labelm[FilterTab]->isEnabled());
    b.Labelm[StatisticsTab]->click();
    b.Command2->click();
    QVERIFY(b.Labelm[FieldsTab]->isEnabled());
    QVERIFY(!b.Labelm[GroupingTab]->isEnabled());
    QVERIFY(!b.Labelm[FilterTab]->isEnabled());
    QVERIFY(b.Command6->isEnabled()); // the select list is still set
}

// The multiple tick enables the connector only on the condition and filter tabs. Its default is
// "AND " with one trailing space, unlike the quick search's " AND ".
void QueryBuilderTest::multipleEntriesEnableTheConnector_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("condition") << int(ConditionTab) << true;
    QTest::newRow("filter") << int(FilterTab) << true;
    QTest::newRow("sorting") << int(SortingTab) << false;
    QTest::newRow("statistics") << int(StatisticsTab) << false;
}

void QueryBuilderTest::multipleEntriesEnableTheConnector() {
    QFETCH(int, tab);
    QFETCH(bool, enabled);
    QueryFixture f;
    frmfind& b = *f.builder;
    // The filter tab can be reached only with a statistic and a grouping stored, so both are typed
    // in and stored by tab switches first.
    if (tab == FilterTab) {
        b.Labelm[StatisticsTab]->click();
        b.Text1->setPlainText("Count(中药学各论.名称) AS n");
        b.Labelm[GroupingTab]->click();
        b.Text1->setPlainText(kClass);
    }
    b.Labelm[size_t(tab)]->click();
    b.Check2->click();
    QCOMPARE(b.Combo3->isEnabled(), enabled);
    QCOMPARE(b.Label3->isEnabled(), enabled);
    if (enabled)
        QCOMPARE(b.Combo3->currentText(), QString("AND "));
    b.Check2->click();
    QVERIFY(!b.Combo3->isEnabled());
}

// Add turns field, operator and value into "field='value'", quoting the value because the column
// read from the drug table is text. With the multiple tick and "OR ", the next entry goes on a new
// CRLF line as the connector, a space and the condition, and the numeric value stays unquoted.
void QueryBuilderTest::addingThroughTheWindow() {
    QueryFixture f;
    frmfind& b = *f.builder;
    b.Labelm[ConditionTab]->click();
    f.clickField(kName);
    QueryFixture::choose(b.Combo1, "=");
    b.Combo2->setEditText("人参");
    b.Command1->click();
    QCOMPARE(text(b.Text1), QString("中药学各论.名称='人参'"));
    // The type was read from the drug table.
    QCOMPARE(f.host.adodc1.RecordSource(), QString("中药学各论"));
    b.Check2->click();
    QueryFixture::choose(b.Combo3, "OR ");
    // kName is still selected from the first entry, so this click deselects it before the serial
    // field is picked.
    f.clickField(kName);
    f.clickField(kSerial);
    QueryFixture::choose(b.Combo1, ">");
    b.Combo2->setEditText("3");
    b.Command1->click();
    QCOMPARE(b.clauses().clause(ConditionTab),
             QString("中药学各论.名称='人参'\r\nOR  中药学各论.编号>3"));
    QVERIFY(f.boxes().isEmpty());
    // The wait cursor set around the column look-up must be restored afterwards.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// With nothing selected on the fields tab, add shows an exclamation message. On the row-limit tab,
// typed text with no method chosen is rejected and the box emptied. Choosing the percent method
// with 10 then gives "TOP 10 PERCENT " with its trailing space.
void QueryBuilderTest::addingShowsTheRuleMessage() {
    QueryFixture f;
    frmfind& b = *f.builder;
    b.Command1->click();
    QCOMPARE(f.boxes(), QStringList{"请先选择好要显示的数据！"});
    QCOMPARE(f.host.prompts.messages.first().icon, MessageBoxSpec::Exclamation);
    b.Labelm[RowLimitTab]->click();
    b.Text1->setPlainText("TOP 5 ");
    b.Command1->click();
    QCOMPARE(f.boxes().last(), QString("请先设置好数据！"));
    QCOMPARE(text(b.Text1), QString());
    QueryFixture::choose(b.Combo1, "占总数据的百分比");
    b.Combo2->setEditText("10");
    b.Command1->click();
    QCOMPARE(text(b.Text1), QString("TOP 10 PERCENT "));
}

void QueryBuilderTest::addingWithAFailingLookUpShowsTheEngineText() {
    QueryFixture f;
    frmfind& b = *f.builder;
    b.Labelm[ConditionTab]->click();
    b.Text1->setPlainText("旧条件");
    f.clickField(kName);
    QueryFixture::choose(b.Combo1, "=");
    b.Combo2->setEditText("人参");
    // The database is gone when the field's type is looked up.
    f.host.adodc1.SetConnectionString(
        connection::referenceConnectionString(f.fixture.directory() + "/无此目录"));
    b.Command1->click();
    // The failure gives exactly one plain message carrying the engine's non-empty text, and the
    // old clause stays untouched.
    QCOMPARE(f.host.prompts.messages.size(), 1);
    QCOMPARE(f.host.prompts.messages.first().icon, MessageBoxSpec::NoIcon);
    QVERIFY(!f.boxes().first().isEmpty());
    QCOMPARE(text(b.Text1), QString("旧条件"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Compose joins the stored clauses into SELECT, FROM and WHERE lines separated by CRLF, and the
// fuzzy operator becomes "like '%%value%%'". Once a statement exists, run is enabled. Sub-query is
// enabled only while the condition tab is current, even after composing again on the sorting tab.
void QueryBuilderTest::composingFillsTheStatementBox() {
    QueryFixture f;
    frmfind& b = *f.builder;
    f.clickField(kName);
    b.Command1->click();
    b.Labelm[ConditionTab]->click();
    f.clickField("中药学各论.功效");
    QueryFixture::choose(b.Combo1, "模糊查找");
    b.Combo2->setEditText("补");
    b.Command1->click();
    b.Command6->click();
    QCOMPARE(b.statement(), QString("SELECT  中药学各论.名称\r\nFROM 中药学各论\r\nWHERE "
                                    "中药学各论.功效 like '%%补%%'"));
    QVERIFY(b.Command5->isEnabled());
    QVERIFY(b.Command3->isEnabled());
    b.Labelm[SortingTab]->click();
    QVERIFY(!b.Command3->isEnabled());
    b.Command6->click();
    QVERIFY(!b.Command3->isEnabled());
    b.Labelm[ConditionTab]->click();
    QVERIFY(b.Command3->isEnabled());
}

void QueryBuilderTest::composingWithoutTableOrFields_data() {
    QTest::addColumn<bool>("table");
    QTest::addColumn<QString>("message");
    QTest::newRow("no table") << false << "请选择表格！";
    QTest::newRow("no fields") << true << "请选择要显示的字段！";
}

// With no table selected, the table message wins even though fields are missing too. Either
// message leaves the statement box holding "kept".
void QueryBuilderTest::composingWithoutTableOrFields() {
    QFETCH(bool, table);
    QFETCH(QString, message);
    QueryFixture f;
    frmfind& b = *f.builder;
    b.List1->item(0)->setSelected(table);
    b.Text2->setPlainText("kept");
    // The command is offered once a select list exists; the box may be emptied by hand later.
    b.Labelm[ConditionTab]->click();
    b.Command6->setEnabled(true);
    b.Command6->click();
    QCOMPARE(f.boxes(), QStringList{message});
    QCOMPARE(text(b.Text2), QString("kept"));
}

// The sub-query builds "field IN (statement)" from the selected field and the statement box. With
// no field or no statement a message is shown instead. With the multiple tick it is appended on
// the same line after the connector. With no connector chosen the clause stays as it was.
void QueryBuilderTest::subQuery_data() {
    QTest::addColumn<bool>("field");
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("connector");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message");
    const QString inner = "SELECT 名称 FROM 中药学各论";
    const QString condition = kName + " IN (" + inner + ")";
    QTest::newRow("no field") << false << inner << "" << false << ""
                              << ""
                              << "请选择字段！";
    QTest::newRow("no inner statement") << true << ""
                                        << "" << false << ""
                                        << ""
                                        << "请先建立子查询！";
    QTest::newRow("alone") << true << inner << "old" << false << "" << condition << "";
    QTest::newRow("appended on the same line") << true << inner << "old" << true << "OR "
                                               << "old OR  " + condition << "";
    QTest::newRow("no connector") << true << inner << "old" << true << ""
                                  << "old"
                                  << "请选择逻辑运算符！";
}

void QueryBuilderTest::subQuery() {
    QFETCH(bool, field);
    QFETCH(QString, inner);
    QFETCH(QString, before);
    QFETCH(bool, multiple);
    QFETCH(QString, connector);
    QFETCH(QString, after);
    QFETCH(QString, message);
    QueryFixture f;
    frmfind& b = *f.builder;
    b.Labelm[ConditionTab]->click();
    b.Text1->setPlainText(before);
    if (field)
        f.clickField(kName);
    if (multiple) {
        b.Check2->click();
        // findText gives −1 for the empty connector, so Combo3 is left with no current item.
        b.Combo3->setCurrentIndex(b.Combo3->findText(connector));
    }
    b.Text2->setPlainText(inner);
    // Forced on because this test composes no statement through the window.
    b.Command3->setEnabled(true);
    b.Command3->click();
    QCOMPARE(f.boxes(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (message.isEmpty())
        QCOMPARE(text(b.Text1), after);
}

// The clear menu lists the eight tabs and a clear-all item, in tab order. Hovering paints the item
// under the pointer in the highlight colour and leaves the rest in the button colour. Clicking an
// item empties that clause and hides the menu, and the clause box changes only when the cleared
// clause belongs to the current tab.
void QueryBuilderTest::clearMenu() {
    QueryFixture f;
    frmfind& b = *f.builder;
    b.show();
    b.Labelm[ConditionTab]->click();
    b.Text1->setPlainText("条件");
    b.Labelm[SortingTab]->click();
    b.Text1->setPlainText("排序");
    b.Command7->click();
    QVERIFY(!b.Picture1->isHidden());
    QStringList captions;
    for (QLabel* item : b.Picture1->Lblmnu)
        captions << item->text();
    QCOMPARE(captions, (QStringList{"显示字段", "条件设置", "分组设置", "筛选设置", "排序设置",
                                    "统计设置", "显示设置", "表间联结", "全部清除"}));
    moveOver(b.Picture1->Lblmnu[2]);
    QCOMPARE(b.Picture1->highlighted(), 2);
    QCOMPARE(b.Picture1->Lblmnu[2]->palette().color(QPalette::Window),
             b.palette().color(QPalette::Highlight));
    QCOMPARE(b.Picture1->Lblmnu[3]->palette().color(QPalette::Window),
             b.palette().color(QPalette::Button));
    // Another clause is emptied; the box keeps the current one.
    QTest::mouseClick(b.Picture1->Lblmnu[ConditionTab], Qt::LeftButton);
    QVERIFY(b.Picture1->isHidden());
    QCOMPARE(b.clauses().clause(ConditionTab), QString());
    QCOMPARE(text(b.Text1), QString("排序"));
    b.Command7->click();
    QTest::mouseClick(b.Picture1->Lblmnu[SortingTab], Qt::LeftButton);
    QCOMPARE(text(b.Text1), QString());
    // Toggling, and moving away, hide it.
    b.Command7->click();
    b.Command7->click();
    QVERIFY(b.Picture1->isHidden());
    b.Command7->click();
    moveOver(b.Text2->viewport());
    QVERIFY(b.Picture1->isHidden());
    b.Command7->click();
    moveOver(b.Text1->viewport());
    QVERIFY(b.Picture1->isHidden());
    b.Command7->click();
    f.report->clearMenuHideRequested();
    QVERIFY(!b.Picture1->isHidden()); // the main window wires the result windows
}

// After opening, Down highlights item 0 and Up from there wraps to the clear-all item. Return acts
// on the highlighted item and hides the menu, while Escape hides it without acting.
void QueryBuilderTest::clearMenuByKeys() {
    QueryFixture f;
    frmfind& b = *f.builder;
    b.show();
    b.Text1->setPlainText("*");
    b.Command7->click();
    QTest::keyClick(b.Picture1, Qt::Key_Down);
    QCOMPARE(b.Picture1->highlighted(), 0);
    QTest::keyClick(b.Picture1, Qt::Key_Up);
    QCOMPARE(b.Picture1->highlighted(), ClearMenu::AllItem);
    QTest::keyClick(b.Picture1, Qt::Key_Return);
    QVERIFY(b.Picture1->isHidden());
    QCOMPARE(text(b.Text1), QString());
    b.Command7->click();
    QTest::keyClick(b.Picture1, Qt::Key_Escape);
    QVERIFY(b.Picture1->isHidden());
}

// Clear-all empties every clause and the clause box but keeps the statement box. It also
// re-enables the fields tab that the stored statistic had disabled.
void QueryBuilderTest::clearAllKeepsTheStatement() {
    QueryFixture f;
    frmfind& b = *f.builder;
    b.Labelm[StatisticsTab]->click();
    b.Text1->setPlainText("Count(中药学各论.名称) AS n");
    b.Labelm[RowLimitTab]->click();
    b.Text1->setPlainText("TOP 1 ");
    b.Text2->setPlainText("SELECT 1");
    QVERIFY(!b.Labelm[FieldsTab]->isEnabled());
    b.Picture1->chosen(ClearMenu::AllItem);
    for (int i = 0; i < QueryClauses::Count; ++i)
        QCOMPARE(b.clauses().clause(i), QString());
    QCOMPARE(text(b.Text1), QString());
    QCOMPARE(text(b.Text2), QString("SELECT 1"));
    QVERIFY(b.Labelm[FieldsTab]->isEnabled());
}

// Command2 empties both the current tab's box and its stored clause. Text in the statement box
// alone enables run. Command4 empties that box, which disables run and sub-query.
void QueryBuilderTest::clearCommands() {
    QueryFixture f;
    frmfind& b = *f.builder;
    b.Text1->setPlainText("*");
    b.Command2->click();
    QCOMPARE(text(b.Text1), QString());
    QCOMPARE(b.clauses().clause(FieldsTab), QString());
    b.Text2->setPlainText("SELECT 1");
    QVERIFY(b.Command5->isEnabled());
    b.Command3->setEnabled(true);
    b.Command4->click();
    QCOMPARE(text(b.Text2), QString());
    QVERIFY(!b.Command5->isEnabled());
    QVERIFY(!b.Command3->isEnabled());
}

// Each control's hint is its tooltip text, written to the hint panel on hover, and a control
// without a tooltip empties the panel.
void QueryBuilderTest::hints_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    QTest::newRow("tab") << "Labelm1"
                         << "根据你的需要设置条件，条件是对数据源的过滤。";
    QTest::newRow("list") << "List2"
                          << "在此选择字段";
    QTest::newRow("command") << "Command5"
                             << "请在显示查询语句并确认无误后再运行你的查询";
    QTest::newRow("word box")
        << "Combo7"
        << "如有多项内容，请用“/”分开，并设置好逻辑关系。按“回车键”开始查找。";
    QTest::newRow("label") << "Label1"
                           << "";
}

void QueryBuilderTest::hints() {
    QFETCH(QString, control);
    QFETCH(QString, hint);
    QueryFixture f;
    f.builder->show();
    auto* w = f.builder->findChild<QWidget*>(control);
    // The panel is preset to "old" so that an untouched panel cannot pass for the expected hint.
    f.host.setStatusText(MainHost::HintPanel, "old");
    moveOver(w);
    QCOMPARE(f.host.statusText(MainHost::HintPanel), hint);
    // Over a list's rows and a box's text too.
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        f.host.setStatusText(MainHost::HintPanel, "old");
        moveOver(list->viewport());
        QCOMPARE(f.host.statusText(MainHost::HintPanel), hint);
    }
    if (auto* combo = qobject_cast<QComboBox*>(w); combo != nullptr && combo->lineEdit()) {
        f.host.setStatusText(MainHost::HintPanel, "old");
        moveOver(combo->lineEdit());
        QCOMPARE(f.host.statusText(MainHost::HintPanel), hint);
    }
    // Moving over the window itself clears the hint panel.
    moveOver(f.builder.get());
    QCOMPARE(f.host.statusText(MainHost::HintPanel), QString());
}

// Activating the window writes its working-set name into the title panel.
void QueryBuilderTest::activationNamesTheWorkingSet() {
    QueryFixture f;
    f.builder->activated();
    QCOMPARE(f.host.statusText(MainHost::TitlePanel), QString("数据查询"));
}

// The statement box is kept at the bottom. After each resize its lower edge sits 30 twips,
// converted to pixels for this window, above the window's lower edge. QTRY_COMPARE waits for the
// layout to settle.
void QueryBuilderTest::statementBoxReachesTheLowerEdge() {
    QueryFixture f;
    frmfind& b = *f.builder;
    b.resize(b.width(), 900);
    b.show();
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    for (int height : {900, 700}) {
        b.resize(b.width(), height);
        // geometry().bottom() is the last pixel row, so adding 1 gives the edge itself; at 900 px
        // the edge must equal 900 minus the converted margin.
        QTRY_COMPARE(b.Text2->geometry().bottom() + 1, height - twipsToPixels(30, &b));
    }
}

// Typing into Combo6's line edit changes nothing, so the prompt stays. Index 0 is the statistic
// here because no grouping was stored.
void QueryBuilderTest::derivedItemsCannotBeTyped() {
    QueryFixture f;
    frmfind& b = *f.builder;
    b.Labelm[StatisticsTab]->click();
    b.Text1->setPlainText("Count(中药学各论.名称) AS n");
    b.Labelm[SortingTab]->click();
    QTest::keyClicks(b.Combo6->lineEdit(), "abc");
    QCOMPARE(b.Combo6->currentText(), QString("选择排序项目"));
    b.Combo6->setCurrentIndex(0);
    QCOMPARE(b.Combo6->currentText(), QString("Count(中药学各论.名称)"));
}

QTEST_MAIN(QueryBuilderTest)
#include "tst_querybuilder.moc"
