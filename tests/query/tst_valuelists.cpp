// The value lists of the condition tab and the word lists of the keyword search, read from a
// real keyed file.

#include "QueryFixture.h"

#include "data/ConnectionStrings.h"
#include "query/KeywordPanel.h"

#include <QCheckBox>
#include <QtTest>

namespace {

// Collects the item texts in order, so every compare checks the order as well as the contents.
QStringList items(const QComboBox* box) {
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// A builder whose vocabulary tables hold a few entries, on the condition tab.
struct Lists : QueryFixture {
    // Seeds three vocabulary tables before the builder is made; the 功效 list holds both a null
    // string and an empty one, so the tests can tell how each kind of entry is treated.
    Lists()
        : QueryFixture(ReferenceFixture::defaultDrugs(), [](Database& db) {
              fillVocabulary(db, "功效", {"补气", "安神", QString(), ""});
              fillVocabulary(db, "主治", {"咳嗽", "失眠"});
              fillVocabulary(db, "药理作用", {"抗菌"});
          }) {
        // Every test starts on the condition tab.
        builder->Labelm[ConditionTab]->click();
    }
    // setChecked does not emit clicked, so the signal is emitted by hand to run the builder's
    // handler as a user's click would.
    void showValues(bool ticked) const {
        builder->Check1->setChecked(ticked);
        emit builder->Check1->clicked(ticked);
    }
};

const QString kNames = QStringLiteral("中药学各论.名称");

} // namespace

class ValueListsTest : public QObject {
    Q_OBJECT

private slots:
    void keywordListsComeFromTheirTables();
    void valueListHoldsDistinctValuesSmallestFirst_data();
    void valueListHoldsDistinctValuesSmallestFirst();
    void vocabularyFieldsListTheirTable();
    void memoFieldsHaveNoList();
    void aFieldWithoutValuesGivesAnEmptyList();
    void rangeChosenBeforeTheListFillsBothBoxes();
    void rangeCopiesTheList_data();
    void rangeCopiesTheList();
    void otherOperatorsHideTheEndBox();
    void clearingShowValuesEmptiesBothBoxes();
    void eachFieldClickStartsAFreshList();
    void aFailingLoadShowsTheEngineText();
    void aListedValueMakesACondition();
};

void ValueListsTest::keywordListsComeFromTheirTables() {
    Lists f;
    const KeywordPanel& quick = *f.builder->quick;
    // From the last row to the first; a null entry is left out, an empty one kept.
    QCOMPARE(items(quick.Combo7), (QStringList{"", "安神", "补气"}));
    QCOMPARE(items(quick.Combo8), (QStringList{"失眠", "咳嗽"}));
    QCOMPARE(items(quick.Combo11), QStringList{"抗菌"});
    // These two lists are fixed and come from no table; only Combo7, Combo8 and Combo11 come from
    // the seeded tables.
    QCOMPARE(items(quick.Combo9),
             (QStringList{"酸",   "苦",   "甘",   "辛",   "咸",   "涩",   "淡",
                          "平",   "麻",   "寒",   "凉",   "温",   "热",   "微寒",
                          "大寒", "微温", "大热", "无毒", "有毒", "小毒", "大毒"}));
    QCOMPARE(items(quick.Combo10), (QStringList{"心", "肝", "脾", "肺", "肾", "心包", "胃", "胆",
                                                "小肠", "大肠", "膀胱", "三焦"}));
    QCOMPARE(items(quick.Combo12), (QStringList{" AND ", " OR ", " NOT "}));
    // The three tables fill the bar once, each its third.
    const QList<int> bar = f.host.progressValues;
    // Each of the three tables advances the bar by a third: 100/3 rounds to 33 and 200/3 to 67,
    // and the last table reaches 100.
    QVERIFY(bar.contains(33) && bar.contains(67) && bar.contains(100));
    // The bar may be reset before filling starts, so only the values after the first have to rise.
    QVERIFY(std::is_sorted(bar.begin() + 1, bar.end()));
}

void ValueListsTest::valueListHoldsDistinctValuesSmallestFirst_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("values");
    // The query orders by DESC, yet the list must hold the smallest value first, so the fill
    // reverses the rows as it reads them.
    QTest::newRow("names in pinyin order")
        << kNames << QStringList{"大黄", "当归", "党参", "桂枝", "麻黄", "人参"};
    QTest::newRow("classes once each")
        << "中药学各论.功效分类" << QStringList{"补虚药", "解表药", "泻下药"};
}

void ValueListsTest::valueListHoldsDistinctValuesSmallestFirst() {
    QFETCH(QString, field);
    QFETCH(QStringList, values);
    Lists f;
    frmfind& b = *f.builder;
    f.showValues(true);
    // Clears the counter so that only the showing caused by this one field click is counted; it
    // must come to exactly 1.
    f.host.progressShown = 0;
    f.clickField(field);
    QCOMPARE(items(b.Combo2), values);
    QCOMPARE(b.Combo2->currentText(), QString());
    QCOMPARE(b.Combo2->toolTip(), QString("请输入初始值"));
    QCOMPARE(b.Combo4->toolTip(), QString("请输入终末值"));
    QCOMPARE(b.Combo4->currentText(), QString("输入终末值"));
    // The end box stays empty because the operator is not a range.
    QCOMPARE(items(b.Combo4), QStringList{}); // hidden: no range
    const QString column = QueryClauses::fieldOf(field);
    // The exact text, trailing space included, that the value query sets as the record source.
    QCOMPARE(f.host.adodc1.RecordSource(), "select " + column + " from 中药学各论 group by " +
                                               column + " order by " + column + " DESC ");
    QCOMPARE(f.host.progressShown, 1);
    // After loading, the progress bar is hidden, the status panel is cleared and no override
    // cursor is left set.
    QVERIFY(!f.host.progressVisible);
    QCOMPARE(f.host.statusText(MainHost::StatePanel), QString());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void ValueListsTest::vocabularyFieldsListTheirTable() {
    Lists f;
    f.showValues(true);
    f.clickField("中药学各论.功效");
    // A vocabulary field reads its own table, and the record source is just the table name; unlike
    // Combo7, this list leaves out the empty entry as well as the null one.
    QCOMPARE(items(f.builder->Combo2), (QStringList{"安神", "补气"}));
    QCOMPARE(f.host.adodc1.RecordSource(), QString("功效"));
    QCOMPARE(f.builder->Combo2->currentText(), QString());
}

void ValueListsTest::memoFieldsHaveNoList() {
    Lists f;
    f.showValues(true);
    // A memo field gets no list and takes the free-entry tooltips instead.
    f.clickField("中药学各论.备注");
    QCOMPARE(items(f.builder->Combo2), QStringList{});
    QCOMPARE(f.builder->Combo2->toolTip(), QString("输入可能的值"));
    QCOMPARE(f.builder->Combo4->toolTip(), QString("在此输入终末值"));
    QVERIFY(f.boxes().isEmpty());
}

void ValueListsTest::aFieldWithoutValuesGivesAnEmptyList() {
    Lists f;
    f.showValues(true);
    f.clickField("中药学各论.英文名");
    QCOMPARE(items(f.builder->Combo2), QStringList{});
    QCOMPARE(f.builder->Combo4->currentText(), QString("输入终末值"));
}

void ValueListsTest::rangeChosenBeforeTheListFillsBothBoxes() {
    Lists f;
    frmfind& b = *f.builder;
    // Choosing the range first shows the end box while it is still empty; showing values
    // afterwards must fill both boxes.
    QueryFixture::choose(b.Combo1, "两者之间");
    QVERIFY(!b.Combo4->isHidden());
    QCOMPARE(items(b.Combo4), QStringList{});
    f.clickField("中药学各论.功效分类");
    f.showValues(true);
    QCOMPARE(items(b.Combo2), (QStringList{"补虚药", "解表药", "泻下药"}));
    QCOMPARE(items(b.Combo4), (QStringList{"补虚药", "解表药", "泻下药"}));
    QCOMPARE(b.Combo4->currentText(), QString("输入终末值"));
    // A vocabulary field copies its list too.
    f.clickField("中药学各论.功效分类");
    f.clickField("中药学各论.主治");
    QCOMPARE(items(b.Combo4), (QStringList{"失眠", "咳嗽"}));
    QCOMPARE(b.Combo4->currentText(), QString("输入终末值"));
}

void ValueListsTest::rangeCopiesTheList_data() {
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("endText");
    QTest::newRow("with a list") << true << "终末值";
    QTest::newRow("without a list") << false << "";
}

void ValueListsTest::rangeCopiesTheList() {
    QFETCH(bool, listed);
    QFETCH(QString, endText);
    Lists f;
    frmfind& b = *f.builder;
    if (listed)
        f.showValues(true);
    f.clickField(kNames);
    QueryFixture::choose(b.Combo1, "两者之间");
    QVERIFY(!b.Combo4->isHidden());
    QCOMPARE(items(b.Combo4), items(b.Combo2));
    // The end box has items only in the row where the value list is shown.
    QCOMPARE(b.Combo4->count() > 0, listed);
    QCOMPARE(b.Combo4->currentText(), endText);
    QCOMPARE(b.Combo2->toolTip(), QString("请输入初始值"));
    QCOMPARE(b.Combo4->toolTip(), QString("请输入终末值"));
}

void ValueListsTest::otherOperatorsHideTheEndBox() {
    Lists f;
    frmfind& b = *f.builder;
    QueryFixture::choose(b.Combo1, "两者之间");
    // Choosing a non-range operator after a range hides the end box again and restores the
    // single-value tooltip.
    QueryFixture::choose(b.Combo1, "=");
    QVERIFY(b.Combo4->isHidden());
    QCOMPARE(b.Combo2->toolTip(), QString("输入可能的值"));
}

void ValueListsTest::clearingShowValuesEmptiesBothBoxes() {
    Lists f;
    frmfind& b = *f.builder;
    QueryFixture::choose(b.Combo1, "两者之间");
    f.showValues(true);
    f.clickField(kNames);
    QVERIFY(b.Combo2->count() > 0 && b.Combo4->count() > 0);
    // Unticking empties both boxes at once and puts back the end box's prompt text.
    f.showValues(false);
    QCOMPARE(b.Combo2->count(), 0);
    QCOMPARE(b.Combo4->count(), 0);
    QCOMPARE(b.Combo2->currentText(), QString());
    QCOMPARE(b.Combo4->currentText(), QString("输入终末值"));
    QVERIFY(!f.host.progressVisible);
}

void ValueListsTest::eachFieldClickStartsAFreshList() {
    Lists f;
    frmfind& b = *f.builder;
    f.clickField(kNames);
    // This stray item has to be gone after the next field click, even with values not shown.
    b.Combo2->addItem("旧");
    f.clickField("中药学各论.功效分类");
    QCOMPARE(b.Combo2->count(), 0);
    f.showValues(true);
    f.clickField(kNames);
    QCOMPARE(items(b.Combo2).size(), 6);
    // Unticked, a click lists nothing.
    f.showValues(false);
    f.clickField("中药学各论.功效分类");
    QCOMPARE(b.Combo2->count(), 0);
}

void ValueListsTest::aFailingLoadShowsTheEngineText() {
    Lists f;
    f.clickField(kNames);
    // Points the connection at a directory that does not exist, so the next load fails and must
    // raise exactly one message, with no icon.
    f.host.adodc1.SetConnectionString(
        connection::referenceConnectionString(f.fixture.directory() + "/无此目录"));
    f.showValues(true);
    QCOMPARE(f.host.prompts.messages.size(), 1);
    QCOMPARE(f.host.prompts.messages.first().icon, MessageBoxSpec::NoIcon);
    QVERIFY(!f.boxes().first().isEmpty());
    QVERIFY(!f.host.progressVisible);
    QCOMPARE(f.host.statusText(MainHost::StatePanel), QString());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void ValueListsTest::aListedValueMakesACondition() {
    Lists f;
    frmfind& b = *f.builder;
    f.showValues(true);
    f.clickField(kNames);
    QueryFixture::choose(b.Combo1, "两者之间");
    // Values are picked by their text from the loaded lists; Command1 then builds a BETWEEN clause
    // with both values quoted.
    b.Combo2->setCurrentIndex(b.Combo2->findText("当归"));
    b.Combo4->setCurrentIndex(b.Combo4->findText("桂枝"));
    b.Command1->click();
    QCOMPARE(b.clauses().clause(ConditionTab),
             QString("中药学各论.名称 BETWEEN '当归' AND '桂枝'"));
}

// Needs a full application, because the builder's widgets are created.
QTEST_MAIN(ValueListsTest)
#include "tst_valuelists.moc"
