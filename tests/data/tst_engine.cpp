// The engine layer on real keyed files: the statements the windows send, passwords,
// compaction and the merge of another file.

#include "data/ConnectionStrings.h"
#include "data/DataControl.h"
#include "data/Database.h"
#include "data/Engine.h"
#include "data/EngineError.h"
#include "data/EngineMessages.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "support/FileBytes.h"
#include "support/ReferenceFixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlcipher/sqlite3.h>

#include <functional>
#include <vector>

namespace {

// Rewinds with MoveFirst before reading, so the cursor's earlier position does not matter. It
// collects the text of one field from every row up to EOF, so a recordset with no rows gives an
// empty list.
QStringList column(Recordset& rs, int index) {
    QStringList values;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        values << rs.Fields(index).Text();
    return values;
}

// Runs one statement the way a window does, through a DataControl set to SqlText, and returns the
// first column of every row. The control is destroyed on return, so no connection outlives the
// call. That is what openConnectionsAreCounted relies on after its runOn.
QStringList runOn(const QString& connectionString, const QString& sql) {
    DataControl control;
    control.SetConnectionString(connectionString);
    control.SetCommandType(DataControl::SqlText);
    control.SetRecordSource(sql);
    control.Refresh();
    return column(*control.Recordset(), 0);
}

} // namespace

// Qt Test slots that check the engine layer against fixture files built fresh for each test. Each
// fixture has six drug rows and eight tables.
class EngineTest : public QObject {
    Q_OBJECT

public:
    // Files that are no database of this program, each in place of ms.msf.
    enum BadFile {
        // A zero-byte file at the database path.
        EmptyFile,
        RandomBytes,
        // 100 random bytes, against the 50000 of RandomBytes.
        FewRandomBytes,
        // The first half of a real keyed database.
        TruncatedDatabase,
        DamagedHeader,
        // A real SQLite file whose first table is made with no password.
        UnkeyedDatabase,
        OtherPassword,
        Folder
    };
    // Registers the enum with the meta-object system so QTest::addColumn can use it as a column
    // type.
    Q_ENUM(BadFile)
    enum Runner { ByExecute, ByRefresh };
    Q_ENUM(Runner)
    enum Target { NewFile, ExistingDatabase, OtherPasswordDatabase, MissingFolder };
    Q_ENUM(Target)

private slots:
    // Qt Test calls each _data slot first and then runs the matching test once per row it adds.
    void statementsOfTheWindows_data();
    void statementsOfTheWindows();
    void userDatabaseStatements();
    void refusedStatementGivesAChineseDescription();
    void wrongPasswordIsReported();
    void missingFileIsFileNotFound();
    void pinyinOrderOfText();
    void compactionKeepsPasswordAndContents();
    void compactionRefusesAnExistingDestination();
    void mergeAppendsTheRowsOfAnotherFile();
    void mergeOfAnEmptyTableAddsNothing();
    void tableDefinitions();
    void engineFailuresAreDescribedInChinese_data();
    void engineFailuresAreDescribedInChinese();
    void everyResultCodeHasAChineseText_data();
    void everyResultCodeHasAChineseText();
    void badFilesAreRefusedUntouched_data();
    void badFilesAreRefusedUntouched();
    void damagedPageIsReportedWhenRead();
    void createModeMakesANewFile();
    void failedSelectIntoLeavesNoNewFile_data();
    void failedSelectIntoLeavesNoNewFile();
    void openConnectionsAreCounted();
};

void EngineTest::statementsOfTheWindows_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("firstColumn");

    // A doubled % is two wildcards and matches as one does. The lowercase pattern must still find
    // the stored pinyin.
    QTest::newRow("lookup by pinyin, either case")
        << "select 名称 from 中药学各论 where 拼音 like  'dg%%'" << QStringList{"当归"};
    // 笔画 is text, so '1%' matches "1" and also "10" to "19".
    QTest::newRow("lookup by strokes: 1 is 1 and 10 to 19")
        << "select 名称 from 中药学各论 where 笔画 like  '1%%' order by 编号"
        << QStringList{"麻黄", "桂枝", "党参"};
    QTest::newRow("lookup by name")
        << "select 名称 from 中药学各论 where 名称 like  '党%%'" << QStringList{"党参"};
    // SELECT * puts 编号 first, so the expected "1" is the row's number.
    QTest::newRow("one entry") << "SELECT * FROM 中药学各论 WHERE 名称 ='麻黄'" << QStringList{"1"};
    // Chinese text sorts by pinyin: 补 (bu) < 解 (jie) < 泻 (xie).
    QTest::newRow("catalogue classes")
        << "select 功效分类 from 中药学各论 group by 功效分类 order by 功效分类 ASC"
        << QStringList{"补虚药", "解表药", "泻下药"};
    QTest::newRow("catalogue drugs of a class")
        << "select 名称 from 中药学各论 where 功效分类='补虚药' order by 名称 ASC"
        << QStringList{"当归", "党参", "人参"};
    QTest::newRow("value list, descending")
        << "select 功效分类 from 中药学各论 group by 功效分类 order by 功效分类 DESC "
        << QStringList{"泻下药", "解表药", "补虚药"};
    QTest::newRow("contains")
        << "select 名称 from 中药学各论 where 功效 like '%%发汗%%' order by 编号"
        << QStringList{"麻黄", "桂枝"};
    QTest::newRow("keyword search")
        << "SELECT * FROM 中药学各论 WHERE 名称 LIKE '%%参%%' order by 编号"
        << QStringList{"5", "6"};
    // TOP and CRLF line ends come straight from the windows; the engine must accept both.
    QTest::newRow("top n")
        << "SELECT  TOP 2 中药学各论.名称\r\nFROM 中药学各论\r\nORDER BY  中药学各论.编号 ASC"
        << QStringList{"麻黄", "桂枝"};
    // Worked example: 50 percent of the 6 rows is 3. Sorted by 编号 descending, that gives rows 6, 5
    // and 4.
    QTest::newRow("top n percent") << "SELECT  TOP 50 PERCENT 中药学各论.名称\r\nFROM "
                                      "中药学各论\r\nORDER BY  中药学各论.编号 DESC"
                                   << QStringList{"人参", "党参", "当归"};
    QTest::newRow("composed query")
        << "SELECT  TOP 20 中药学各论.名称\r\nFROM 中药学各论\r\nWHERE 中药学各论.功效 like "
           "'%%补%%'\r\nORDER BY  中药学各论.笔画 ASC"
        << QStringList{"党参", "人参", "当归"}; // 笔画 is text: "10" < "2" < "6"
    // BETWEEN includes both ends, giving rows 2, 3 and 4.
    QTest::newRow("between numbers")
        << "select 名称 from 中药学各论 where 编号 BETWEEN 2 AND 4 order by 编号"
        << QStringList{"桂枝", "大黄", "当归"};
    // Compares the stored 拼音 text. DG, DH and DS all fall inside 'DA' to 'DZ'.
    QTest::newRow("between texts") << "SELECT  中药学各论.名称\r\nFROM 中药学各论\r\nWHERE "
                                      "中药学各论.拼音 BETWEEN 'DA' AND 'DZ'"
                                      "\r\nORDER BY  中药学各论.编号 ASC"
                                   << QStringList{"大黄", "当归", "党参"};
    // 泻下药 has only one drug, so HAVING Count > 1 drops it.
    QTest::newRow("group by with having and count")
        << "SELECT  中药学各论.功效分类,Count(中药学各论.名称) AS 名称之计数\r\nFROM 中药学各论\r\n"
           "GROUP BY  中药学各论.功效分类 HAVING Count(中药学各论.名称)>1\r\nORDER BY  "
           "中药学各论.功效分类 ASC"
        << QStringList{"补虚药", "解表药"};
    // Only the first column is checked. It is the sum 1+2+3+4+5+6 = 21.
    QTest::newRow("aggregates")
        << "SELECT  Sum(中药学各论.编号) AS 编号之和,Avg(中药学各论.编号) AS 编号之平均值,"
           "Max(中药学各论.编号) AS 编号之最大值,Min(中药学各论.编号) AS 编号之最小值\r\nFROM "
           "中药学各论"
        << QStringList{"21"};
    // The sub-select yields 人参's class, 补虚药, so all three 补虚药 drugs come back in 编号 order.
    QTest::newRow("in with a sub-select")
        << "select 名称 from 中药学各论 where 功效分类 in (select 功效分类 from 中药学各论 where "
           "名称='人参') order by 编号"
        << QStringList{"当归", "党参", "人参"};
    // Square brackets quote names. The 拼音 match is exact.
    QTest::newRow("bracketed names")
        << "select [名称] from [中药学各论] where [拼音]='RS'" << QStringList{"人参"};
    // Both #…# date literals must parse. The comparison holds, so only 编号=1 limits the rows.
    QTest::newRow("date literals")
        << "select 名称 from 中药学各论 where #1/2/2005# > #2005-01-01# and 编号=1"
        << QStringList{"麻黄"};
    // The engine must accept the two-table FROM list. In this fixture the join yields no rows.
    QTest::newRow("join of two tables")
        << "SELECT  中药学各论.名称,功效分类.功效分类\r\nFROM 中药学各论,功效分类\r\nWHERE "
           "中药学各论.功效分类=功效分类.功效分类"
        << QStringList{};
    QTest::newRow("no match") << "select 名称 from 中药学各论 where 拼音 like  'zz%%'"
                              << QStringList{};
}

// Each row builds its own fixture, so no statement sees changes left by another.
void EngineTest::statementsOfTheWindows() {
    QFETCH(QString, sql);
    QFETCH(QStringList, firstColumn);
    ReferenceFixture fixture;
    QCOMPARE(runOn(fixture.connectionString(), sql), firstColumn);
}

void EngineTest::userDatabaseStatements() {
    ReferenceFixture fixture;
    // The second value of each triple is the user and the first is its 类别, as the expected results
    // show.
    fixture.createUsers({{"管理员", "管理员", "x"}, {"普通", "甲", "y"}, {"普通", "乙", "z"}});
    const QString users = connection::userConnectionString(fixture.directory());
    QCOMPARE(runOn(users, "SELECT  用户  FROM dbdlzpt  WHERE dbdlzpt.类别='普通'"),
             (QStringList{"甲", "乙"}));
    QCOMPARE(runOn(users, "select * from dbdlzpt where 用户='管理员' And 类别='管理员'"),
             QStringList{"管理员"});
    // Equality is exact: case and trailing blanks count.
    QCOMPARE(runOn(users, "select * from dbdlzpt where 用户='甲 ' And 类别='普通'"), QStringList{});
}

void EngineTest::refusedStatementGivesAChineseDescription() {
    ReferenceFixture fixture;
    // Keeps the file's bytes, to prove at the end that refused statements write nothing.
    const QByteArray before = readFile(fixture.referencePath());
    try {
        // The doubled quote in 'It''s' is a valid escape. The parse fails only at the trailing
        // And, before any lookup of the unknown column 用户.
        runOn(fixture.connectionString(), "select 名称 from 中药学各论 where 用户='It''s' And");
        QFAIL("the statement ran");
    } catch (const EngineError& e) {
        QCOMPARE(e.number(), 1);
        QCOMPARE(e.description(), QString("语法错误：在“And”附近。（错误号 1）"));
    }
    try {
        runOn(fixture.connectionString(), "select 名称 from 没有的表");
        QFAIL("the statement ran");
    } catch (const EngineError& e) {
        QCOMPARE(e.description(), QString("找不到表“没有的表”。（错误号 1）"));
    }
    QCOMPARE(readFile(fixture.referencePath()), before);
}

void EngineTest::wrongPasswordIsReported() {
    ReferenceFixture fixture;
    Engine engine;
    try {
        // 26 is SQLite's "not a database" code, which the engine also uses for a key that does not
        // fit. The text names the file.
        engine.OpenDatabase(fixture.referencePath(), false, false, ";pwd=wrong");
        QFAIL("opened with a wrong password");
    } catch (const EngineError& e) {
        QCOMPARE(e.number(), 26);
        QCOMPARE(e.description(), "不可识别的数据库格式“" + fixture.referencePath() +
                                      "”：文件已损坏，或者不是用本程序的密码保护的数据库。"
                                      "（错误号 26）");
    }
    DataControl control;
    // Points the users' connection string at the reference file. Refresh must throw and leave the
    // control with no recordset.
    control.SetConnectionString(connection::userConnectionString(fixture.directory())
                                    .replace(schema::userFile, schema::referenceFile));
    control.SetRecordSource("中药学各论");
    QVERIFY_THROWS_EXCEPTION(EngineError, control.Refresh());
    QVERIFY(control.Recordset() == nullptr);
}

void EngineTest::missingFileIsFileNotFound() {
    ReferenceFixture fixture;
    const QString missing = fixture.directory() + "/none.msf";
    try {
        // The engine reports its own FileNotFound number rather than an SQLite code.
        Engine().OpenDatabase(missing, false, false, connection::connectString("x"));
        QFAIL("opened a missing file");
    } catch (const EngineError& e) {
        QCOMPARE(e.number(), EngineError::FileNotFound);
        QVERIFY(e.description().contains("none.msf"));
    }
    // A failed open must not leave an empty database behind at the missing path.
    QVERIFY(!QFile::exists(missing));
}

void EngineTest::pinyinOrderOfText() {
    // Each fixture row is name, 拼音, 笔画 and 功效分类, in that order.
    ReferenceFixture fixture({{"阿胶", "EJ", "7", "补虚药"},
                              {"白术", "BZ", "5", "补虚药"},
                              {"鳖甲", "BJ", "24", "补虚药"},
                              {"川芎", "CX", "3", "活血化瘀药"},
                              {"Aloe", "AL", "0", "泻下药"},
                              {"甘草", "GC", "5", "补虚药"}});
    // 阿胶 sorts first although its stored 拼音 is EJ, so the order comes from the name text itself
    // and not from the 拼音 column. Latin text sorts after all Chinese.
    QCOMPARE(runOn(fixture.connectionString(), "select 名称 from 中药学各论 order by 名称"),
             (QStringList{"阿胶", "白术", "鳖甲", "川芎", "甘草", "Aloe"}));
}

void EngineTest::compactionKeepsPasswordAndContents() {
    ReferenceFixture fixture;
    const QString compacted = fixture.directory() + "/temp.mdb";
    const QString password = schema::referencePassword;
    // The password travels both in the destination locale argument and in the source connect
    // string.
    Engine().CompactDatabase(fixture.referencePath(), compacted,
                             connection::compactLocale(password),
                             connection::connectString(password));
    auto copy = Engine().OpenDatabase(compacted, false, false, connection::connectString(password));
    // All 6 rows and all 8 tables survive compaction.
    QCOMPARE(copy->OpenRecordset("中药学各论")->RecordCount(), 6L);
    QCOMPARE(copy->TableDefs().Count(), 8);
    copy->Close();
    // A wrong password must fail on the copy, so compaction kept the key.
    QVERIFY_THROWS_EXCEPTION(EngineError, Engine().OpenDatabase(compacted, false, false, ";pwd=x"));
    // Reuses the reference connection string, pointed at the copy, to compare the query results of
    // both files row by row.
    const QString connectionString =
        connection::referenceConnectionString(fixture.directory()).replace("ms.msf", "temp.mdb");
    QCOMPARE(runOn(connectionString, "select 名称 from 中药学各论 order by 名称"),
             runOn(fixture.connectionString(), "select 名称 from 中药学各论 order by 名称"));
}

void EngineTest::compactionRefusesAnExistingDestination() {
    ReferenceFixture fixture;
    const QString password = connection::connectString(schema::referencePassword);
    // A destination that already exists must make compaction throw without overwriting its
    // contents.
    QFile existing(fixture.directory() + "/temp.mdb");
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    QVERIFY_THROWS_EXCEPTION(
        EngineError,
        Engine().CompactDatabase(fixture.referencePath(), existing.fileName(), password, password));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("keep"));
}

void EngineTest::mergeAppendsTheRowsOfAnotherFile() {
    ReferenceFixture fixture;
    const QString other = fixture.directory() + "/other.msf";
    // The other file holds 黄芪, which is new, and 白术, which the reference file lacks as well.
    ReferenceFixture::createReference(
        other, {{"黄芪", "HQ", "11", "补虚药"}, {"白术", "BZ", "5", "补虚药"}});
    const QString password = schema::referencePassword;
    const QString connect = connection::connectString(password);
    Engine engine;
    {
        auto source = engine.OpenDatabase(other, false, false, connect);
        // SELECT … INTO an external [;database=…;pwd=…] target copies the other file's drugs into
        // a staging table t中药学各论 inside the reference file.
        source->Execute("Select * into [;database=" + fixture.referencePath() + ";pwd=" + password +
                        "].t中药学各论 FROM [中药学各论]");
        // The source is closed in its own scope before the target file is opened.
        source->Close();
    }
    auto target = engine.OpenDatabase(fixture.referencePath(), false, false, connect);
    auto drugs = target->OpenRecordset("中药学各论");
    // The same recordset is counted before and after the insert, so RecordCount must reflect rows
    // added after it was opened.
    const long before = drugs->RecordCount();
    target->Execute("INSERT INTO 中药学各论  SELECT *  From t中药学各论");
    const long after = drugs->RecordCount();
    // Drops the staging table. The check at the end confirms it is gone.
    target->TableDefs().Delete("t中药学各论");
    target->Close();
    QCOMPARE(after - before, 2L);
    // Sorted by pinyin: bai, dang gui, dang shen, huang, ren.
    QCOMPARE(runOn(fixture.connectionString(),
                   "select 名称 from 中药学各论 where 功效分类='补虚药' order by 名称"),
             (QStringList{"白术", "当归", "党参", "黄芪", "人参"}));
    QVERIFY(!fixture.open()->hasTable("t中药学各论"));
}

void EngineTest::mergeOfAnEmptyTableAddsNothing() {
    ReferenceFixture fixture;
    const QString other = fixture.directory() + "/empty.msf";
    // A source with no drug rows at all.
    ReferenceFixture::createReference(other, QList<FixtureDrug>{});
    const QString password = schema::referencePassword;
    Engine engine;
    // SELECT INTO from the empty table still creates the staging table, so the following INSERT
    // has something to read.
    engine.OpenDatabase(other, false, false, connection::connectString(password))
        ->Execute("Select * into [;database=" + fixture.referencePath() + ";pwd=" + password +
                  "].t中药学各论 FROM [中药学各论]");
    auto target = engine.OpenDatabase(fixture.referencePath(), false, false,
                                      connection::connectString(password));
    auto drugs = target->OpenRecordset("中药学各论");
    const long before = drugs->RecordCount();
    target->Execute("INSERT INTO 中药学各论  SELECT *  From t中药学各论");
    // Inserting from an empty table adds 0 rows and does not throw.
    QCOMPARE(drugs->RecordCount() - before, 0L);
}

void EngineTest::tableDefinitions() {
    ReferenceFixture fixture;
    auto db = Engine().OpenDatabase(fixture.referencePath(), false, false,
                                    connection::connectString(schema::referencePassword));
    // The defs object is taken once. Later creates and drops must show through it.
    auto defs = db->TableDefs();
    QCOMPARE(defs.Count(), 8);
    QCOMPARE(defs.Item(0), QString("中药学各论"));
    QCOMPARE(defs.Item(7), QString("汉字信息"));
    db->Execute("CREATE TABLE t中药学各论 (a TEXT)");
    // A newly created table is appended at index 8, after the eight fixture tables.
    QCOMPARE(defs.Item(8), QString("t中药学各论"));
    defs.Delete("t中药学各论");
    QCOMPARE(defs.Count(), 8);
    // Dropping a table that no longer exists, or opening one that never did, must throw
    // EngineError.
    QVERIFY_THROWS_EXCEPTION(EngineError, defs.Delete("t中药学各论"));
    QVERIFY_THROWS_EXCEPTION(EngineError, db->OpenRecordset("没有的表"));
}

void EngineTest::engineFailuresAreDescribedInChinese_data() {
    // Runs before the failing statement, on the same connection, to set up the condition that
    // makes it fail.
    QTest::addColumn<QString>("setup"); // run first on the same connection
    QTest::addColumn<bool>("lockedElsewhere");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description"); // %1: the database file

    QTest::newRow("syntax error") << "" << false << "select 名称 from 中药学各论 where" << 1
                                  << "语法错误：在“where”附近。（错误号 1）";
    QTest::newRow("unrecognized token")
        << "" << false << "select 'abc from 中药学各论" << 1
        << "语法错误：无法识别的符号“'abc from 中药学各论”。（错误号 1）";
    QTest::newRow("no such column")
        << "" << false << "select 名称x from 中药学各论" << 1 << "找不到列“名称x”。（错误号 1）";
    QTest::newRow("no such table")
        << "" << false << "select * from 没有的表" << 1 << "找不到表“没有的表”。（错误号 1）";
    QTest::newRow("no such function") << "" << false << "select 没有的函数(名称) from 中药学各论"
                                      << 1 << "找不到函数“没有的函数”。（错误号 1）";
    QTest::newRow("wrong number of arguments")
        << "" << false << "select count(名称, 拼音) from 中药学各论" << 1
        << "函数“count”的参数个数不对。（错误号 1）";
    QTest::newRow("ambiguous column")
        << "" << false << "select 名称 from 中药学各论, 中药学各论 as b" << 1
        << "列名“名称”不明确：不止一个表中有这一列。（错误号 1）";
    // 功效 is one of the fixture's tables, so it cannot be created again.
    QTest::newRow("table exists") << "" << false << "create table 功效 (a)" << 1
                                  << "表“功效”已存在。（错误号 1）";
    // Worked example: 功效 has 2 columns, so 3 values are refused.
    QTest::newRow("too many values") << "" << false << "insert into 功效 values (1, 2, 3)" << 1
                                     << "表“功效”有 2 列，但给出了 3 个值。（错误号 1）";
    QTest::newRow("having without group by")
        << "" << false << "select 名称 from 中药学各论 having 名称 > ''" << 1
        << "使用 HAVING 子句之前必须有 GROUP BY 子句。（错误号 1）";
    // The unique index in setup makes a second 麻黄 a duplicate, giving SQLite's constraint code 19.
    QTest::newRow("unique constraint")
        << "CREATE UNIQUE INDEX 唯一名称 ON 中药学各论 (名称)" << false
        << "insert into 中药学各论 (名称) values ('麻黄')" << 19
        << "违反唯一性约束：“中药学各论.名称”的值重复。（错误号 19）";
    // query_only blocks every write on this connection, giving code 8.
    QTest::newRow("read-only database") << "PRAGMA query_only = 1" << false << "delete from 功效"
                                        << 8 << "数据库文件“%1”是只读的，不能写入。（错误号 8）";
    // hex of 50000 random bytes is 100000 characters. With max_page_count held at the file's
    // present size, the row cannot fit, and SQLite reports code 13.
    QTest::newRow("disk full") << "PRAGMA max_page_count = 1" << false
                               << "insert into 功效 select 1, hex(randomblob(50000))" << 13
                               << "磁盘已满，无法写入数据库文件“%1”。（错误号 13）";
    // Another connection holding an exclusive transaction makes the write fail busy, with code 5.
    QTest::newRow("locked by another connection")
        << "" << true << "delete from 功效" << 5
        << "数据库文件“%1”正被其他程序锁定，请稍后再试。（错误号 5）";
}

void EngineTest::engineFailuresAreDescribedInChinese() {
    QFETCH(QString, setup);
    QFETCH(bool, lockedElsewhere);
    QFETCH(QString, sql);
    QFETCH(int, number);
    QFETCH(QString, description);

    ReferenceFixture fixture;
    auto db = Engine().OpenDatabase(fixture.referencePath(), false, false,
                                    connection::connectString(schema::referencePassword));
    if (!setup.isEmpty())
        db->Execute(setup);
    // Declared outside the if so the exclusive lock stays held while the statement runs. It is
    // released only at the end of the test.
    std::unique_ptr<Database> other;
    if (lockedElsewhere) {
        other = std::make_unique<Database>(fixture.referencePath(), schema::referencePassword);
        other->exec("BEGIN EXCLUSIVE");
    }
    try {
        db->Execute(sql);
        QFAIL("the statement ran");
    } catch (const EngineError& e) {
        QCOMPARE(e.number(), number);
        QCOMPARE(e.description(), QString(description).replace("%1", fixture.referencePath()));
    }
}

void EngineTest::everyResultCodeHasAChineseText_data() {
    QTest::addColumn<int>("code");
    // One row per primary SQLite result code, from 1 up to 26. Each row is named by SQLite's own
    // English text.
    for (int code = SQLITE_ERROR; code <= SQLITE_NOTADB; ++code)
        QTest::addRow("%s", sqlite3_errstr(code)) << code;
}

void EngineTest::everyResultCodeHasAChineseText() {
    // Whatever the engine reports with its own text for a code, the user reads Chinese.
    QFETCH(int, code);
    const QString file = "/数据/药库.msf";
    // Passes SQLite's own English text as the message, as if the engine had reported it.
    QString text = enginemessages::describe(code, QString::fromUtf8(sqlite3_errstr(code)), file);
    QVERIFY2(text.endsWith(QString("。（错误号 %1）").arg(code)), qPrintable(text));
    // Removes the path first, since the .msf extension alone would match the check below.
    text.remove(enginemessages::displayPath(file));
    // Two or more lowercase Latin letters in a row would mean English text reached the user.
    QVERIFY2(!text.contains(QRegularExpression("[a-z]{2,}")), qPrintable(text));
}

void EngineTest::badFilesAreRefusedUntouched_data() {
    QTest::addColumn<BadFile>("bad");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description"); // %1: the file

    const QString notOurs = "不可识别的数据库格式“%1”：文件已损坏，或者不是用本程序的密码保护的"
                            "数据库。（错误号 26）";
    QTest::newRow("zero bytes") << EmptyFile << 26
                                << "不可识别的数据库格式“%1”：文件是空的。（错误号 26）";
    QTest::newRow("random bytes") << RandomBytes << 26 << notOurs;
    QTest::newRow("a few random bytes") << FewRandomBytes << 26 << notOurs;
    QTest::newRow("truncated database")
        << TruncatedDatabase << 11 << "数据库文件“%1”已损坏。（错误号 11）";
    QTest::newRow("damaged header") << DamagedHeader << 26 << notOurs;
    QTest::newRow("unkeyed database") << UnkeyedDatabase << 26 << notOurs;
    QTest::newRow("keyed with another password") << OtherPassword << 26 << notOurs;
    QTest::newRow("a folder") << Folder << 14
                              << "无法打开数据库文件：“%1”是文件夹，不是文件。（错误号 14）";
}

void EngineTest::badFilesAreRefusedUntouched() {
    QFETCH(BadFile, bad);
    QFETCH(int, number);
    QFETCH(QString, description);

    ReferenceFixture fixture;
    const QString path = fixture.referencePath();
    // Keeps the real file's bytes for the truncated and damaged cases, then removes the file so
    // each case rebuilds the path from nothing.
    const QByteArray database = readFile(path);
    QVERIFY(QFile::remove(path));
    QByteArray bytes;
    switch (bad) {
    case EmptyFile:
        break;
    case RandomBytes:
    case FewRandomBytes:
        // Worked example: RandomBytes writes 50000 bytes and FewRandomBytes writes 100.
        for (int i = 0; i < (bad == RandomBytes ? 50000 : 100); ++i)
            bytes.append(static_cast<char>(QRandomGenerator::global()->bounded(256)));
        break;
    case TruncatedDatabase:
        bytes = database.left(database.size() / 2);
        break;
    case DamagedHeader:
        bytes = database;
        // Overwrites 8 bytes starting at offset 100 of an otherwise intact keyed file.
        bytes.replace(100, 8, "damaged!");
        break;
    case UnkeyedDatabase:
        Database(path, QString(), Database::Mode::Create).exec("CREATE TABLE 中药学各论 (名称)");
        bytes = readFile(path);
        // The plain SQLite header at the start shows this file carries no key.
        QVERIFY(bytes.startsWith("SQLite format 3"));
        break;
    case OtherPassword:
        Database(path, "另一个密码", Database::Mode::Create).exec("CREATE TABLE 中药学各论 (名称)");
        bytes = readFile(path);
        break;
    case Folder:
        // A folder takes the file's name, so every open meets a directory at the database path.
        QVERIFY(QDir(fixture.directory()).mkdir(schema::referenceFile));
        break;
    }
    if (bad != Folder) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // An old time stamp shows any write, however fast it comes.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)),
                                 QFileDevice::FileModificationTime));
    }
    // Snapshots of the time stamp and the folder listing reveal any write or any stray file, such
    // as a journal or temp.mdb.
    const QDateTime modified = QFileInfo(path).lastModified();
    const QStringList folder = QDir(fixture.directory()).entryList(QDir::AllEntries | QDir::Hidden);
    const QString expected = QString(description).replace("%1", path);
    const QString password = schema::referencePassword;

    // Every entry point that opens the database must refuse the bad file with the same number and
    // the same text.
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Database", [&] { Database(path, password); }},
        {"Database::shared", [&] { Database::shared(path, password); }},
        {"Engine::OpenDatabase",
         [&] { Engine().OpenDatabase(path, false, false, connection::connectString(password)); }},
        {"DataControl::Refresh",
         [&] { runOn(fixture.connectionString(), "select * from 中药学各论"); }},
        {"Engine::CompactDatabase",
         [&] {
             Engine().CompactDatabase(path, fixture.directory() + "/temp.mdb",
                                      connection::compactLocale(password),
                                      connection::connectString(password));
         }},
    };
    for (const auto& [way, open] : ways) {
        try {
            open();
            // Reached only if the open succeeded. The way's name tells which entry point let the
            // file through.
            QFAIL(way);
        } catch (const EngineError& e) {
            QVERIFY2(e.number() == number, way);
            QCOMPARE(e.description(), expected);
        }
    }
    QCOMPARE(readFile(path), bytes);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    QCOMPARE(QDir(fixture.directory()).entryList(QDir::AllEntries | QDir::Hidden), folder);
    // After all five failures, no connection to the path may stay counted.
    QCOMPARE(Database::openConnections(path), 0);
}

void EngineTest::damagedPageIsReportedWhenRead() {
    // Only the pages a statement reads are checked: the file opens, the statement that meets
    // the damage fails, and the file stays as it was.
    ReferenceFixture fixture;
    QByteArray bytes = readFile(fixture.referencePath());
    // Worked example: 2*4096-100 = 8092, which lies inside the second 4096-byte page.
    bytes.replace(2 * 4096 - 100, 8, "damaged!"); // page 2: the first table's rows
    QFile file(fixture.referencePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    try {
        runOn(fixture.connectionString(), "select 名称 from 中药学各论 order by 编号");
        QFAIL("read a damaged page");
    } catch (const EngineError& e) {
        QCOMPARE(e.number(), 11);
        QCOMPARE(e.description(),
                 "数据库文件“" + fixture.referencePath() + "”已损坏。（错误号 11）");
    }
    // The failing read must not repair or rewrite the damaged bytes.
    QCOMPARE(readFile(fixture.referencePath()), bytes);
}

void EngineTest::createModeMakesANewFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("新建.msf");
    // Create mode makes the file. The second open, in the default mode, must then find the table.
    Database(path, "pw", Database::Mode::Create).exec("CREATE TABLE t (a)");
    QVERIFY(Database(path, "pw").hasTable("t"));
}

void EngineTest::failedSelectIntoLeavesNoNewFile_data() {
    QTest::addColumn<Runner>("runner");
    QTest::addColumn<Target>("target");
    QTest::addColumn<QString>("source"); // the statement after "Select … into [target].t "
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("targetAfter");

    const QString good = "FROM [中药学各论]";
    for (const Runner runner : {ByExecute, ByRefresh}) {
        const char* by = runner == ByExecute ? "Execute" : "Refresh";
        QTest::addRow("%s: new file, missing table", by)
            << runner << NewFile << "FROM 没有的表"
            << "找不到表“没有的表”。（错误号 1）" << false;
        QTest::addRow("%s: new file, missing column", by)
            << runner << NewFile << "FROM 中药学各论 where 没有的列 = 1"
            << "找不到列“没有的列”。（错误号 1）" << false;
        // An empty description means the statement must succeed and leave the new file with the
        // table.
        QTest::addRow("%s: new file, written", by) << runner << NewFile << good << "" << true;
        // A target that already exists must keep its file and its bytes when the statement fails.
        QTest::addRow("%s: existing database, missing table", by)
            << runner << ExistingDatabase << "FROM 没有的表"
            << "找不到表“没有的表”。（错误号 1）" << true;
        // A target keyed with another password is refused with 26, naming the target file rather
        // than the source.
        QTest::addRow("%s: existing database, other password", by)
            << runner << OtherPasswordDatabase << good
            << "不可识别的数据库格式“%1”：文件已损坏，或者不是用本程序的密码保护的数据库。"
               "（错误号 26）"
            << true;
        // A target whose folder does not exist fails with 14, and no folder or file is created.
        QTest::addRow("%s: folder missing", by)
            << runner << MissingFolder << good << "无法打开数据库文件“%1”。（错误号 14）" << false;
    }
}

void EngineTest::failedSelectIntoLeavesNoNewFile() {
    QFETCH(Runner, runner);
    QFETCH(Target, target);
    QFETCH(QString, source);
    QFETCH(QString, description);
    QFETCH(bool, targetAfter);

    ReferenceFixture fixture;
    const QString password = schema::referencePassword;
    // The MissingFolder target sits under a directory that is never created.
    const QString file =
        fixture.directory() + (target == MissingFolder ? "/无/外部.msf" : "/外部.msf");
    if (target == ExistingDatabase)
        ReferenceFixture::createReference(file, {{"黄芪", "HQ", "11", "补虚药"}});
    if (target == OtherPasswordDatabase)
        Database(file, "另一个密码", Database::Mode::Create).exec("CREATE TABLE t (a)");
    // The bytes are compared only for targets that existed beforehand.
    const QByteArray before = readFile(file);
    const QString sql = "Select * into [;database=" + file + ";pwd=" + password + "].t中药学各论 ";
    // Runs the same statement through either a DataControl refresh or Engine::Execute. Both must
    // behave alike.
    const auto run = [&](const QString& statement) {
        if (runner == ByRefresh) {
            DataControl control;
            control.SetConnectionString(fixture.connectionString());
            control.SetCommandType(DataControl::SqlText);
            control.SetRecordSource(statement);
            control.Refresh();
            return;
        }
        Engine()
            .OpenDatabase(fixture.referencePath(), false, false,
                          connection::connectString(password))
            ->Execute(statement);
    };
    try {
        run(sql + source);
        // If nothing was thrown, the row must be one that expects success.
        QVERIFY2(description.isEmpty(), "the statement ran");
    } catch (const EngineError& e) {
        QCOMPARE(e.description(), QString(description).replace("%1", file));
    }
    QCOMPARE(QFile::exists(file), targetAfter);
    if (target == ExistingDatabase || target == OtherPasswordDatabase)
        QCOMPARE(readFile(file), before);
    if (description.isEmpty())
        QCOMPARE(Database(file, password).hasTable("t中药学各论"), true);
    // No rollback journal may be left beside the target, whether the statement failed or
    // succeeded.
    QVERIFY(QDir(QFileInfo(file).path()).entryList({"*journal"}, QDir::Files).isEmpty());

    // Nothing stays attached: the same statement into another new file runs.
    const QString next = fixture.directory() + "/下一个.msf";
    run("Select * into [;database=" + next + ";pwd=" + password +
        "].t中药学各论 FROM [中药学各论]");
    QVERIFY(Database(next, password).hasTable("t中药学各论"));
}

void EngineTest::openConnectionsAreCounted() {
    ReferenceFixture fixture;
    const QString path = fixture.referencePath();
    const QString password = schema::referencePassword;
    QCOMPARE(Database::openConnections(path), 0);
    {
        // Shared opens of one path return the same object, which counts as one connection.
        auto shared = Database::shared(path, password);
        auto again = Database::shared(path, password);
        QCOMPARE(again.get(), shared.get());
        QCOMPARE(Database::openConnections(path), 1);
        Database own(path, password);
        // A path spelled with "/./" still counts against the same file. With the separate
        // Database, the count becomes 2.
        QCOMPARE(Database::openConnections(fixture.directory() + "/./ms.msf"), 2);
        auto engineDb =
            Engine().OpenDatabase(path, false, false, connection::connectString(password));
        // The engine's open database leaves the count at 2 here.
        QCOMPARE(Database::openConnections(path), 2);
        engineDb->Close();
        // A refused open with a wrong password adds nothing to the count.
        QVERIFY_THROWS_EXCEPTION(EngineError, Database(path, "wrong"));
        QCOMPARE(Database::openConnections(path), 2);
    }
    // Leaving the scope releases both the shared and the own connection.
    QCOMPARE(Database::openConnections(path), 0);
    runOn(fixture.connectionString(), "select 名称 from 中药学各论");
    // runOn's DataControl releases its connection when it is destroyed.
    QCOMPARE(Database::openConnections(path), 0);
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(EngineTest)
#include "tst_engine.moc"
