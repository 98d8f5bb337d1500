#include "data/JetDialect.h"

#include <QtTest>

class TestJetDialect : public QObject {
    Q_OBJECT

private slots:
    void translate_data();
    void translate();
    void translateExpression_data();
    void translateExpression();
    void keyQuery_data();
    void keyQuery();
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
}

void TestJetDialect::translate() {
    QFETCH(QString, jet);
    QFETCH(QStringList, engine);
    QCOMPARE(JetDialect::translate(jet), engine);
}

void TestJetDialect::translateExpression_data() {
    QTest::addColumn<QString>("jet");
    QTest::addColumn<QString>("engine");

    QTest::newRow("plain") << QStringLiteral("汉字='人'") << QStringLiteral("汉字='人'");
    QTest::newRow("bracketed name")
        << QStringLiteral(" [名称] like '人%' ") << QStringLiteral("\"名称\" like '人%'");
    QTest::newRow("date") << QStringLiteral("[日期] >= #1/2/2003# AND 备注 <> '#1/2/2003#'")
                          << QStringLiteral("\"日期\" >= '2003-01-02' AND 备注 <> '#1/2/2003#'");
}

void TestJetDialect::translateExpression() {
    QFETCH(QString, jet);
    QFETCH(QString, engine);
    QCOMPARE(JetDialect::translateExpression(jet), engine);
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
}

void TestJetDialect::keyQuery() {
    QFETCH(QString, select);
    QFETCH(QString, keys);
    QCOMPARE(JetDialect::keyQuery(select), keys);
}

QTEST_GUILESS_MAIN(TestJetDialect)
#include "tst_jetdialect.moc"
