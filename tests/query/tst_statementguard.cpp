// The statement box runs only statements that read rows: what it refuses, and that a refused
// statement leaves the database as it was.

#include "data/Database.h"
#include "data/EngineError.h"
#include "query/StatementGuard.h"
#include "support/ReferenceFixture.h"

#include <QtTest>

namespace {

// Expected refusal when nothing but blanks or comments is left to run, as the empty, blank and
// comment-only rows show.
const QString kEmpty = QStringLiteral("请先输入查询语句。");
// Expected refusal when more text follows the first statement-ending semicolon; rows compare the
// whole text exactly, so any change in wording fails them.
const QString kSeveral =
    QStringLiteral("一次只能运行一条查询语句：分号“;”后面还有语句。整个语句没有运行。");
// Expected refusal when the first token is not SELECT; this covers a lone semicolon, VALUES, a
// WITH that deletes, and a select wrapped in parentheses.
const QString kNotSelect = QStringLiteral("这里只能运行以 SELECT 开头、返回记录的查询语句；"
                                          "修改、删除数据或更改数据库的语句不会运行。");
// Expected refusal when INTO appears outside strings, brackets and comments, including inside a
// sub-select.
const QString kInto =
    QStringLiteral("SELECT … INTO 会把查询结果写入数据库中的表，不能在此运行；请去掉 INTO 子句。");
// Only engineRefusal returns this text: the engine-level check gives the same refusal for every
// kind of change, including SELECT … INTO.
const QString kChanges =
    QStringLiteral("此语句会修改数据库，不能在此运行。这里只能运行返回记录的查询语句。");

// What a database holds, to see that nothing changed.
QString contents(Database& db) {
    QStringList parts = db.tableNames();
    // step() must run before value(0) can read the single result row.
    Statement count(db, "SELECT count(*) FROM \"中药学各论\"");
    count.step();
    parts << count.value(0).toString();
    Statement version(db, "PRAGMA user_version");
    version.step();
    parts << version.value(0).toString();
    return parts.join('|');
}

} // namespace

class StatementGuardTest : public QObject {
    Q_OBJECT

private slots:
    void refusal_data();
    void refusal();
    void engineRefusal_data();
    void engineRefusal();
    void engineRefusalOfAStatementWithAnError();
};

// An empty expected refusal means the statement is accepted; the accepted rows come first, then
// the refused ones.
void StatementGuardTest::refusal_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("refusal");
    const auto row = [](const char* name, const QString& statement, const QString& refusal) {
        QTest::newRow(name) << statement << refusal;
    };
    row("a composed statement", "SELECT  中药学各论.名称\r\nFROM 中药学各论", "");
    row("lower case", "select * from 中药学各论", "");
    row("leading blanks and a comment", "  -- 说明\n/* x */ SELECT 1", "");
    row("a trailing semicolon", "SELECT 1;", "");
    row("trailing semicolons, blanks and comments", "SELECT 1 ; ; -- 完\n", "");
    // A semicolon inside quoted text is not a statement end; in the next row the doubled
    // apostrophe escapes the quote, so the string runs on past the semicolon.
    row("a semicolon in a string", "SELECT * FROM t WHERE a = 'x; DELETE FROM t'", "");
    row("a doubled apostrophe", "SELECT * FROM t WHERE a = 'it''s; DROP TABLE t'", "");
    row("a semicolon in brackets", "SELECT [a;b] FROM t", "");
    row("a semicolon in quotes", "SELECT \"a;\"\"b\" FROM t", "");
    row("a semicolon in backquotes", "SELECT `a;b` FROM t", "");
    row("a semicolon in a comment", "SELECT 1 /* ; DELETE FROM t */", "");
    row("a semicolon in a line comment", "SELECT 1 -- ; DROP TABLE t", "");
    row("INTO in a string", "SELECT 'INTO' FROM t", "");
    row("INTO in brackets", "SELECT [into] FROM t", "");
    row("a sub-select", "SELECT * FROM t WHERE a IN (SELECT a FROM u)", "");
    row("TOP n PERCENT", "SELECT  TOP 10 PERCENT * FROM t", "");
    // Only the ASCII ';' separates statements; the full-width one is treated as part of a name.
    row("full-width semicolon is part of a name", "SELECT 名称；X FROM t", "");

    row("empty", "", kEmpty);
    row("blanks", " \r\n\t", kEmpty);
    row("a comment only", "/* SELECT */", kEmpty);
    row("two statements", "SELECT 1; DELETE FROM t", kSeveral);
    row("two statements without blanks", "SELECT 1;SELECT 2", kSeveral);
    row("a statement after a comment", "SELECT 1; -- x\nDROP TABLE t", kSeveral);
    // Compare with the next row: ";SELECT 1" still has text after the semicolon and so counts as
    // several statements, while a lone ";" leaves nothing after it and falls to the first-token
    // check instead.
    row("a semicolon first", ";SELECT 1", kSeveral);
    row("a semicolon alone", ";", kNotSelect);
    row("delete", "DELETE FROM 中药学各论", kNotSelect);
    row("delete in lower case", "delete from t", kNotSelect);
    row("update", "UPDATE t SET a = 1", kNotSelect);
    row("insert select", "INSERT INTO t SELECT * FROM u", kNotSelect);
    row("drop", "DROP TABLE 中药学各论", kNotSelect);
    row("create", "CREATE TABLE x (a)", kNotSelect);
    row("alter", "ALTER TABLE t RENAME TO u", kNotSelect);
    row("replace", "REPLACE INTO t VALUES (1)", kNotSelect);
    row("pragma", "PRAGMA rekey = 'x'", kNotSelect);
    row("attach", "ATTACH 'x.db' AS x", kNotSelect);
    row("detach", "DETACH x", kNotSelect);
    row("vacuum", "VACUUM", kNotSelect);
    row("begin", "BEGIN", kNotSelect);
    row("reindex", "REINDEX", kNotSelect);
    row("analyze", "ANALYZE", kNotSelect);
    row("with and delete", "WITH a AS (SELECT 1) DELETE FROM t", kNotSelect);
    row("values", "VALUES (1)", kNotSelect);
    row("a select in parentheses", "(SELECT 1)", kNotSelect);
    row("a comment hiding the select", "/* SELECT */ DELETE FROM t", kNotSelect);
    row("a line comment hiding the select", "-- SELECT\nDELETE FROM t", kNotSelect);
    row("a string first", "'SELECT' DELETE", kNotSelect);
    row("select into", "SELECT * INTO 备份 FROM 中药学各论", kInto);
    row("select into another file", "SELECT * INTO [;database=/tmp/x.msf;pwd=1].t FROM 中药学各论",
        kInto);
    row("into in lower case", "select * into x from t", kInto);
    // The empty comment between '*' and INTO does not hide the keyword.
    row("into behind a comment", "SELECT */**/INTO x FROM t", kInto);
    row("into after a line comment", "SELECT * -- x\nINTO x FROM t", kInto);
    row("into in a sub-select", "SELECT * FROM (SELECT * INTO x FROM t)", kInto);
    // Function refusals name the function in lower case, even when the call is written in upper
    // case with a space before the parenthesis.
    row("the export function", "SELECT sqlcipher_export('x')",
        "查询语句中不能使用函数“sqlcipher_export”。");
    row("the export function spaced", "SELECT SQLCIPHER_EXPORT ('x')",
        "查询语句中不能使用函数“sqlcipher_export”。");
    row("loading extensions", "SELECT load_extension('x')",
        "查询语句中不能使用函数“load_extension”。");
    row("the tokenizer function", "SELECT fts3_tokenizer('x')",
        "查询语句中不能使用函数“fts3_tokenizer”。");
}

void StatementGuardTest::refusal() {
    QFETCH(QString, statement);
    QFETCH(QString, refusal);
    QCOMPARE(statementguard::refusal(statement), refusal);
}

// Runs statements through the engine rather than the text check, including rows the text check
// would already refuse, so the engine is shown to refuse them without that check.
void StatementGuardTest::engineRefusal_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("select") << "SELECT 名称 FROM 中药学各论 WHERE 名称 = '人参'"
                            << "";
    QTest::newRow("grouped") << "SELECT 功效分类, Count(名称) FROM 中药学各论 GROUP BY 功效分类"
                             << "";
    QTest::newRow("top percent") << "SELECT TOP 10 PERCENT * FROM 中药学各论"
                                 << "";
    QTest::newRow("delete") << "DELETE FROM 中药学各论" << kChanges;
    QTest::newRow("update") << "UPDATE 中药学各论 SET 名称 = 'x'" << kChanges;
    QTest::newRow("drop") << "DROP TABLE 中药学各论" << kChanges;
    QTest::newRow("select into") << "SELECT * INTO 备份 FROM 中药学各论" << kChanges;
    // Would write a second file under the temp directory; engineRefusal then checks that this file
    // was never created.
    QTest::newRow("select into another file")
        << "SELECT * INTO [;database=" + QDir::tempPath() + "/hx-guard.msf;pwd=1].t FROM 中药学各论"
        << kChanges;
    QTest::newRow("pragma") << "PRAGMA user_version = 7" << kChanges;
    QTest::newRow("vacuum") << "VACUUM" << kChanges;
}

void StatementGuardTest::engineRefusal() {
    QFETCH(QString, statement);
    QFETCH(QString, refusal);
    // Every row opens its own fixture, so a statement that slips through cannot affect later rows.
    ReferenceFixture fixture;
    std::shared_ptr<Database> db = fixture.open();
    const QString before = contents(*db);
    QCOMPARE(statementguard::engineRefusal(*db, statement), refusal);
    // The database must read the same afterwards for every row, refused or accepted.
    QCOMPARE(contents(*db), before);
    QVERIFY(!QFile::exists(QDir::tempPath() + "/hx-guard.msf"));
}

// A statement with an unknown column must throw EngineError rather than return refusal text, and
// the description has to name the column.
void StatementGuardTest::engineRefusalOfAStatementWithAnError() {
    ReferenceFixture fixture;
    std::shared_ptr<Database> db = fixture.open();
    try {
        statementguard::engineRefusal(*db, "SELECT 无此字段 FROM 中药学各论");
        QFAIL("no error");
    } catch (const EngineError& e) {
        QVERIFY(e.description().contains("无此字段"));
    }
}

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(StatementGuardTest)
#include "tst_statementguard.moc"
