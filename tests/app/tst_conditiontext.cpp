// The condition search bar's texts without a window: one condition by field kind and operator,
// the checks before it is built, collecting several, and the search on a data control with its
// way back.

#include "app/ConditionSearch.h"
#include "app/ConditionText.h"
#include "data/DataControl.h"
#include "data/DataRelease.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "support/ReferenceFixture.h"

#include <QtTest>

#include <optional>

using condition::FieldKind;

class ConditionTextTest : public QObject {
    Q_OBJECT

private slots:
    void kindsOfFields_data();
    void kindsOfFields();
    void conditionTexts_data();
    void conditionTexts();
    void valuesOfTheWrongKind_data();
    void valuesOfTheWrongKind();
    void settingsChecks_data();
    void settingsChecks();
    void collecting_data();
    void collecting();
    void searchAndWayBack();
    void failedSearchPutsTheControlBack();
};

// Rows map raw field type codes to a FieldKind. Codes 202 and 203 both give Text. The last row
// pins the fallback: a code not matched as text or date, here 205, becomes Number, so its values
// are written unquoted, as conditionTexts shows.
void ConditionTextTest::kindsOfFields_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("kind");
    QTest::newRow("text") << 202 << int(FieldKind::Text);
    QTest::newRow("long text") << 203 << int(FieldKind::Text);
    QTest::newRow("date") << 133 << int(FieldKind::Date);
    QTest::newRow("integer") << 3 << int(FieldKind::Number);
    QTest::newRow("double") << 5 << int(FieldKind::Number);
    QTest::newRow("anything else") << 205 << int(FieldKind::Number);
}

// The columns hold plain ints and are cast back here, so FieldKind needs no registration as a test
// data type.
void ConditionTextTest::kindsOfFields() {
    QFETCH(int, type);
    QFETCH(int, kind);
    QCOMPARE(int(condition::kindOf(type)), kind);
}

// Each row gives the expected condition text for a kind and operator. Text values go in single
// quotes with apostrophes doubled, dates go between # marks, and numbers go in bare. The
// comparison operators sit directly against the field, while the fuzzy and range operators add
// spaces and keywords around it.
void ConditionTextTest::conditionTexts_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("text");
    const int text = int(FieldKind::Text);
    const int date = int(FieldKind::Date);
    const int number = int(FieldKind::Number);
    // Fuzzy match on text wraps the escaped value as '%%value%%'. The fuzzy apostrophe row below
    // shows a''b inside the wildcards.
    QTest::newRow("text, fuzzy") << text << "功效"
                                 << "模糊查找"
                                 << "补血"
                                 << ""
                                 << "功效 like '%%补血%%'";
    QTest::newRow("text, =") << text << "名称"
                             << "="
                             << "当归"
                             << ""
                             << "名称='当归'";
    QTest::newRow("text, <>") << text << "名称"
                              << "<>"
                              << "当归"
                              << ""
                              << "名称<>'当归'";
    QTest::newRow("text, >=") << text << "拼音"
                              << ">="
                              << "D"
                              << ""
                              << "拼音>='D'";
    QTest::newRow("text, range") << text << "拼音"
                                 << "两者之间"
                                 << "A"
                                 << "D"
                                 << "拼音 BETWEEN 'A' AND 'D'";
    QTest::newRow("text, apostrophe") << text << "名称"
                                      << "="
                                      << "当'归"
                                      << ""
                                      << "名称='当''归'";
    QTest::newRow("text, fuzzy apostrophe") << text << "功效"
                                            << "模糊查找"
                                            << "a'b"
                                            << ""
                                            << "功效 like '%%a''b%%'";
    // A fuzzy date keeps the value as typed inside single quotes, so the caller supplies its own
    // wildcard, as in 2020%. Text and numbers get the wildcards added for them.
    QTest::newRow("date, fuzzy") << date << "日期"
                                 << "模糊查找"
                                 << "2020%"
                                 << ""
                                 << "日期 like '2020%'";
    // Date values are not reformatted. Both 2020-1-1 and 12/31/2020 pass through between # marks,
    // so the expected text follows the typed form.
    QTest::newRow("date, =") << date << "日期"
                             << "="
                             << "2020-1-1"
                             << ""
                             << "日期=#2020-1-1#";
    QTest::newRow("date, <") << date << "日期"
                             << "<"
                             << "12/31/2020"
                             << ""
                             << "日期<#12/31/2020#";
    QTest::newRow("date, range") << date << "日期"
                                 << "两者之间"
                                 << "1/1/2020"
                                 << "2020-12-31"
                                 << "日期 BETWEEN #1/1/2020# AND #2020-12-31#";
    // On a number, fuzzy falls back to the quoted like pattern used for text. The comparison
    // operators leave the number bare.
    QTest::newRow("number, fuzzy") << number << "编号"
                                   << "模糊查找"
                                   << "12"
                                   << ""
                                   << "编号 like '%%12%%'";
    QTest::newRow("number, >=") << number << "编号"
                                << ">="
                                << "12"
                                << ""
                                << "编号>=12";
    // Negative, decimal and exponent forms (-1.5, 1e3) are accepted as numbers and copied
    // verbatim, not normalised.
    QTest::newRow("number, <>") << number << "编号"
                                << "<>"
                                << "-1.5"
                                << ""
                                << "编号<>-1.5";
    QTest::newRow("number, <=") << number << "编号"
                                << "<="
                                << "1e3"
                                << ""
                                << "编号<=1e3";
    // In a range, value is the lower bound and end is the upper. Only the range rows fill end.
    QTest::newRow("number, range") << number << "编号"
                                   << "两者之间"
                                   << "1"
                                   << "9"
                                   << "编号 BETWEEN 1 AND 9";
}

void ConditionTextTest::conditionTexts() {
    QFETCH(int, kind);
    QFETCH(QString, field);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, end);
    QFETCH(QString, text);
    QCOMPARE(condition::text(FieldKind(kind), field, op, value, end), text);
}

// Values that don't fit the field kind must throw instead of producing text. This keeps input such
// as 1 or 1=1, or a stray #, out of the built condition.
void ConditionTextTest::valuesOfTheWrongKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("end");
    const int date = int(FieldKind::Date);
    const int number = int(FieldKind::Number);
    QTest::newRow("a word for a number") << number << ">="
                                         << "abc"
                                         << "";
    QTest::newRow("a statement for a number") << number << "="
                                              << "1 or 1=1"
                                              << "";
    // A comma decimal separator is rejected here, while -1.5 in conditionTexts is accepted.
    QTest::newRow("a comma in a number") << number << "="
                                         << "1,5"
                                         << "";
    // Both bounds of a range are checked. A valid start with a non-numeric end still fails.
    QTest::newRow("range ending in a word") << number << "两者之间"
                                            << "1"
                                            << "九";
    // Dates are checked as real calendar dates, so month 13 fails even though the shape of the
    // value matches.
    QTest::newRow("no such month") << date << "="
                                   << "2020-13-01"
                                   << "";
    QTest::newRow("a date and a statement") << date << ">"
                                            << "2020-1-1# or #2020-1-1"
                                            << "";
    // The start of a date range is checked as well. A word as the start fails even though the end
    // is a valid date.
    QTest::newRow("a word for a date") << date << "两者之间"
                                       << "昨天"
                                       << "2020-1-1";
}

// A successful build fails the row and prints the built text. Every row expects the same
// EngineError number 3464 and the same fixed description.
void ConditionTextTest::valuesOfTheWrongKind() {
    QFETCH(int, kind);
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, end);
    try {
        const QString built = condition::text(FieldKind(kind), "字段", op, value, end);
        QFAIL(qPrintable("built " + built));
    } catch (const EngineError& e) {
        QCOMPARE(e.number(), 3464);
        QCOMPARE(e.description(), QString("标准表达式中数据类型不匹配。"));
    }
}

// Each row lists the six control texts in the order of the trailing comment, plus the multiple
// flag. problem must be empty when a condition can be built, and otherwise the exact message shown
// to the user.
void ConditionTextTest::settingsChecks_data() {
    QTest::addColumn<QStringList>("controls"); // table, field, operator, value, end, connective
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("problem");
    const QString parts = "请先设置好组成条件的各种要素。";
    QTest::newRow("complete") << QStringList{"中药学各论", "功效", "=", "补血", "", ""} << false
                              << "";
    QTest::newRow("no field") << QStringList{"中药学各论", "", "=", "补血", "", ""} << false
                              << parts;
    QTest::newRow("no value") << QStringList{"中药学各论", "功效", "=", "", "", ""} << false
                              << parts;
    // The prompt text left in the value box counts as no value, the same as an empty box.
    QTest::newRow("value still the prompt")
        << QStringList{"中药学各论", "功效", "=", "输入可能的值", "", ""} << false << parts;
    // With multiple on, an empty connective is reported even though every other part is filled.
    QTest::newRow("several without connective")
        << QStringList{"中药学各论", "功效", "=", "补血", "", ""} << true << "请选择逻辑运算符。";
    // A range with an empty end is reported even with multiple set and a connective given.
    QTest::newRow("range without end")
        << QStringList{"中药学各论", "编号", "两者之间", "1", "", "AND "} << true
        << "请先设置好终末数据。";
    // The end box's own prompt text counts as an empty end. It gets the end message, not the
    // general one.
    QTest::newRow("range end still the prompt")
        << QStringList{"中药学各论", "编号", "两者之间", "1", "输入终末值", ""} << false
        << "请先设置好终末数据。";
    QTest::newRow("complete range")
        << QStringList{"中药学各论", "编号", "两者之间", "1", "9", ""} << false << "";
}

// Settings is built in the order table, field, operator, value, end, multiple, connective.
// multiple sits between end and the connective, which differs from the order of the controls list.
void ConditionTextTest::settingsChecks() {
    QFETCH(QStringList, controls);
    QFETCH(bool, multiple);
    QFETCH(QString, problem);
    const condition::Settings settings{controls[0], controls[1], controls[2], controls[3],
                                       controls[4], multiple,    controls[5]};
    QCOMPARE(condition::problem(settings), problem);
}

// Conditions are fed one by one into a Collected. Only the final joined text and the outcome of
// the last add are checked.
void ConditionTextTest::collecting_data() {
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QString>("connective");
    QTest::addColumn<QString>("collected");
    QTest::addColumn<int>("lastOutcome");
    using Outcome = condition::Collected::Outcome;
    // With multiple off, each add replaces the text, so only the last condition survives and the
    // outcome is Set.
    QTest::newRow("one at a time replaces") << QStringList{"编号>=1", "编号<=9"} << false << "AND "
                                            << "编号<=9" << int(Outcome::Set);
    // Joining puts CRLF, a space and the connective between conditions. The connective already
    // ends in a space, so "编号>=1" plus "AND " plus "编号<=9" gives two spaces before 编号<=9.
    QTest::newRow("AND") << QStringList{"编号>=1", "编号<=9"} << true << "AND "
                         << "编号>=1\r\n AND  编号<=9" << int(Outcome::Joined);
    QTest::newRow("OR") << QStringList{"编号>=1", "编号<=9"} << true << "OR "
                        << "编号>=1\r\n OR  编号<=9" << int(Outcome::Joined);
    QTest::newRow("NOT") << QStringList{"编号>=1", "编号<=9"} << true << "NOT "
                         << "编号>=1\r\n NOT  编号<=9" << int(Outcome::Joined);
    // Adding a condition already in the text leaves the text unchanged and reports AlreadyThere
    // instead of joining a duplicate.
    QTest::newRow("already there") << QStringList{"编号>=1", "编号<=9", "编号<=9"} << true << "AND "
                                   << "编号>=1\r\n AND  编号<=9" << int(Outcome::AlreadyThere);
}

// Starts from an empty Collected. It checks that statement() puts the select on 中药学各论 in front of
// the collected text, and that clear() empties it again.
void ConditionTextTest::collecting() {
    QFETCH(QStringList, conditions);
    QFETCH(bool, multiple);
    QFETCH(QString, connective);
    QFETCH(QString, collected);
    QFETCH(int, lastOutcome);
    condition::Collected ttj;
    QVERIFY(ttj.isEmpty());
    // Value-initialised, so outcome holds a defined value before the loop assigns it.
    condition::Collected::Outcome outcome{};
    for (const QString& c : conditions)
        outcome = ttj.add(c, multiple, connective);
    QCOMPARE(ttj.text(), collected);
    QCOMPARE(int(outcome), lastOutcome);
    QCOMPARE(condition::statement(ttj.text()), "select * from 中药学各论 where " + collected);
    ttj.clear();
    QVERIFY(ttj.isEmpty());
}

// The control starts on the table at absolute position 3, whose name field reads 大黄. After a fuzzy
// search, restore() must bring back both the table source and that row.
void ConditionTextTest::searchAndWayBack() {
    ReferenceFixture files;
    DataControl control;
    control.SetConnectionString(files.connectionString());
    control.SetRecordSource("中药学各论");
    control.Refresh();
    control.Recordset()->SetAbsolutePosition(3);
    ReleasedControl saved;
    // run records the control's former record source and database into saved, as checked below,
    // and switches the control to SQL text.
    ConditionSearch search(control, saved);
    QList<int> progress;
    // The callback receives percentages. Only the last one, 100, is checked.
    const QStringList names = search.run("select * from 中药学各论 where 功效 like '%%补%%'",
                                         [&progress](int percent) { progress << percent; });
    // From the last row found to the first.
    QCOMPARE(names, (QStringList{"人参", "党参", "当归"}));
    QCOMPARE(progress.last(), 100);
    QCOMPARE(saved.strRSSource, QString("中药学各论"));
    QVERIFY(saved.database == DatabaseAddress::reference(files.directory()));
    QCOMPARE(control.CommandType(), int(DataControl::SqlText));
    // restore puts the control back on a table source with the saved name, at the row it held
    // before the search.
    search.restore();
    QCOMPARE(control.CommandType(), int(DataControl::TableName));
    QCOMPARE(control.RecordSource(), QString("中药学各论"));
    QCOMPARE(control.Recordset()->Fields(1).Text(), QString("大黄"));
}

// A statement the engine rejects makes run throw an EngineError with a nonzero number. restore
// must still return the control to its table at position 4, 当归.
void ConditionTextTest::failedSearchPutsTheControlBack() {
    ReferenceFixture files;
    DataControl control;
    control.SetConnectionString(files.connectionString());
    control.SetRecordSource("中药学各论");
    control.Refresh();
    control.Recordset()->SetAbsolutePosition(4);
    ReleasedControl saved;
    ConditionSearch search(control, saved);
    std::optional<EngineError> failure;
    try {
        search.run("select * from 中药学各论 where 编号>=1\r\n NOT  编号<=9", [](int) {});
    } catch (const EngineError& e) {
        failure = e;
    }
    QVERIFY(failure.has_value());
    QVERIFY(failure->number() != 0);
    search.restore();
    QCOMPARE(control.RecordSource(), QString("中药学各论"));
    QCOMPARE(control.Recordset()->Fields(1).Text(), QString("当归"));
    // A search that never saved anything puts nothing back.
    DataControl untouched;
    ReleasedControl none;
    // Restoring with a ReleasedControl that was never filled leaves the fresh control's connection
    // string empty.
    ConditionSearch(untouched, none).restore();
    QVERIFY(untouched.ConnectionString().isEmpty());
}

QTEST_MAIN(ConditionTextTest)
#include "tst_conditiontext.moc"
