// The clause store of the query builder: the add rule of every tab, with each check and its
// message, and the composition of the clauses into one statement.

#include "data/EngineError.h"
#include "data/Recordset.h"
#include "query/QueryClauses.h"

#include <QtTest>

// Tests QueryClauses, which stores one clause string per builder tab and joins them into a
// statement. Each addRules row seeds every clause, calls add for one tab with ClauseInputs and a
// type-lookup callback, and checks three things: that tab's new text, the returned message kind
// and text, and that no other clause changed. Other tests check which field the lookup is asked
// about, and that an exception from the lookup leaves the clause alone. Further tests cover how
// compose() builds the statement and its warnings, how composing with statistics rewrites the
// select list, the derived items, and the splitting of qualified names. The metatype declaration
// lets ClauseInputs be a QTest data column.
Q_DECLARE_METATYPE(ClauseInputs)

namespace {

// kT is the table, and the next three constants are "table.field" names under it. kCount is an
// aggregate over kName, used wherever a derived item for filtering or sorting is needed.
const QString kT = QStringLiteral("中药学各论");
const QString kName = QStringLiteral("中药学各论.名称");
const QString kStrokes = QStringLiteral("中药学各论.笔画");
const QString kSerial = QStringLiteral("中药学各论.编号");
const QString kCount = QStringLiteral("Count(中药学各论.名称)");

// Inputs of the condition tab: the first selected field, an operator and values.
ClauseInputs condition(const QString& field, const QString& op, const QString& value,
                       const QString& end = QString()) {
    // fields and currentField both hold the one field, so the type lookup and the condition text
    // use the same name, and tables holds only kT.
    ClauseInputs in;
    in.tables = {kT};
    in.fields = {field};
    in.currentField = field;
    in.op = op;
    in.value = value;
    in.endValue = end;
    return in;
}

// Takes the inputs by value and returns a copy with multiple set, which makes add append to the
// existing clause instead of replacing it. Condition and filter reject an empty connector, while
// sorting and statistics append with "" as their connector.
ClauseInputs multiple(ClauseInputs in, const QString& connector) {
    in.multiple = true;
    in.connector = connector;
    return in;
}

ClauseInputs fields(const QStringList& selected, const QString& op = QString(),
                    const QString& value = QString()) {
    // currentField is the first selected entry, or an empty string when selected is empty because
    // QStringList::value returns a default past the end. op and value default to empty, which most
    // tabs treat as not set.
    ClauseInputs in;
    in.tables = {kT};
    in.fields = selected;
    in.currentField = selected.value(0);
    in.op = op;
    in.value = value;
    return in;
}

ClauseInputs derived(const QString& item, const QString& op, const QString& value = QString()) {
    // Inputs for a pick from the derived-item list (filter, and sorting of aggregates):
    // derivedVisible is true, fieldListEnabled is false, and fields stays empty.
    ClauseInputs in;
    in.tables = {kT};
    in.derived = item;
    in.derivedVisible = true;
    in.fieldListEnabled = false;
    in.op = op;
    in.value = value;
    return in;
}

// One addRules row holds the tab index, that tab's clause before add, the inputs, and the type the
// lookup callback returns. It also holds the clause expected after add and the expected message
// kind, as an int, with its text.
struct Case {
    const char* name;
    int tab;
    QString before;
    ClauseInputs inputs;
    int type;
    QString after;
    int kind;
    QString message;
};

void addRow(const Case& c) {
    // The values are streamed in the order in which addRules_data declares its columns, so the two
    // lists must change together.
    QTest::newRow(c.name) << c.tab << c.before << c.inputs << c.type << c.after << c.kind
                          << c.message;
}

// Message kinds and field types are kept as ints to match the int columns; addRules casts
// shown.kind to int before comparing.
constexpr int kNone = ClauseMessage::None;
constexpr int kWarning = ClauseMessage::Warning;
constexpr int kPlain = ClauseMessage::Plain;
constexpr int kText = fieldtype::Text;
constexpr int kMemo = fieldtype::LongText;
constexpr int kDate = fieldtype::Date;
constexpr int kNumber = fieldtype::Integer;

} // namespace

class QueryClausesTest : public QObject {
    Q_OBJECT

private slots:
    void addRules_data();
    void addRules();
    void conditionReadsTheTypeOfTheFirstSelectedField();
    void failingTypeLookUpLeavesTheClause();
    void compose_data();
    void compose();
    void compositionWithStatisticsKeepsTheGroupingAsSelectList();
    void derivedItems_data();
    void derivedItems();
    void qualifiedNames_data();
    void qualifiedNames();
};

void QueryClausesTest::addRules_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("before");
    QTest::addColumn<ClauseInputs>("inputs");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");

    // Condition and filter put crlf before the connector when they append. Sorting and statistics
    // use a comma instead, and join uses "  and ". The condition connector "AND " gains one more
    // space, and the filter connector "OR " gains one on each side.
    const QString crlf = "\r\n";
    // cond1 and stats are the clauses later rows start from. stats is exactly what Count on kName
    // produces: the alias is the field part after the table followed by a suffix for each
    // function, so Sum on kStrokes gives "笔画之和".
    const QString cond1 = kName + "='人参'";
    const QString stats = kCount + " AS 名称之计数";
    // Every failing check keeps the prior clause ("old") and returns a Warning, except the two
    // Plain cases and the row limit, which empties its clause. The condition text follows the type
    // the callback returns: numbers stay bare, text and memo are quoted with apostrophes doubled,
    // and dates sit between # signs. A "like" on a date gets no % around the value. A repeated
    // condition without multiple is simply replaced by the same text and gives no message.
    const QList<Case> cases = {
        // The select list.
        {"fields: none selected", FieldsTab, "old", fields({}), kText, "old", kWarning,
         "请先选择好要显示的数据！"},
        {"fields: * with others is * alone", FieldsTab, "", fields({"*", kName, kStrokes}), kText,
         "*", kNone, ""},
        {"fields: joined by commas", FieldsTab, "old", fields({kName, "中药学各论.功效"}), kText,
         kName + ",中药学各论.功效", kNone, ""},

        // The condition: checks.
        {"condition: no value", ConditionTab, "old", condition(kName, "=", ""), kText, "old",
         kWarning, "请先设置好组成条件的各种要素。"},
        {"condition: value prompt", ConditionTab, "old", condition(kName, "=", "输入可能的值"),
         kText, "old", kWarning, "请先设置好组成条件的各种要素。"},
        {"condition: no operator", ConditionTab, "old", condition(kName, "", "人参"), kText, "old",
         kWarning, "请先设置好组成条件的各种要素。"},
        {"condition: operator prompt", ConditionTab, "old", condition(kName, "运算符", "人参"),
         kText, "old", kWarning, "请先设置好组成条件的各种要素。"},
        {"condition: no field", ConditionTab, "old", fields({}, "=", "人参"), kText, "old",
         kWarning, "请先设置好组成条件的各种要素。"},
        {"condition: no table",
         ConditionTab,
         "old",
         [] {
             // The condition starts complete, so the empty table list alone has to trigger the
             // generic condition warning.
             ClauseInputs in = condition(kName, "=", "人参");
             in.tables.clear();
             return in;
         }(),
         kText,
         "old",
         kWarning,
         "请先设置好组成条件的各种要素。"},
        {"condition: multiple without connector", ConditionTab, "old",
         multiple(condition(kName, "=", "人参"), ""), kText, "old", kWarning, "请选择逻辑运算符。"},
        {"condition: between without end", ConditionTab, "old",
         condition(kName, "两者之间", "a", ""), kText, "old", kWarning, "请先设置好终末数据。"},
        {"condition: between with the end prompt", ConditionTab, "old",
         condition(kName, "两者之间", "a", "输入终末值"), kText, "old", kWarning,
         "请先设置好终末数据。"},

        // The condition: the text by field type.
        {"number =", ConditionTab, "", condition(kSerial, "=", "5"), kNumber, kSerial + "=5",
         kNone, ""},
        {"text =", ConditionTab, "", condition(kName, "=", "5"), kText, kName + "='5'", kNone, ""},
        {"memo <>", ConditionTab, "", condition(kName, "<>", "人参"), kMemo, kName + "<>'人参'",
         kNone, ""},
        {"text >", ConditionTab, "", condition(kName, ">", "a"), kText, kName + ">'a'", kNone, ""},
        {"text >=", ConditionTab, "", condition(kName, ">=", "a"), kText, kName + ">='a'", kNone,
         ""},
        {"text <", ConditionTab, "", condition(kName, "<", "a"), kText, kName + "<'a'", kNone, ""},
        {"number <=", ConditionTab, "", condition(kSerial, "<=", "9"), kNumber, kSerial + "<=9",
         kNone, ""},
        {"date =", ConditionTab, "", condition(kName, "=", "2003-5-1"), kDate,
         kName + "=#2003-5-1#", kNone, ""},
        {"like text", ConditionTab, "", condition("中药学各论.性味", "模糊查找", "寒"), kText,
         "中药学各论.性味 like '%%寒%%'", kNone, ""},
        {"like number", ConditionTab, "", condition(kSerial, "模糊查找", "1"), kNumber,
         kSerial + " like '%%1%%'", kNone, ""},
        {"like date has no %", ConditionTab, "", condition(kName, "模糊查找", "2003"), kDate,
         kName + " like '2003'", kNone, ""},
        {"between text", ConditionTab, "", condition(kName, "两者之间", "a", "b"), kText,
         kName + " BETWEEN 'a' AND 'b'", kNone, ""},
        {"between date", ConditionTab, "", condition(kName, "两者之间", "2003-1-1", "2003-12-31"),
         kDate, kName + " BETWEEN #2003-1-1# AND #2003-12-31#", kNone, ""},
        {"between number", ConditionTab, "", condition(kSerial, "两者之间", "2", "4"), kNumber,
         kSerial + " BETWEEN 2 AND 4", kNone, ""},
        {"apostrophes doubled", ConditionTab, "", condition(kName, "=", "it's"), kText,
         kName + "='it''s'", kNone, ""},
        {"apostrophes doubled in a range", ConditionTab, "",
         condition(kName, "两者之间", "a'", "b'"), kText, kName + " BETWEEN 'a''' AND 'b'''", kNone,
         ""},

        // The condition: several.
        {"condition: replaces without multiple", ConditionTab, cond1,
         condition(kName, "=", "党参"), kText, kName + "='党参'", kNone, ""},
        {"condition: multiple appends", ConditionTab, cond1,
         multiple(condition(kStrokes, ">", "5"), "AND "), kText,
         cond1 + crlf + "AND  " + kStrokes + ">'5'", kNone, ""},
        {"condition: multiple into an empty clause", ConditionTab, "",
         multiple(condition(kName, "=", "人参"), "OR "), kText, cond1, kNone, ""},
        {"condition: the same twice", ConditionTab, cond1,
         multiple(condition(kName, "=", "人参"), "AND "), kText, cond1, kWarning,
         "条件巳存在，请重新设置条件！"},
        {"condition: the same twice without multiple", ConditionTab, cond1,
         condition(kName, "=", "人参"), kText, cond1, kNone, ""},

        // Grouping.
        {"grouping: no field", GroupingTab, "old", fields({}), kText, "old", kWarning,
         "请选择分组的字段！"},
        {"grouping: replaces", GroupingTab, kName, fields({"中药学各论.功效分类"}), kText,
         "中药学各论.功效分类", kNone, ""},

        // Filter.
        {"filter: prompt", FilterTab, "old", derived("选择筛选项目", ">", "5"), kText, "old",
         kWarning, "请先设置好筛选的字段、运算符和值！"},
        {"filter: no operator", FilterTab, "old", derived(kCount, "", "5"), kText, "old",
         kWarning, "请先设置好筛选的字段、运算符和值！"},
        {"filter: no value", FilterTab, "old", derived(kCount, ">", ""), kText, "old", kWarning,
         "请先设置好筛选的字段、运算符和值！"},
        {"filter: unquoted", FilterTab, "", derived(kCount, ">", "5"), kText, kCount + ">5", kNone,
         ""},
        {"filter: multiple appends", FilterTab, kCount + ">5",
         multiple(derived(kCount, "<", "9"), "OR "), kText,
         kCount + ">5" + crlf + " OR  " + kCount + "<9", kNone, ""},
        {"filter: the same twice", FilterTab, kCount + ">5",
         multiple(derived(kCount, ">", "5"), "OR "), kText, kCount + ">5", kWarning,
         "筛选条件巳存在，请重新设置筛选条件！"},
        {"filter: multiple without connector", FilterTab, kCount + ">5",
         multiple(derived(kCount, "<", "9"), ""), kText, kCount + ">5", kWarning,
         "请先选择逻辑运算符！"},
        {"filter: replaces without multiple", FilterTab, kCount + ">5", derived(kCount, "<", "9"),
         kText, kCount + "<9", kNone, ""},

        // Sorting.
        {"sorting: no field", SortingTab, "old", fields({}, "升序"), kText, "old", kWarning,
         "请先选择好要排序的字段和排序方法！"},
        {"sorting: no direction", SortingTab, "old", fields({kStrokes}), kText, "old", kWarning,
         "请先选择好要排序的字段和排序方法！"},
        {"sorting: ascending", SortingTab, "", fields({kStrokes}, "升序"), kText,
         kStrokes + " ASC", kNone, ""},
        {"sorting: descending", SortingTab, "", fields({kName}, "降序"), kText, kName + " DESC",
         kNone, ""},
        {"sorting: multiple appends", SortingTab, kStrokes + " ASC",
         multiple(fields({kName}, "降序"), ""), kText, kStrokes + " ASC," + kName + " DESC", kNone,
         ""},
        {"sorting: the same field twice", SortingTab, kStrokes + " ASC",
         multiple(fields({kStrokes}, "降序"), ""), kText, kStrokes + " ASC", kWarning,
         "你当前选择的字段的排序方法巳存在！"},
        {"sorting statistics: prompt", SortingTab, "old", derived("选择排序项目", "升序"), kText,
         "old", kWarning, "请先选择好要排序的字段和排序方法！"},
        {"sorting statistics: an aggregate", SortingTab, "", derived(kCount, "降序"), kText,
         kCount + " DESC", kNone, ""},

        // Statistics.
        {"statistics: no function", StatisticsTab, "old", fields({kName}), kText, "old", kWarning,
         "请先设置好统计的字段、应用的函数！"},
        {"statistics: no field", StatisticsTab, "old", fields({}, "Count"), kText, "old",
         kWarning, "请先设置好统计的字段、应用的函数！"},
        {"statistics: Sum", StatisticsTab, "", fields({kStrokes}, "Sum"), kNumber,
         "Sum(中药学各论.笔画) AS 笔画之和", kNone, ""},
        {"statistics: Avg", StatisticsTab, "", fields({kStrokes}, "Avg"), kNumber,
         "Avg(中药学各论.笔画) AS 笔画之平均值", kNone, ""},
        {"statistics: Max", StatisticsTab, "", fields({kStrokes}, "Max"), kNumber,
         "Max(中药学各论.笔画) AS 笔画之最大值", kNone, ""},
        {"statistics: Min", StatisticsTab, "", fields({kStrokes}, "Min"), kNumber,
         "Min(中药学各论.笔画) AS 笔画之最小值", kNone, ""},
        {"statistics: Count", StatisticsTab, "", fields({kName}, "Count"), kText, stats, kNone,
         ""},
        {"statistics: display name", StatisticsTab, "", fields({kName}, "Count", "药数"), kText,
         kCount + " AS 药数", kNone, ""},
        {"statistics: replaces without multiple", StatisticsTab, stats,
         fields({kSerial}, "Max"), kNumber, "Max(中药学各论.编号) AS 编号之最大值", kNone, ""},
        {"statistics: multiple appends", StatisticsTab, stats,
         multiple(fields({kSerial}, "Max"), ""), kNumber,
         stats + ",Max(中药学各论.编号) AS 编号之最大值", kNone, ""},
        {"statistics: a display name twice, any case", StatisticsTab, kCount + " AS abc",
         multiple(fields({kSerial}, "Max", "ABC"), ""), kNumber, kCount + " AS abc", kWarning,
         "你填入的显示名称“ABC”巳存在，请更换！"},
        {"statistics: a function twice", StatisticsTab, stats,
         multiple(fields({kName}, "Count", "另一名"), ""), kText, stats, kPlain,
         "统计函数巳存在，请重新设置！"},

        // Row limit.
        {"row limit: nothing set empties the clause", RowLimitTab, "TOP 5 ", fields({}), kText,
         "", kWarning, "请先设置好数据！"},
        {"row limit: rows", RowLimitTab, "TOP 5 ", fields({}, "显示的行数", "10"), kText,
         "TOP 10 ", kNone, ""},
        {"row limit: percent", RowLimitTab, "", fields({}, "占总数据的百分比", "10"), kText,
         "TOP 10 PERCENT ", kNone, ""},
        {"row limit: no method", RowLimitTab, "", fields({}, "", "7"), kText, "TOP 7 ", kNone,
         ""},
        {"row limit: no number", RowLimitTab, "", fields({}, "显示的行数", ""), kText, "TOP  ",
         kNone, ""},

        // Join.
        {"join: one table, one field", JoinTab, "old", fields({kName}), kText, "old", kWarning,
         "请先设置好要联结的表和字段！"},
        {"join: two fields", JoinTab, "", fields({kName, "中药学各论.别名"}), kText,
         kName + "=中药学各论.别名", kNone, ""},
        {"join: appends", JoinTab, "a=b", fields({kName, "中药学各论.别名"}), kText,
         "a=b  and  " + kName + "=中药学各论.别名", kNone, ""},
        {"join: two tables, one field", JoinTab, "",
         [] {
             // With two tables one selected field is accepted. The clause becomes that field, an
             // "=" and nothing on the right, whereas one table needs two fields.
             ClauseInputs in = fields({kName});
             in.tables = {kT, "功效"};
             return in;
         }(),
         kText, kName + "=", kNone, ""},
        {"join: two tables, three fields use two", JoinTab, "",
         [] {
             // Three fields over two tables: only the first two enter the text, and the table
             // names are not checked against the fields.
             ClauseInputs in = fields({"a.x", "b.y", "c.z"});
             in.tables = {kT, "功效"};
             return in;
         }(),
         kText, "a.x=b.y", kNone, ""},
        {"join: two tables, four fields", JoinTab, "old",
         [] {
             // Four fields over two tables: the clause stays "old" and add returns a Plain message
             // instead of a Warning.
             ClauseInputs in = fields({"a.x", "b.y", "c.z", "d.w"});
             in.tables = {kT, "功效"};
             return in;
         }(),
         kText, "old", kPlain, "下标越界"},
    };
    for (const Case& c : cases)
        addRow(c);
}

void QueryClausesTest::addRules() {
    QFETCH(int, tab);
    QFETCH(QString, before);
    QFETCH(ClauseInputs, inputs);
    QFETCH(int, type);
    QFETCH(QString, after);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QueryClauses clauses;
    // Every other tab gets a distinct "other N" text so the loop at the end can catch any write
    // outside the tab under test.
    for (int i = 0; i < QueryClauses::Count; ++i)
        clauses.setClause(i, i == tab ? before : QStringLiteral("other %1").arg(i));
    const ClauseMessage shown =
        clauses.add(tab, inputs, [type](const QString&, const QString&) { return type; });
    QCOMPARE(clauses.clause(tab), after);
    QCOMPARE(int(shown.kind), kind);
    QCOMPARE(shown.text, message);
    // No rule touches another clause.
    for (int i = 0; i < QueryClauses::Count; ++i)
        if (i != tab)
            QCOMPARE(clauses.clause(i), QStringLiteral("other %1").arg(i));
}

void QueryClausesTest::conditionReadsTheTypeOfTheFirstSelectedField() {
    QueryClauses clauses;
    ClauseInputs in = condition(kSerial, "=", "3");
    // Appending kName gives two selected fields while currentField stays kSerial. The lookup must
    // run once, with the table and field split from kSerial, and Integer leaves the value bare
    // ("=3").
    in.fields << kName;
    QStringList asked;
    clauses.add(ConditionTab, in, [&asked](const QString& table, const QString& field) {
        asked << table + "|" + field;
        return fieldtype::Integer;
    });
    QCOMPARE(asked, QStringList{"中药学各论|编号"});
    QCOMPARE(clauses.clause(ConditionTab), kSerial + "=3");
}

void QueryClausesTest::failingTypeLookUpLeavesTheClause() {
    QueryClauses clauses;
    clauses.setClause(ConditionTab, "old");
    // The lookup throws EngineError instead of returning a type. add must let the exception out of
    // the call, and the condition clause must still read "old" afterwards.
    const auto fails = [](const QString&, const QString&) -> int {
        throw EngineError(3265, "在对应所需名称或序数的集合中，未找到项目。");
    };
    QVERIFY_THROWS_EXCEPTION(
        EngineError, clauses.add(ConditionTab, condition("中药学各论.无此", "=", "1"), fails));
    QCOMPARE(clauses.clause(ConditionTab), QString("old"));
}

void QueryClausesTest::compose_data() {
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");

    // Clauses 0 to 7: fields, condition, grouping, filter, sorting, statistics, limit, join.
    const auto parts = [](QString f, QString c, QString g, QString h, QString o, QString s,
                          QString t, QString j) { return QStringList{f, c, g, h, o, s, t, j}; };
    const QStringList one{kT};
    const QString stats = kCount + " AS 名称之计数";
    // The checks come first: a missing table warns even when fields are set, and an empty select
    // list with no statistics warns. Both leave the statement empty.
    QTest::newRow("no table") << parts(kName, "", "", "", "", "", "", "") << QStringList{}
                              << QString() << "请选择表格！";
    QTest::newRow("no fields, no statistics")
        << parts("", "x", "", "", "", "", "", "") << one << QString() << "请选择要显示的字段！";
    // Layout: "SELECT" and two spaces, then the row limit text (with its own trailing space)
    // before the select list, then FROM with the tables joined by commas. WHERE comes next, then
    // "GROUP BY" with HAVING on the same line, then "ORDER BY", each line separated by CRLF.
    QTest::newRow("fields only") << parts(kName, "", "", "", "", "", "", "") << one
                                 << "SELECT  " + kName + "\r\nFROM 中药学各论"
                                 << "";
    QTest::newRow("the example")
        << parts(kName, "中药学各论.性味 like '%%寒%%'", "", "", kStrokes + " ASC", "", "TOP 20 ",
                 "")
        << one
        << "SELECT  TOP 20 中药学各论.名称\r\nFROM 中药学各论\r\nWHERE 中药学各论.性味 like "
           "'%%寒%%'\r\nORDER BY  中药学各论.笔画 ASC"
        << "";
    QTest::newRow("percent") << parts("*", "", "", "", "", "", "TOP 10 PERCENT ", "") << one
                             << "SELECT  TOP 10 PERCENT *\r\nFROM 中药学各论"
                             << "";
    // With statistics but no grouping, the statistics replace the fields clause in the select list
    // entirely.
    QTest::newRow("statistics without grouping")
        << parts(kName, "", "", "", "", stats, "", "") << one
        << "SELECT  " + stats + "\r\nFROM 中药学各论"
        << "";
    // With grouping and statistics, the select list is the grouping, a comma, then the statistics,
    // and the filter follows GROUP BY as HAVING.
    QTest::newRow("grouped statistics with a filter")
        << parts(kName, "", "中药学各论.功效分类", kCount + ">1", "", stats, "", "") << one
        << "SELECT  中药学各论.功效分类," + stats +
               "\r\nFROM 中药学各论\r\nGROUP BY  中药学各论.功效分类 HAVING " + kCount + ">1"
        << "";
    // Without statistics, the grouping and filter clauses are left out: no GROUP BY or HAVING is
    // written.
    QTest::newRow("grouping and filter without statistics")
        << parts(kName, "", "中药学各论.功效分类", kCount + ">1", "", "", "", "") << one
        << "SELECT  " + kName + "\r\nFROM 中药学各论"
        << "";
    // The condition and the join share one WHERE line, joined by "  AND  ". The join alone fills
    // WHERE by itself.
    QTest::newRow("condition and join on one line")
        << parts(kName, kName + "='人参'", "", "", "", "", "", "a.x=b.y") << QStringList{"a", "b"}
        << "SELECT  " + kName + "\r\nFROM a,b\r\nWHERE " + kName + "='人参'  AND  a.x=b.y"
        << "";
    QTest::newRow("join alone") << parts(kName, "", "", "", "", "", "", "a.x=b.y")
                                << QStringList{"a", "b"}
                                << "SELECT  " + kName + "\r\nFROM a,b\r\nWHERE a.x=b.y"
                                << "";
    // An empty fields clause is accepted here because statistics is set, and ORDER BY gets its own
    // line after GROUP BY.
    QTest::newRow("sorted statistics")
        << parts("", "", "中药学各论.功效分类", "", kCount + " DESC", stats, "", "") << one
        << "SELECT  中药学各论.功效分类," + stats +
               "\r\nFROM 中药学各论\r\nGROUP BY  中药学各论.功效分类\r\nORDER BY  " + kCount +
               " DESC"
        << "";
}

void QueryClausesTest::compose() {
    QFETCH(QStringList, parts);
    QFETCH(QStringList, tables);
    QFETCH(QString, statement);
    QFETCH(QString, message);
    QueryClauses clauses;
    for (int i = 0; i < parts.size(); ++i)
        clauses.setClause(i, parts.at(i));
    const QueryClauses::Composed composed = clauses.compose(tables);
    QCOMPARE(composed.statement, statement);
    QCOMPARE(composed.message.text, message);
    // The expected kind is derived from the expected text: None when it is empty, Warning
    // otherwise, so compose never returns Plain in these rows.
    QCOMPARE(composed.message.kind,
             message.isEmpty() ? ClauseMessage::None : ClauseMessage::Warning);
}

// compose() also writes back the fields clause when statistics is set: it becomes empty without
// grouping and the grouping text with it. Once statistics is cleared, a restored fields clause
// survives compose unchanged.
void QueryClausesTest::compositionWithStatisticsKeepsTheGroupingAsSelectList() {
    QueryClauses clauses;
    clauses.setClause(FieldsTab, kName);
    clauses.setClause(StatisticsTab, kCount + " AS n");
    clauses.compose({kT});
    QCOMPARE(clauses.clause(FieldsTab), QString());
    clauses.setClause(GroupingTab, "中药学各论.功效分类");
    clauses.compose({kT});
    QCOMPARE(clauses.clause(FieldsTab), QString("中药学各论.功效分类"));
    // Without statistics the select list stays as it is.
    clauses.setClause(StatisticsTab, "");
    clauses.setClause(FieldsTab, kName);
    clauses.compose({kT});
    QCOMPARE(clauses.clause(FieldsTab), kName);
}

void QueryClausesTest::derivedItems_data() {
    QTest::addColumn<QString>("grouping");
    QTest::addColumn<QString>("statistics");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("nothing") << ""
                             << "" << QStringList{};
    // derivedItems lists the grouping first, then each comma-separated aggregate from statistics
    // with its alias cut off. The lower-case "as" is removed the same way as "AS".
    QTest::newRow("grouping and two aggregates")
        << "中药学各论.功效分类" << kCount + " AS 名称之计数,Max(中药学各论.编号) as 最大"
        << QStringList{"中药学各论.功效分类", kCount, "Max(中药学各论.编号)"};
    QTest::newRow("aggregates only")
        << ""
        << "Avg(中药学各论.笔画) AS 笔画之平均值" << QStringList{"Avg(中药学各论.笔画)"};
}

void QueryClausesTest::derivedItems() {
    QFETCH(QString, grouping);
    QFETCH(QString, statistics);
    QFETCH(QStringList, items);
    QueryClauses clauses;
    clauses.setClause(GroupingTab, grouping);
    clauses.setClause(StatisticsTab, statistics);
    QCOMPARE(clauses.derivedItems(), items);
}

void QueryClausesTest::qualifiedNames_data() {
    QTest::addColumn<QString>("qualified");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << kName << kT << "名称";
    // The split is at the first dot: the table is before it and the field is everything after it,
    // including any further dots.
    QTest::newRow("a dot in the field") << "t.a.b"
                                        << "t"
                                        << "a.b";
}

void QueryClausesTest::qualifiedNames() {
    QFETCH(QString, qualified);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QCOMPARE(QueryClauses::tableOf(qualified), table);
    QCOMPARE(QueryClauses::fieldOf(qualified), field);
}

// Uses a QCoreApplication, since no widgets are created in these tests.
QTEST_GUILESS_MAIN(QueryClausesTest)
#include "tst_queryclauses.moc"
