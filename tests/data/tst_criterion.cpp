// The criteria of Recordset::Find: what a criterion says, what the engine gets for it, how it
// matches values held in memory, and the exact error for text that is no criterion.

#include "data/Criterion.h"
#include "data/EngineError.h"

#include <QtTest>

class CriterionTest : public QObject {
    Q_OBJECT

private slots:
    void engineCondition_data();
    void engineCondition();
    void refused_data();
    void refused();
    void matches_data();
    void matches();
};

void CriterionTest::engineCondition_data() {
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("condition"); // on the quoted column, its value parameter ?2
    QTest::addColumn<QVariant>("parameter");

    QTest::newRow("text") << "名称='麻黄'"
                          << "名称"
                          << R"("名称" = ?2)" << QVariant("麻黄");
    QTest::newRow("bracketed column, doubled apostrophe")
        << " [功效 分类] <> 'It''s' "
        << "功效 分类"
        << R"("功效 分类" <> ?2)" << QVariant("It's");
    QTest::newRow("whole number") << "编号 >= 4"
                                  << "编号"
                                  << R"("编号" >= ?2)" << QVariant(4LL);
    QTest::newRow("negative fraction") << "编号<-2.5"
                                       << "编号"
                                       << R"("编号" < ?2)" << QVariant(-2.5);
    QTest::newRow("exponent") << "笔画 <= 1e3"
                              << "笔画"
                              << R"("笔画" <= ?2)" << QVariant(1000.0);
    QTest::newRow("greater") << "笔画>'9'"
                             << "笔画"
                             << R"("笔画" > ?2)" << QVariant("9");
    QTest::newRow("like, engine wildcards") << "拼音 LIKE 'd%'"
                                            << "拼音"
                                            << R"("拼音" LIKE ?2)" << QVariant("d%");
    QTest::newRow("like, Jet wildcards") << "名称 like '?黄*'"
                                         << "名称"
                                         << R"("名称" LIKE ?2)" << QVariant("_黄%");
    QTest::newRow("date") << "日期 > #1/2/2003#"
                          << "日期"
                          << R"("日期" > ?2)" << QVariant("2003-01-02");
    QTest::newRow("date and time") << "日期 = #2003-01-02 1:05 PM#"
                                   << "日期"
                                   << R"("日期" = ?2)" << QVariant("2003-01-02 13:05:00");
    QTest::newRow("semicolon after") << "名称 = '麻黄';"
                                     << "名称"
                                     << R"("名称" = ?2)" << QVariant("麻黄");
}

void CriterionTest::engineCondition() {
    QFETCH(QString, criterion);
    QFETCH(QString, column);
    QFETCH(QString, condition);
    QFETCH(QVariant, parameter);
    const Criterion c = Criterion::parse(criterion);
    QCOMPARE(c.column(), column);
    QCOMPARE(c.condition("\"" + column + "\"", 2), condition);
    QCOMPARE(c.parameter(), parameter);
}

void CriterionTest::refused_data() {
    QTest::addColumn<QString>("criterion");
    QTest::newRow("nothing") << "";
    QTest::newRow("column only") << "名称";
    QTest::newRow("no value") << "名称 = ";
    QTest::newRow("no column") << "= '麻黄'";
    QTest::newRow("unclosed bracket") << "[名称 = '麻黄'";
    QTest::newRow("unknown operator") << "名称 == '麻黄'";
    QTest::newRow("operator written apart") << "名称 < = '麻黄'";
    QTest::newRow("bare word") << "名称 = 麻黄";
    QTest::newRow("unclosed text") << "名称 = '麻黄";
    QTest::newRow("apostrophe not doubled") << "名称 = 'It's'";
    QTest::newRow("two criteria") << "名称 = '麻黄' AND 编号 = 1";
    QTest::newRow("no date") << "日期 = #13/45/2003#";
    QTest::newRow("two numbers") << "编号 = 4 5";
    QTest::newRow("not a numeral") << "编号 = inf";
}

void CriterionTest::refused() {
    QFETCH(QString, criterion);
    try {
        Criterion::parse(criterion);
        QFAIL("the criterion was taken");
    } catch (const EngineError& e) {
        QCOMPARE(e.number(), 3001);
        QCOMPARE(e.description(), "条件“" + criterion + "”无效。");
    }
}

void CriterionTest::matches_data() {
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("meets");

    QTest::newRow("number above") << "编号 > 4" << QVariant(5LL) << true;
    QTest::newRow("number equal is not above") << "编号 > 4" << QVariant(4LL) << false;
    QTest::newRow("number against a real") << "编号 = 10" << QVariant(10.0) << true;
    QTest::newRow("number against text, as written") << "编号 = 10" << QVariant("10") << true;
    QTest::newRow("text of another number") << "编号 = 10" << QVariant("10.0") << false;
    QTest::newRow("null meets nothing") << "名称 <> '麻黄'" << QVariant() << false;
    QTest::newRow("other text") << "名称 <> '麻黄'" << QVariant("桂枝") << true;
    QTest::newRow("doubled apostrophe") << "名称 = 'It''s'" << QVariant("It's") << true;
    QTest::newRow("text is exact") << "名称 = 'abc'" << QVariant("ABC") << false;
    QTest::newRow("text order") << "名称 < 'b'" << QVariant("a") << true;
    QTest::newRow("like ignores case") << "拼音 like 'd%'" << QVariant("DH") << true;
    QTest::newRow("like anchors") << "拼音 like 'd%'" << QVariant("AD") << false;
    QTest::newRow("like, one character") << "名称 like '?黄'" << QVariant("大黄") << true;
    QTest::newRow("like, one character only") << "名称 like '_黄'" << QVariant("大大黄") << false;
    QTest::newRow("like, any run") << "名称 like '*黄*'" << QVariant("大黄根") << true;
    QTest::newRow("like, other symbols literal") << "名称 like 'a.c'" << QVariant("abc") << false;
    QTest::newRow("date as stored") << "日期 = #1/2/2003#" << QVariant("2003-01-02") << true;
}

void CriterionTest::matches() {
    QFETCH(QString, criterion);
    QFETCH(QVariant, value);
    QFETCH(bool, meets);
    QCOMPARE(Criterion::parse(criterion).matches(value), meets);
}

QTEST_GUILESS_MAIN(CriterionTest)
#include "tst_criterion.moc"
