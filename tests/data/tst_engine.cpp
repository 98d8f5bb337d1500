// The engine layer on real keyed files: the statements the windows send, passwords,
// compaction and the merge of another file.

#include "data/ConnectionStrings.h"
#include "data/DataControl.h"
#include "data/Database.h"
#include "data/Engine.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "support/ReferenceFixture.h"

#include <QFile>
#include <QtTest>

namespace {

QStringList column(Recordset& rs, int index) {
    QStringList values;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        values << rs.Fields(index).Text();
    return values;
}

QStringList runOn(const QString& connectionString, const QString& sql) {
    DataControl control;
    control.SetConnectionString(connectionString);
    control.SetCommandType(DataControl::SqlText);
    control.SetRecordSource(sql);
    control.Refresh();
    return column(*control.Recordset(), 0);
}

} // namespace

class EngineTest : public QObject {
    Q_OBJECT

private slots:
    void statementsOfTheWindows_data();
    void statementsOfTheWindows();
    void userDatabaseStatements();
    void refusedStatementGivesTheEngineText();
    void wrongPasswordIsReported();
    void missingFileIsFileNotFound();
    void pinyinOrderOfText();
    void compactionKeepsPasswordAndContents();
    void compactionRefusesAnExistingDestination();
    void mergeAppendsTheRowsOfAnotherFile();
    void mergeOfAnEmptyTableAddsNothing();
    void tableDefinitions();
};

void EngineTest::statementsOfTheWindows_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("firstColumn");

    QTest::newRow("lookup by pinyin, either case")
        << "select 名称 from 中药学各论 where 拼音 like  'dg%%'" << QStringList{"当归"};
    QTest::newRow("lookup by strokes: 1 is 1 and 10 to 19")
        << "select 名称 from 中药学各论 where 笔画 like  '1%%' order by 编号"
        << QStringList{"麻黄", "桂枝", "党参"};
    QTest::newRow("lookup by name")
        << "select 名称 from 中药学各论 where 名称 like  '党%%'" << QStringList{"党参"};
    QTest::newRow("one entry") << "SELECT * FROM 中药学各论 WHERE 名称 ='麻黄'" << QStringList{"1"};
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
    QTest::newRow("top n")
        << "SELECT  TOP 2 中药学各论.名称\r\nFROM 中药学各论\r\nORDER BY  中药学各论.编号 ASC"
        << QStringList{"麻黄", "桂枝"};
    QTest::newRow("top n percent") << "SELECT  TOP 50 PERCENT 中药学各论.名称\r\nFROM "
                                      "中药学各论\r\nORDER BY  中药学各论.编号 DESC"
                                   << QStringList{"人参", "党参", "当归"};
    QTest::newRow("composed query")
        << "SELECT  TOP 20 中药学各论.名称\r\nFROM 中药学各论\r\nWHERE 中药学各论.功效 like "
           "'%%补%%'\r\nORDER BY  中药学各论.笔画 ASC"
        << QStringList{"党参", "人参", "当归"}; // 笔画 is text: "10" < "2" < "6"
    QTest::newRow("between numbers")
        << "select 名称 from 中药学各论 where 编号 BETWEEN 2 AND 4 order by 编号"
        << QStringList{"桂枝", "大黄", "当归"};
    QTest::newRow("between texts") << "SELECT  中药学各论.名称\r\nFROM 中药学各论\r\nWHERE "
                                      "中药学各论.拼音 BETWEEN 'DA' AND 'DZ'"
                                      "\r\nORDER BY  中药学各论.编号 ASC"
                                   << QStringList{"大黄", "当归", "党参"};
    QTest::newRow("group by with having and count")
        << "SELECT  中药学各论.功效分类,Count(中药学各论.名称) AS 名称之计数\r\nFROM 中药学各论\r\n"
           "GROUP BY  中药学各论.功效分类 HAVING Count(中药学各论.名称)>1\r\nORDER BY  "
           "中药学各论.功效分类 ASC"
        << QStringList{"补虚药", "解表药"};
    QTest::newRow("aggregates")
        << "SELECT  Sum(中药学各论.编号) AS 编号之和,Avg(中药学各论.编号) AS 编号之平均值,"
           "Max(中药学各论.编号) AS 编号之最大值,Min(中药学各论.编号) AS 编号之最小值\r\nFROM "
           "中药学各论"
        << QStringList{"21"};
    QTest::newRow("in with a sub-select")
        << "select 名称 from 中药学各论 where 功效分类 in (select 功效分类 from 中药学各论 where "
           "名称='人参') order by 编号"
        << QStringList{"当归", "党参", "人参"};
    QTest::newRow("bracketed names")
        << "select [名称] from [中药学各论] where [拼音]='RS'" << QStringList{"人参"};
    QTest::newRow("date literals")
        << "select 名称 from 中药学各论 where #1/2/2005# > #2005-01-01# and 编号=1"
        << QStringList{"麻黄"};
    QTest::newRow("join of two tables")
        << "SELECT  中药学各论.名称,功效分类.功效分类\r\nFROM 中药学各论,功效分类\r\nWHERE "
           "中药学各论.功效分类=功效分类.功效分类"
        << QStringList{};
    QTest::newRow("no match") << "select 名称 from 中药学各论 where 拼音 like  'zz%%'"
                              << QStringList{};
}

void EngineTest::statementsOfTheWindows() {
    QFETCH(QString, sql);
    QFETCH(QStringList, firstColumn);
    ReferenceFixture fixture;
    QCOMPARE(runOn(fixture.connectionString(), sql), firstColumn);
}

void EngineTest::userDatabaseStatements() {
    ReferenceFixture fixture;
    fixture.createUsers({{"管理员", "管理员", "x"}, {"普通", "甲", "y"}, {"普通", "乙", "z"}});
    const QString users = connection::userConnectionString(fixture.directory());
    QCOMPARE(runOn(users, "SELECT  用户  FROM dbdlzpt  WHERE dbdlzpt.类别='普通'"),
             (QStringList{"甲", "乙"}));
    QCOMPARE(runOn(users, "select * from dbdlzpt where 用户='管理员' And 类别='管理员'"),
             QStringList{"管理员"});
    // Equality is exact: case and trailing blanks count.
    QCOMPARE(runOn(users, "select * from dbdlzpt where 用户='甲 ' And 类别='普通'"), QStringList{});
}

void EngineTest::refusedStatementGivesTheEngineText() {
    ReferenceFixture fixture;
    const QByteArray before = [&] {
        QFile f(fixture.referencePath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    try {
        runOn(fixture.connectionString(), "select 名称 from 中药学各论 where 用户='It''s' And");
        QFAIL("the statement ran");
    } catch (const EngineError& e) {
        QVERIFY(e.description().contains("syntax error"));
    }
    try {
        runOn(fixture.connectionString(), "select 名称 from 没有的表");
        QFAIL("the statement ran");
    } catch (const EngineError& e) {
        QCOMPARE(e.description(), QString("no such table: 没有的表"));
    }
    QFile f(fixture.referencePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void EngineTest::wrongPasswordIsReported() {
    ReferenceFixture fixture;
    Engine engine;
    try {
        engine.OpenDatabase(fixture.referencePath(), false, false, ";pwd=wrong");
        QFAIL("opened with a wrong password");
    } catch (const EngineError& e) {
        QCOMPARE(e.description(), QString("file is encrypted or is not a database"));
    }
    DataControl control;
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
        Engine().OpenDatabase(missing, false, false, connection::connectString("x"));
        QFAIL("opened a missing file");
    } catch (const EngineError& e) {
        QCOMPARE(e.number(), EngineError::FileNotFound);
        QVERIFY(e.description().contains("none.msf"));
    }
    QVERIFY(!QFile::exists(missing));
}

void EngineTest::pinyinOrderOfText() {
    ReferenceFixture fixture({{"阿胶", "EJ", "7", "补虚药"},
                              {"白术", "BZ", "5", "补虚药"},
                              {"鳖甲", "BJ", "24", "补虚药"},
                              {"川芎", "CX", "3", "活血化瘀药"},
                              {"Aloe", "AL", "0", "泻下药"},
                              {"甘草", "GC", "5", "补虚药"}});
    QCOMPARE(runOn(fixture.connectionString(), "select 名称 from 中药学各论 order by 名称"),
             (QStringList{"阿胶", "白术", "鳖甲", "川芎", "甘草", "Aloe"}));
}

void EngineTest::compactionKeepsPasswordAndContents() {
    ReferenceFixture fixture;
    const QString compacted = fixture.directory() + "/temp.mdb";
    const QString password = schema::referencePassword;
    Engine().CompactDatabase(fixture.referencePath(), compacted,
                             connection::compactLocale(password),
                             connection::connectString(password));
    auto copy = Engine().OpenDatabase(compacted, false, false, connection::connectString(password));
    QCOMPARE(copy->OpenRecordset("中药学各论")->RecordCount(), 6L);
    QCOMPARE(copy->TableDefs().Count(), 8);
    copy->Close();
    QVERIFY_THROWS_EXCEPTION(EngineError, Engine().OpenDatabase(compacted, false, false, ";pwd=x"));
    const QString connectionString =
        connection::referenceConnectionString(fixture.directory()).replace("ms.msf", "temp.mdb");
    QCOMPARE(runOn(connectionString, "select 名称 from 中药学各论 order by 名称"),
             runOn(fixture.connectionString(), "select 名称 from 中药学各论 order by 名称"));
}

void EngineTest::compactionRefusesAnExistingDestination() {
    ReferenceFixture fixture;
    const QString password = connection::connectString(schema::referencePassword);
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
    ReferenceFixture::createReference(
        other, {{"黄芪", "HQ", "11", "补虚药"}, {"白术", "BZ", "5", "补虚药"}});
    const QString password = schema::referencePassword;
    const QString connect = connection::connectString(password);
    Engine engine;
    {
        auto source = engine.OpenDatabase(other, false, false, connect);
        source->Execute("Select * into [;database=" + fixture.referencePath() + ";pwd=" + password +
                        "].t中药学各论 FROM [中药学各论]");
        source->Close();
    }
    auto target = engine.OpenDatabase(fixture.referencePath(), false, false, connect);
    auto drugs = target->OpenRecordset("中药学各论");
    const long before = drugs->RecordCount();
    target->Execute("INSERT INTO 中药学各论  SELECT *  From t中药学各论");
    const long after = drugs->RecordCount();
    target->TableDefs().Delete("t中药学各论");
    target->Close();
    QCOMPARE(after - before, 2L);
    QCOMPARE(runOn(fixture.connectionString(),
                   "select 名称 from 中药学各论 where 功效分类='补虚药' order by 名称"),
             (QStringList{"白术", "当归", "党参", "黄芪", "人参"}));
    QVERIFY(!fixture.open()->hasTable("t中药学各论"));
}

void EngineTest::mergeOfAnEmptyTableAddsNothing() {
    ReferenceFixture fixture;
    const QString other = fixture.directory() + "/empty.msf";
    ReferenceFixture::createReference(other, QList<FixtureDrug>{});
    const QString password = schema::referencePassword;
    Engine engine;
    engine.OpenDatabase(other, false, false, connection::connectString(password))
        ->Execute("Select * into [;database=" + fixture.referencePath() + ";pwd=" + password +
                  "].t中药学各论 FROM [中药学各论]");
    auto target = engine.OpenDatabase(fixture.referencePath(), false, false,
                                      connection::connectString(password));
    auto drugs = target->OpenRecordset("中药学各论");
    const long before = drugs->RecordCount();
    target->Execute("INSERT INTO 中药学各论  SELECT *  From t中药学各论");
    QCOMPARE(drugs->RecordCount() - before, 0L);
}

void EngineTest::tableDefinitions() {
    ReferenceFixture fixture;
    auto db = Engine().OpenDatabase(fixture.referencePath(), false, false,
                                    connection::connectString(schema::referencePassword));
    auto defs = db->TableDefs();
    QCOMPARE(defs.Count(), 8);
    QCOMPARE(defs.Item(0), QString("中药学各论"));
    QCOMPARE(defs.Item(7), QString("汉字信息"));
    db->Execute("CREATE TABLE t中药学各论 (a TEXT)");
    QCOMPARE(defs.Item(8), QString("t中药学各论"));
    defs.Delete("t中药学各论");
    QCOMPARE(defs.Count(), 8);
    QVERIFY_THROWS_EXCEPTION(EngineError, defs.Delete("t中药学各论"));
    QVERIFY_THROWS_EXCEPTION(EngineError, db->OpenRecordset("没有的表"));
}

QTEST_GUILESS_MAIN(EngineTest)
#include "tst_engine.moc"
