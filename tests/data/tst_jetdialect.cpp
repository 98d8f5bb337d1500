#include "data/Engine.h"
#include "data/EngineError.h"
#include "data/JetDialect.h"
#include "data/Recordset.h"
#include "support/ReferenceFixture.h"

#include <QtTest>

namespace {

constexpr qsizetype kMegabyte = 1 << 20;

// `unit` repeated until the text is at least a megabyte long.
QString megabyteOf(const QString& unit) {
    return unit.repeated(kMegabyte / unit.size() + 1);
}

// `levels` SELECTs, each the FROM of the one before: `outer` around the innermost `inner`.
QString nested(const QString& outer, const QString& inner, qsizetype levels) {
    return outer.repeated(levels - 1) + inner + QString(levels - 1, u')');
}

// 药01 … 药40, numbered 1 … 40.
QList<FixtureDrug> fortyDrugs() {
    QList<FixtureDrug> drugs;
    for (int i = 1; i <= 40; ++i)
        drugs.append({QStringLiteral("药%1").arg(i, 2, 10, QLatin1Char('0')), QString(),
                      QString::number(i), QStringLiteral("解表药")});
    return drugs;
}

} // namespace

class TestJetDialect : public QObject {
    Q_OBJECT

private slots:
    void translate_data();
    void translate();
    void largeStatements_data();
    void largeStatements();
    void nestedPercentsStayLinear();
    void deepPercentsAreTooComplex_data();
    void deepPercentsAreTooComplex();
    void results_data();
    void results();
    void actionQueries_data();
    void actionQueries();
    void expressions_data();
    void expressions();
    void keyQuery_data();
    void keyQuery();

private:
    // The keyed file of fortyDrugs(), made once for the tests that run statements.
    ReferenceFixture& forty() {
        if (!forty_)
            forty_ = std::make_unique<ReferenceFixture>(fortyDrugs());
        return *forty_;
    }

    std::unique_ptr<ReferenceFixture> forty_;
};

void TestJetDialect::translate_data() {
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QStringList>("engine");

    const QString like = QStringLiteral("select 名称 from 中药学各论 where 拼音 like  'dg%%'");
    QTest::newRow("like pattern untouched") << like << QStringList{like};

    QTest::newRow("brackets outside literals only")
        << QStringLiteral("SELECT [名\"称], [中药学各论].[拼音] FROM [中药学各论] "
                          "WHERE [备注]='[x] #1/2/2003# it''s' AND 出处 = \"[y] #1/2/2003#\";  ")
        << QStringList{QStringLiteral(
               "SELECT \"名\"\"称\", \"中药学各论\".\"拼音\" FROM \"中药学各论\" "
               "WHERE \"备注\"='[x] #1/2/2003# it''s' AND 出处 = \"[y] #1/2/2003#\"")};

    QTest::newRow("date literals")
        << QStringLiteral(
               "DELETE FROM 日志 WHERE 日期 BETWEEN #12/31/2005# AND #2006-1-5 13:45:00# "
               "OR 日期 IN (#2006/02/03#, #2/3/2006 1:05 PM#, #2006-02-03 12:30 am#)")
        << QStringList{QStringLiteral(
               "DELETE FROM 日志 WHERE 日期 BETWEEN '2005-12-31' AND '2006-01-05 13:45:00' "
               "OR 日期 IN ('2006-02-03', '2006-02-03 13:05:00', '2006-02-03 00:30:00')")};

    const QString badDates = QStringLiteral(
        "UPDATE 日志 SET 备注 = 'x' WHERE 日期 = #2/30/2005# OR 日期 = #2005-12-31/1#");
    QTest::newRow("malformed dates left to the engine") << badDates << QStringList{badDates};

    QTest::newRow("top") << QStringLiteral("select   top  5 名称 from 中药学各论 order by 名称 ;")
                         << QStringList{QStringLiteral(
                                "select   名称 from 中药学各论 order by 名称 LIMIT 5")};

    QTest::newRow("distinct top")
        << QStringLiteral("Select Distinct Top 3 [功效分类] From 中药学各论")
        << QStringList{QStringLiteral("Select Distinct \"功效分类\" From 中药学各论 LIMIT 3")};

    QTest::newRow("top in a subquery")
        << QStringLiteral("SELECT * FROM 中药学各论 WHERE 名称 IN (SELECT TOP 2 名称 FROM 收藏 "
                          "ORDER BY 日期 DESC) ORDER BY 名称")
        << QStringList{
               QStringLiteral("SELECT * FROM 中药学各论 WHERE 名称 IN (SELECT 名称 FROM 收藏 "
                              "ORDER BY 日期 DESC LIMIT 2) ORDER BY 名称")};

    QTest::newRow("top percent")
        << QStringLiteral("SELECT TOP 10 PERCENT 名称, 拼音 FROM 中药学各论 "
                          "WHERE 功效分类='解表药' ORDER BY 拼音 DESC")
        << QStringList{QStringLiteral(
               "SELECT 名称, 拼音 FROM 中药学各论 WHERE 功效分类='解表药' ORDER BY 拼音 DESC "
               "LIMIT (SELECT (COUNT(*) * 10 + 99) / 100 FROM (SELECT 名称, 拼音 FROM 中药学各论 "
               "WHERE 功效分类='解表药'))")};

    QTest::newRow("words that only look like keywords")
        << QStringLiteral("SELECT topic, 'select top 1 x into y from z' FROM 中药学各论")
        << QStringList{
               QStringLiteral("SELECT topic, 'select top 1 x into y from z' FROM 中药学各论")};

    QTest::newRow("into external database")
        << QStringLiteral(
               "Select * into [;database=C:\\x\\ms.msf;pwd=￥ㄅ青山绿水白云红日书院编ǎ明月清风ぃж]"
               ".t中药学各论 FROM [中药学各论]")
        << QStringList{QStringLiteral("ATTACH DATABASE 'C:\\x\\ms.msf' AS hx_external "
                                      "KEY '￥ㄅ青山绿水白云红日书院编ǎ明月清风ぃж'"),
                       QStringLiteral("CREATE TABLE hx_external.\"t中药学各论\" AS SELECT * FROM "
                                      "\"中药学各论\""),
                       QStringLiteral("DETACH DATABASE hx_external")};

    QTest::newRow("top into external database, apostrophes")
        << QStringLiteral(
               "SELECT TOP 2 名称 INTO [;Database=/home/o'brien/ms.msf;PWD=it's].[t 备份] "
               "FROM 中药学各论 WHERE 名称 <> 'x'")
        << QStringList{
               QStringLiteral("ATTACH DATABASE '/home/o''brien/ms.msf' AS hx_external KEY 'it''s'"),
               QStringLiteral("CREATE TABLE hx_external.\"t 备份\" AS SELECT 名称 FROM 中药学各论 "
                              "WHERE 名称 <> 'x' LIMIT 2"),
               QStringLiteral("DETACH DATABASE hx_external")};

    QTest::newRow("into new table")
        << QStringLiteral("select 名称, 拼音\ninto 备份\nfrom 中药学各论 where 拼音 like 'a%'")
        << QStringList{QStringLiteral(
               "CREATE TABLE \"备份\" AS SELECT 名称, 拼音\nfrom 中药学各论 where 拼音 like 'a%'")};

    const QString insert = QStringLiteral("INSERT INTO 中药学各论  SELECT *  From t中药学各论");
    QTest::newRow("insert into select") << insert << QStringList{insert};

    QTest::newRow("blank") << QStringLiteral(" ; ") << QStringList{};

    QTest::newRow("top in the select of an insert")
        << QStringLiteral("INSERT INTO 收藏 (名称) SELECT TOP 2 名称 FROM 中药学各论 ORDER BY 编号")
        << QStringList{QStringLiteral(
               "INSERT INTO 收藏 (名称) SELECT 名称 FROM 中药学各论 ORDER BY 编号 LIMIT 2")};
    QTest::newRow("percent inside percent in a delete")
        << QStringLiteral("DELETE FROM 收藏 WHERE 名称 IN (SELECT TOP 50 PERCENT 名称 FROM "
                          "(SELECT TOP 10 PERCENT 名称 FROM 收藏))")
        << QStringList{QStringLiteral(
               "WITH hx_top1 AS (SELECT 名称 FROM 收藏) DELETE FROM 收藏 WHERE 名称 IN (SELECT "
               "名称 FROM (SELECT * FROM hx_top1 LIMIT (SELECT (COUNT(*) * 10 + 99) / 100 FROM "
               "hx_top1)) LIMIT (SELECT (COUNT(*) * 50 + 99) / 100 FROM (SELECT 名称 FROM "
               "(SELECT * FROM hx_top1 LIMIT (SELECT (COUNT(*) * 10 + 99) / 100 FROM "
               "hx_top1)))))")};

    const QString lastSelect = QStringLiteral("SELECT 名称 FROM 中药学各论 INTERSECT SELECT");
    QTest::newRow("select with nothing after it") << lastSelect << QStringList{lastSelect};

    QTest::newRow("top before a semicolon and a comment")
        << QStringLiteral("SELECT TOP 2 名称 FROM 中药学各论; -- 备注")
        << QStringList{QStringLiteral("SELECT 名称 FROM 中药学各论 LIMIT 2")};

    QTest::newRow("top in each member of a compound")
        << QStringLiteral("SELECT TOP 1 名称 FROM 中药学各论 UNION SELECT TOP 2 名称 FROM 收藏 "
                          "ORDER BY 名称")
        << QStringList{
               QStringLiteral("SELECT * FROM (SELECT 名称 FROM 中药学各论 LIMIT 1) UNION "
                              "SELECT * FROM (SELECT 名称 FROM 收藏 LIMIT 2) ORDER BY 名称")};

    QTest::newRow("top percent beside comments")
        << QStringLiteral(
               "SELECT TOP 10 PERCENT 名称 -- 名称\nFROM 中药学各论 /* 全部 */ ORDER BY 名称")
        << QStringList{QStringLiteral(
               "SELECT 名称 -- 名称\nFROM 中药学各论 /* 全部 */ ORDER BY 名称 LIMIT (SELECT "
               "(COUNT(*) * 10 + 99) / 100 FROM (SELECT 名称  \nFROM 中药学各论))")};

    QTest::newRow("top percent inside top percent")
        << QStringLiteral("SELECT TOP 50 PERCENT 名称 FROM (SELECT TOP 10 PERCENT 名称, 编号 FROM "
                          "中药学各论 ORDER BY 编号 DESC) ORDER BY 编号")
        << QStringList{QStringLiteral(
               "WITH hx_top1 AS (SELECT 名称, 编号 FROM 中药学各论 ORDER BY 编号 DESC) SELECT 名称 "
               "FROM (SELECT * FROM hx_top1 LIMIT (SELECT (COUNT(*) * 10 + 99) / 100 FROM "
               "hx_top1)) ORDER BY 编号 LIMIT (SELECT (COUNT(*) * 50 + 99) / 100 FROM (SELECT 名称 "
               "FROM (SELECT * FROM hx_top1 LIMIT (SELECT (COUNT(*) * 10 + 99) / 100 FROM "
               "hx_top1))))")};
}

void TestJetDialect::translate() {
    QFETCH(QString, jet);
    QFETCH(QStringList, engine);
    QCOMPARE(JetDialect::translate(jet), engine);
}

// Statements of a megabyte, each a shape that once took time quadratic in its length.
void TestJetDialect::largeStatements_data() {
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QString>("engine");

    const QString member = QStringLiteral(" UNION ALL SELECT TOP 1 名称 FROM 中药学各论");
    const qsizetype members = kMegabyte / member.size() + 1;
    QTest::newRow("TOP selects side by side")
        << QStringLiteral("SELECT TOP 1 名称 FROM 中药学各论") + member.repeated(members)
        << QStringLiteral("SELECT * FROM (SELECT 名称 FROM 中药学各论 LIMIT 1)") +
               QStringLiteral(" UNION ALL SELECT * FROM (SELECT 名称 FROM 中药学各论 LIMIT 1)")
                   .repeated(members);

    const QString outer = QStringLiteral("SELECT TOP 1 名称 FROM (");
    const qsizetype levels = kMegabyte / outer.size() + 1;
    QTest::newRow("TOP selects inside each other")
        << nested(outer, QStringLiteral("SELECT TOP 1 名称 FROM 中药学各论"), levels)
        << QStringLiteral("SELECT 名称 FROM (").repeated(levels - 1) +
               QStringLiteral("SELECT 名称 FROM 中药学各论 LIMIT 1") +
               QStringLiteral(") LIMIT 1").repeated(levels - 1);

    const QString comments = megabyteOf(QStringLiteral(" /* 注 */ -- 行\n"));
    QTest::newRow("comments and blanks in a select list")
        << QStringLiteral("SELECT TOP 5 PERCENT 名称,") + comments +
               QStringLiteral("拼音 FROM 中药学各论")
        << QStringLiteral("SELECT 名称,") + comments +
               QStringLiteral("拼音 FROM 中药学各论 LIMIT (SELECT (COUNT(*) * 5 + 99) / 100 FROM "
                              "(SELECT 名称,") +
               QString(comments)
                   .replace(QStringLiteral("/* 注 */"), QStringLiteral(" "))
                   .replace(QStringLiteral("-- 行"), QStringLiteral(" ")) +
               QStringLiteral("拼音 FROM 中药学各论))");

    QTest::newRow("names and dates")
        << QStringLiteral("SELECT TOP 3 [名称]") +
               megabyteOf(QStringLiteral(", [拼音], #1/2/2003#")) +
               QStringLiteral(" FROM 中药学各论")
        << QStringLiteral("SELECT \"名称\"") +
               megabyteOf(QStringLiteral(", [拼音], #1/2/2003#"))
                   .replace(QStringLiteral("[拼音]"), QStringLiteral("\"拼音\""))
                   .replace(QStringLiteral("#1/2/2003#"), QStringLiteral("'2003-01-02'")) +
               QStringLiteral(" FROM 中药学各论 LIMIT 3");
}

void TestJetDialect::largeStatements() {
    QFETCH(QString, jet);
    QFETCH(QString, engine);
    const QStringList translated = JetDialect::translate(jet);
    QCOMPARE(translated.size(), 1);
    QVERIFY(translated.first() == engine);
}

// TOP n PERCENT inside TOP n PERCENT: the translation grows with the statement, not with
// two to the power of its depth. Every level but the outermost becomes a named table.
void TestJetDialect::nestedPercentsStayLinear() {
    const int levels = 12;
    const QString jet =
        nested(QStringLiteral("SELECT TOP 50 PERCENT 名称 FROM ("),
               QStringLiteral("SELECT TOP 50 PERCENT 名称 FROM 中药学各论"), levels);
    const QStringList translated = JetDialect::translate(jet);
    QCOMPARE(translated.size(), 1);
    const QString& engine = translated.first();
    QVERIFY2(engine.size() < 4 * jet.size(), qPrintable(QString::number(engine.size())));
    QVERIFY(engine.startsWith(QStringLiteral(
        "WITH hx_top1 AS (SELECT 名称 FROM 中药学各论), hx_top2 AS (SELECT 名称 FROM "
        "(SELECT * FROM hx_top1 LIMIT (SELECT (COUNT(*) * 50 + 99) / 100 FROM "
        "hx_top1))), ")));
    QCOMPARE(engine.count(QStringLiteral(" AS (")), levels - 1);
    const QString rows = QStringLiteral("SELECT * FROM hx_top11 LIMIT (SELECT (COUNT(*) * 50 + 99) "
                                        "/ 100 FROM hx_top11)");
    QVERIFY(engine.endsWith(QStringLiteral(") SELECT 名称 FROM (%1) LIMIT (SELECT (COUNT(*) * 50 + "
                                           "99) / 100 FROM (SELECT 名称 FROM (%1)))")
                                .arg(rows)));

    // 20, 10, 5, 3, 2 and then 1 row, in table order.
    const std::unique_ptr<Recordset> rs = Recordset::openQuery(forty().open(), engine);
    QCOMPARE(rs->FieldNames(), QStringList{QStringLiteral("名称")});
    QCOMPARE(rs->Fields(0).Text(), QStringLiteral("药01"));
    rs->MoveNext();
    QVERIFY(rs->IsEOF());
}

// The engine expands each level of TOP n PERCENT twice; deeper nesting than it can take in
// reasonable time is refused before it reaches the engine.
void TestJetDialect::deepPercentsAreTooComplex_data() {
    QTest::addColumn<QString>("jet");
    const QString outer = QStringLiteral("SELECT TOP 50 PERCENT 名称 FROM (");
    const QString inner = QStringLiteral("SELECT TOP 50 PERCENT 名称 FROM 中药学各论");
    QTest::newRow("24 levels") << nested(outer, inner, 24);
    QTest::newRow("a megabyte of levels") << nested(outer, inner, int(kMegabyte / outer.size()));
    QTest::newRow("a megabyte of percent selects")
        << megabyteOf(QStringLiteral("SELECT TOP 1 PERCENT "));
}

void TestJetDialect::deepPercentsAreTooComplex() {
    QFETCH(QString, jet);
    try {
        JetDialect::translate(jet);
        QFAIL("translated");
    } catch (const EngineError& e) {
        QCOMPARE(e.number(), 3360);
        QCOMPARE(e.description(), QStringLiteral("查询过于复杂。"));
    }
}

// Translated statements run on a keyed file of 40 drugs give the rows and the column names
// the Jet statement asks for.
void TestJetDialect::results_data() {
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("rows");

    const QStringList name{QStringLiteral("名称")};
    QTest::newRow("top before a semicolon and a comment")
        << QStringLiteral("SELECT TOP 2 名称 FROM 中药学各论 ORDER BY 编号; -- 前两味") << name
        << QStringList{"药01", "药02"};
    QTest::newRow("top in each member of a union")
        << QStringLiteral(
               "SELECT TOP 1 名称 FROM 中药学各论 UNION SELECT TOP 2 名称 FROM 中药学各论 "
               "WHERE 编号 > 30 ORDER BY 名称")
        << name << QStringList{"药01", "药31", "药32"};
    QTest::newRow("top in a member with an order of its own")
        << QStringLiteral("SELECT TOP 2 名称 FROM 中药学各论 ORDER BY 编号 DESC UNION ALL "
                          "SELECT TOP 1 名称 FROM 中药学各论")
        << name << QStringList{"药40", "药39", "药01"};
    QTest::newRow("percent in a member of a union")
        << QStringLiteral("SELECT TOP 10 PERCENT 名称 FROM 中药学各论 ORDER BY 编号 DESC UNION ALL "
                          "SELECT 名称 FROM 中药学各论 WHERE 编号 = 1")
        << name << QStringList{"药40", "药39", "药38", "药37", "药01"};
    QTest::newRow("percent before a comment")
        << QStringLiteral("SELECT TOP 10 PERCENT 名称 FROM 中药学各论 -- 一成\nORDER BY 编号 DESC")
        << name << QStringList{"药40", "药39", "药38", "药37"};
    QTest::newRow("percent of a percent of a percent")
        << QStringLiteral("SELECT TOP 30 PERCENT 名称 FROM (SELECT TOP 50 PERCENT 名称, 编号 FROM "
                          "(SELECT TOP 50 PERCENT 名称, 编号 FROM 中药学各论 ORDER BY 编号 DESC) "
                          "ORDER BY 编号) ORDER BY 编号 DESC")
        << name << QStringList{"药30", "药29", "药28"};
    // 20, 10, 5, 3, 2 and then 1 row.
    QTest::newRow("twelve levels of percent")
        << nested(QStringLiteral("SELECT TOP 50 PERCENT 名称, 编号 FROM ("),
                  QStringLiteral(
                      "SELECT TOP 50 PERCENT 名称, 编号 FROM 中药学各论 ORDER BY 编号 DESC"),
                  10)
        << QStringList{"名称", "编号"} << QStringList{"药40"};
    QTest::newRow("percent in a subquery of the condition")
        << QStringLiteral(
               "SELECT 名称 FROM 中药学各论 WHERE 编号 IN (SELECT TOP 5 PERCENT 编号 FROM "
               "中药学各论 WHERE 编号 IN (SELECT TOP 50 PERCENT 编号 FROM 中药学各论 "
               "ORDER BY 编号 DESC) ORDER BY 编号) ORDER BY 名称 DESC")
        << name << QStringList{"药21"};
}

void TestJetDialect::results() {
    QFETCH(QString, jet);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, rows);
    QStringList names;
    QStringList values;
    try {
        const std::unique_ptr<Recordset> rs =
            Recordset::openQuery(forty().open(), JetDialect::translate(jet).last());
        for (int i = 0; i < rs->FieldCount(); ++i)
            names << rs->Fields(i).Name();
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
            values << rs->Fields(0).Text();
    } catch (const EngineError& e) {
        QFAIL(e.what());
    }
    QCOMPARE(names, columns);
    QCOMPARE(values, rows);
}

// A TOP in a subquery of an action query limits that subquery.
void TestJetDialect::actionQueries_data() {
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("delete the last two")
        << QStringLiteral("DELETE FROM 中药学各论 WHERE 编号 IN (SELECT TOP 2 编号 FROM 中药学各论 "
                          "ORDER BY 编号 DESC)")
        << QStringList{"麻黄", "桂枝", "大黄", "当归"};
    // Half of the six is three; one percent of three is one.
    QTest::newRow("delete one percent of the last half")
        << QStringLiteral("DELETE FROM 中药学各论 WHERE 编号 IN (SELECT TOP 1 PERCENT 编号 FROM "
                          "(SELECT TOP 50 PERCENT 编号 FROM 中药学各论 ORDER BY 编号 DESC))")
        << QStringList{"麻黄", "桂枝", "大黄", "当归", "党参"};
}

void TestJetDialect::actionQueries() {
    QFETCH(QString, jet);
    QFETCH(QStringList, left);
    ReferenceFixture fixture;
    QStringList names;
    try {
        EngineDatabase(fixture.open()).Execute(jet);
        const std::unique_ptr<Recordset> rs = Recordset::openQuery(
            fixture.open(), QStringLiteral("SELECT 名称 FROM 中药学各论 ORDER BY 编号"));
        for (rs->MoveFirst(); !rs->IsEOF(); rs->MoveNext())
            names << rs->Fields(0).Text();
    } catch (const EngineError& e) {
        QFAIL(e.what());
    }
    QCOMPARE(names, left);
}

void TestJetDialect::expressions_data() {
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QString>("engine");

    QTest::newRow("plain") << QStringLiteral("汉字='人'") << QStringLiteral("汉字='人'");
    QTest::newRow("bracketed name")
        << QStringLiteral(" [名称] like '人%' ") << QStringLiteral("\"名称\" like '人%'");
    QTest::newRow("date") << QStringLiteral("[日期] >= #1/2/2003# AND 备注 <> '#1/2/2003#'")
                          << QStringLiteral("\"日期\" >= '2003-01-02' AND 备注 <> '#1/2/2003#'");
}

void TestJetDialect::expressions() {
    // Text that is no statement only has its bracketed names and dates rewritten.
    QFETCH(QString, jet);
    QFETCH(QString, engine);
    QCOMPARE(JetDialect::translate(jet), QStringList{engine});
}

void TestJetDialect::keyQuery_data() {
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("keys");

    QTest::newRow("where") << QStringLiteral("select 名称 from 中药学各论 where 拼音 like  'dg%%'")
                           << QStringLiteral(
                                  "SELECT rowid FROM 中药学各论 where 拼音 like  'dg%%'");
    QTest::newRow("limit without an order")
        << QStringLiteral("select 名称 from 中药学各论 LIMIT 3")
        << QStringLiteral("SELECT rowid FROM 中药学各论 ORDER BY rowid LIMIT 3");
    QTest::newRow("limit with an order")
        << QStringLiteral("select 名称 from 中药学各论 order by 名称 LIMIT 3")
        << QStringLiteral("SELECT rowid FROM 中药学各论 order by 名称 LIMIT 3");
    QTest::newRow("order by and limit")
        << QStringLiteral(
               "SELECT * FROM 中药学各论 WHERE 功效分类='解表药' ORDER BY 名称 ASC LIMIT 5;")
        << QStringLiteral(
               "SELECT rowid FROM 中药学各论 WHERE 功效分类='解表药' ORDER BY 名称 ASC LIMIT 5");
    QTest::newRow("in subquery")
        << QStringLiteral("select * from 中药学各论 where 名称 in (select 名称 from 收藏, 日志 "
                          "group by 名称) order by 名称")
        << QStringLiteral("SELECT rowid FROM 中药学各论 where 名称 in (select 名称 from 收藏, 日志 "
                          "group by 名称) order by 名称");
    QTest::newRow("keywords inside names and literals")
        << QStringLiteral(
               "select fromage, \"a from b\", [x, y], max(a, b), (select count(*) from u) "
               "from \"奶酪\" where c = 'from x, y group by z'")
        << QStringLiteral("SELECT rowid FROM \"奶酪\" where c = 'from x, y group by z'");

    const auto none = [](const char* tag, const char* select) {
        QTest::newRow(tag) << QString::fromUtf8(select) << QString();
    };
    none("group by", "select 功效分类 from 中药学各论 group by 功效分类");
    none("distinct", "SELECT DISTINCT 功效分类 FROM 中药学各论");
    none("aggregate", "select 1 + Count(*) from 中药学各论 where 功效分类='解表药'");
    none("compound", "select 名称 from 中药学各论 union select 名称 from 收藏");
    none("join", "select a.名称 from 中药学各论 a left join 收藏 b on a.名称 = b.名称");
    none("two tables", "select * from 中药学各论, 收藏 where 1");
    none("subquery in from", "select * from (select * from 中药学各论)");
    none("not a select", "UPDATE 中药学各论 SET 名称 = 'select x from y'");

    const QString comments = megabyteOf(QStringLiteral(" /* 注 */ -- 行\n"));
    QTest::newRow("a megabyte of comments in the select list")
        << QStringLiteral("select 名称,") + comments +
               QStringLiteral("max(拼音, 笔画) from 中药学各论")
        << QStringLiteral("SELECT rowid FROM 中药学各论");
}

void TestJetDialect::keyQuery() {
    QFETCH(QString, select);
    QFETCH(QString, keys);
    QCOMPARE(JetDialect::keyQuery(select), keys);
}

QTEST_GUILESS_MAIN(TestJetDialect)
#include "tst_jetdialect.moc"
