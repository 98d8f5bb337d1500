// The conditions of the quick keyword search: words, connectors and the combination of boxes.

#include "query/KeywordSearch.h"

#include <QtTest>

class KeywordSearchTest : public QObject {
    Q_OBJECT

private slots:
    void words_data();
    void words();
    void connectors_data();
    void connectors();
    void condition_data();
    void condition();
    void combined_data();
    void combined();
    void statement();
};

// Rows show that words splits on "/" and drops only one trailing empty piece. So "补气//安神" keeps
// the empty middle word and "/安神" keeps the empty leading word. Yet "补气/" gives one word, and "/"
// alone gives a single empty word.
void KeywordSearchTest::words_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("one word") << "补气" << QStringList{"补气"};
    QTest::newRow("two words") << "补气/安神" << QStringList{"补气", "安神"};
    QTest::newRow("a trailing / adds nothing") << "补气/" << QStringList{"补气"};
    QTest::newRow("two / in a row add an empty word")
        << "补气//安神" << QStringList{"补气", "", "安神"};
    QTest::newRow("a leading / adds an empty word") << "/安神" << QStringList{"", "安神"};
    QTest::newRow("/ alone") << "/" << QStringList{""};
}

// The whole lists are compared, so the number of empty words and their positions both count.
void KeywordSearchTest::words() {
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(keywordsearch::words(text), words);
}

// connector maps each of the three offered items to a join text, and " NOT " becomes " AND NOT "
// so it negates the term after it. Any other text, including "AND" without its surrounding spaces,
// maps to an empty connector.
void KeywordSearchTest::connectors_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("connector");
    QTest::newRow("and") << " AND "
                         << " AND ";
    QTest::newRow("or") << " OR "
                        << " OR ";
    QTest::newRow("not") << " NOT "
                         << " AND NOT ";
    QTest::newRow("nothing chosen") << ""
                                    << "";
    QTest::newRow("anything else") << "AND"
                                   << "";
}

void KeywordSearchTest::connectors() {
    QFETCH(QString, chosen);
    QFETCH(QString, connector);
    QCOMPARE(keywordsearch::connector(chosen), connector);
    // This also pins the three item texts and their order, each with a space on both sides.
    QCOMPARE(keywordsearch::connectorItems(), (QStringList{" AND ", " OR ", " NOT "}));
}

// Each word becomes "column LIKE '%%word%%'", joined by the mapped connector. For example "a/b"
// with " NOT " gives "功效 LIKE '%%a%%' AND NOT 功效 LIKE '%%b%%'". An empty word still yields the
// term "%%%%", and a single quote inside a word is doubled. With an unknown connector the terms
// are simply run together.
void KeywordSearchTest::condition_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("condition");
    QTest::newRow("one word") << "补气"
                              << " AND "
                              << "功效 LIKE '%%补气%%'";
    QTest::newRow("or") << "补气/安神"
                        << " OR "
                        << "功效 LIKE '%%补气%%' OR 功效 LIKE '%%安神%%'";
    QTest::newRow("not") << "a/b"
                         << " NOT "
                         << "功效 LIKE '%%a%%' AND NOT 功效 LIKE '%%b%%'";
    QTest::newRow("empty word matches every value") << "a//b"
                                                    << " AND "
                                                    << "功效 LIKE '%%a%%' AND 功效 LIKE '%%%%' AND "
                                                       "功效 LIKE '%%b%%'";
    QTest::newRow("apostrophe doubled") << "l'a"
                                        << " AND "
                                        << "功效 LIKE '%%l''a%%'";
    QTest::newRow("no connector") << "a/b"
                                  << "x"
                                  << "功效 LIKE '%%a%%'功效 LIKE '%%b%%'";
}

void KeywordSearchTest::condition() {
    QFETCH(QString, text);
    QFETCH(QString, chosen);
    QFETCH(QString, condition);
    // condition receives the connector already mapped, so it never sees the " NOT " item itself.
    QCOMPARE(keywordsearch::condition(text, "功效", keywordsearch::connector(chosen)), condition);
}

// combined reads the five boxes in a fixed column order, and a box that is empty or still holds
// its placeholder adds nothing. The first box that contributes stands bare, and later ones are
// wrapped in parentheses with the same connector. For example "", "", "寒", "肺", "抗菌" with " NOT "
// gives "性味 … AND NOT (归经 …) AND NOT (药理作用 …)".
void KeywordSearchTest::combined_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("condition");
    QTest::newRow("nothing typed")
        << QStringList{"按功效查找", "按主治查找", "按性味查找", "按归经查找", "按药理查找"}
        << " AND "
        << "";
    QTest::newRow("empty boxes") << QStringList{"", "", "", "", ""} << " AND "
                                 << "";
    QTest::newRow("one box, first not in parentheses")
        << QStringList{"按功效查找", "", "寒", "按归经查找", ""} << " AND "
        << "性味 LIKE '%%寒%%'";
    QTest::newRow("A OR (B)") << QStringList{"补气/安神", "咳嗽", "", "", ""} << " OR "
                              << "功效 LIKE '%%补气%%' OR 功效 LIKE '%%安神%%' OR (主治 LIKE "
                                 "'%%咳嗽%%')";
    QTest::newRow("fixed order, NOT")
        << QStringList{"", "", "寒", "肺", "抗菌"} << " NOT "
        << "性味 LIKE '%%寒%%' AND NOT (归经 LIKE '%%肺%%') AND NOT (药理作用 LIKE '%%抗菌%%')";
}

void KeywordSearchTest::combined() {
    QFETCH(QStringList, texts);
    QFETCH(QString, chosen);
    QFETCH(QString, condition);
    // combined takes a fixed array of five, so the row's list is copied element by element and
    // every row must hold five texts.
    std::array<QString, 5> boxes;
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes.at(i) = texts.at(static_cast<qsizetype>(i));
    QCOMPARE(keywordsearch::combined(boxes, keywordsearch::connector(chosen)), condition);
}

// statement puts the fixed SELECT over 中药学各论 in front of the condition and leaves the condition
// text unchanged. boxes() is then checked to give the columns and placeholders in the order
// combined uses.
void KeywordSearchTest::statement() {
    QCOMPARE(keywordsearch::statement("功效 LIKE '%%a%%'"),
             QString("SELECT * FROM 中药学各论 WHERE 功效 LIKE '%%a%%'"));
    QStringList columns;
    QStringList placeholders;
    for (const keywordsearch::Box& box : keywordsearch::boxes()) {
        columns << box.column;
        placeholders << box.placeholder;
    }
    QCOMPARE(columns, (QStringList{"功效", "主治", "性味", "归经", "药理作用"}));
    QCOMPARE(placeholders,
             (QStringList{"按功效查找", "按主治查找", "按性味查找", "按归经查找", "按药理查找"}));
}

QTEST_GUILESS_MAIN(KeywordSearchTest)
#include "tst_keywordsearch.moc"
