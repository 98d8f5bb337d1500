// Running statements of the query builder on a real keyed file: the report blocks, the grid,
// the history and replay, failures, the statements the box refuses, and saving the report
// when the builder closes.

#include "QueryFixture.h"

#include "data/DataControl.h"
#include "data/Recordset.h"
#include "editor/DocumentPane.h"
#include "query/KeywordPanel.h"
#include "query/QueryReport.h"
#include "support/FileBytes.h"

#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace {

// Drives the query builder window over a fixture database, running statements through its text box
// and run button. Each test checks what the run appended to the report, the result grid, and the
// statement history and its combo box. It also checks the data control's record source, progress,
// status and cursor, and the message boxes and file dialogs recorded by the host's prompter.
// Keyword searches, refused statements, engine failures and a 600-row result are covered as well.
// The last tests check that closing the builder asks to save a changed report, and where and in
// which format it saves. kStamp is the header every run is expected to write before its statement.
const QString kStamp = QStringLiteral("\n\n[2003/5/1  10:20:30]\n[查询语句：]");
// The statement uses CRLF line breaks. The report stores it with plain newlines (compare via
// lines()), and the history combo shows it on one line, with each CRLF replaced by a space.
const QString kTonics = QStringLiteral("SELECT  中药学各论.名称\r\nFROM 中药学各论\r\nWHERE "
                                       "中药学各论.功效分类='补虚药'");

// The builder's report since it loaded.
struct Run : QueryFixture {
    // initial is read after QueryFixture has loaded the builder, so added() returns only what
    // later runs wrote. With the default drugs, the tonic group holds three names.
    explicit Run(const QList<FixtureDrug>& drugs = ReferenceFixture::defaultDrugs())
        : QueryFixture(drugs), initial(reportText()) {}
    QString added() const { return reportText().mid(initial.size()); }
    // Fills the text box and clicks the run button, the path a user takes; the clause store is not
    // used.
    void run(const QString& statement) const {
        builder->Text2->setPlainText(statement);
        builder->Command5->click();
    }
    int gridRows() const { return grid->DataGrid1->model()->rowCount(); }
    // Reopens the file and joins the table names, the row count and the concatenated names into
    // one string. A refused statement that changed the schema or any row would make this string
    // differ.
    QString contents() const {
        auto db = fixture.open();
        Statement count(*db, "SELECT count(*), group_concat(名称) FROM 中药学各论");
        count.step();
        return db->tableNames().join('|') + count.value(0).toString() + count.value(1).toString();
    }
    QString initial;
};

// Converts CRLF to LF, the form in which the report holds statement text.
QString lines(const QString& text) {
    QString s = text;
    return s.replace("\r\n", "\n");
}

} // namespace

class QueryRunTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void timeStamp_data();
    void timeStamp();
    void runAppendsTheNamesFound();
    void runWithoutRowsOrNames_data();
    void runWithoutRowsOrNames();
    void runOfAComposedStatisticsQuery();
    void historyHoldsEachStatementOnce();
    void replayAppendsAndKeepsTheHistory_data();
    void replayAppendsAndKeepsTheHistory();
    void replayOfAStatementWithoutRowsAppendsNothing();
    void failingStatementsShowTheEngineText_data();
    void failingStatementsShowTheEngineText();
    void statementsThatWouldChangeDataAreRefused_data();
    void statementsThatWouldChangeDataAreRefused();
    void everyDrugStaysInOneBlock();
    void keywordSearchIsReportedButNotRemembered();
    void aDoubleEnterSearchesTwice();
    void keywordSearchOverSeveralBoxes_data();
    void keywordSearchOverSeveralBoxes();
    void keywordSearchWithoutWords();
    void keywordWithAnApostropheIsSearchedFor();
    void closingAsksToSaveTheReport_data();
    void closingAsksToSaveTheReport();
    void closingWithoutAFileAsksForOne();
    void cancellingTheFileDialogKeepsTheWindowOpen();
    void aFailedSaveKeepsTheWindowOpen();
};

void QueryRunTest::initTestCase() {
    // The expected kStamp uses the Chinese date format, so every test runs with this default
    // locale.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

void QueryRunTest::timeStamp_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << "2003/5/1  10:20:30";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "01.05.03  10:20:30";
}

void QueryRunTest::timeStamp() {
    QFETCH(QLocale, locale);
    QFETCH(QString, stamp);
    QLocale::setDefault(locale);
    const QString written = queryreport::timeStamp(QDateTime(QDate(2003, 5, 1), QTime(10, 20, 30)));
    // The default is restored before QCOMPARE, because a failing compare returns from the function
    // and would leave the German locale in place for later tests.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QCOMPARE(written, stamp);
}

void QueryRunTest::runAppendsTheNamesFound() {
    Run f;
    f.run(kTonics);
    QCOMPARE(f.added(),
             kStamp + lines(kTonics) +
                 "\n[查询结果：]找到满足条件的记录共：3条。\n[详细内容：]当归，党参，人参。");
    // boxes() is empty: no message box appeared during the run.
    QVERIFY(f.boxes().isEmpty());
    QCOMPARE(f.builder->history(), QStringList{kTonics});
    QCOMPARE(f.builder->Combo5->itemText(0),
             QString("SELECT  中药学各论.名称 FROM 中药学各论 WHERE 中药学各论.功效分类='补虚药'"));
    QCOMPARE(f.gridRows(), 3);
    QVERIFY(!f.grid->DataGrid1->isHidden());
    QVERIFY(f.grid->RichTextBox1->isHidden());
    // The record source holds the statement exactly as typed, with CRLF.
    QCOMPARE(f.host.adodc1.RecordSource(), kTonics);
    QVERIFY(!f.host.progressVisible);
    QCOMPARE(f.host.statusText(MainHost::StatePanel), QString());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // A run marks the document as changed, which is what makes closing ask to save.
    QVERIFY(f.host.state().document.documentChanged);
}

void QueryRunTest::runWithoutRowsOrNames_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("rows");
    QTest::newRow("no rows") << "SELECT 名称 FROM 中药学各论 WHERE 名称='无'"
                             << "[查询结果：]未找到满足条件的记录。" << 0;
    // A result without a 名称 column writes only the result header, with no count or names, while
    // the grid still shows all six rows.
    QTest::newRow("no column 名称") << "SELECT 编号, 拼音 FROM 中药学各论"
                                    << "[查询结果：]" << 6;
}

void QueryRunTest::runWithoutRowsOrNames() {
    QFETCH(QString, statement);
    QFETCH(QString, result);
    QFETCH(int, rows);
    Run f;
    f.run(statement);
    // These statements have no CRLF, so they appear in the report exactly as typed.
    QCOMPARE(f.added(), kStamp + statement + "\n" + result);
    QCOMPARE(f.builder->history(), QStringList{statement});
    QCOMPARE(f.gridRows(), rows);
}

void QueryRunTest::runOfAComposedStatisticsQuery() {
    Run f;
    frmfind& b = *f.builder;
    // Builds the query through the tabs: Count on 名称 under statistics, then grouping on 功效分类, each
    // added with Command1. After Command6, statement() holds the composed text.
    b.Labelm[StatisticsTab]->click();
    f.clickField("中药学各论.名称");
    QueryFixture::choose(b.Combo1, "Count");
    b.Command1->click();
    b.Labelm[GroupingTab]->click();
    f.clickField("中药学各论.功效分类");
    b.Command1->click();
    b.Command6->click();
    const QString statement =
        "SELECT  中药学各论.功效分类,Count(中药学各论.名称) AS 名称之计数\r\nFROM "
        "中药学各论\r\nGROUP BY  中药学各论.功效分类";
    QCOMPARE(b.statement(), statement);
    b.Command5->click();
    // A statistics result writes the grouping and statistics clauses, then one line per group with
    // each column as "[name] value".
    QCOMPARE(f.added(), kStamp + lines(statement) +
                            "\n[统计条件：]\n[分组字段：]中药学各论.功效分类\n[统计内容：]Count("
                            "中药学各论.名称) AS 名称之计数\n[统计结果：]\n"
                            "[功效分类] 补虚药 [名称之计数] 3 \n"
                            "[功效分类] 解表药 [名称之计数] 2 \n"
                            "[功效分类] 泻下药 [名称之计数] 1 \n");
    QCOMPARE(f.gridRows(), 3);
    // Composing with statistics made the grouping the select list.
    b.Labelm[SortingTab]->click();
    QCOMPARE(b.clauses().clause(FieldsTab), QString("中药学各论.功效分类"));
}

// New statements go to the front of the history, and a statement already there keeps its place.
// Running kTonics, then other, then kTonics again therefore gives {other, kTonics}, yet the report
// gets three blocks.
void QueryRunTest::historyHoldsEachStatementOnce() {
    Run f;
    const QString other = "SELECT 名称 FROM 中药学各论 WHERE 名称='人参'";
    f.run(kTonics);
    f.run(other);
    f.run(kTonics);
    QCOMPARE(f.builder->history(), (QStringList{other, kTonics}));
    QCOMPARE(f.added().count("[查询语句：]"), 3);
}

void QueryRunTest::replayAppendsAndKeepsTheHistory_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("result");
    QTest::newRow("names")
        << kTonics << "[查询结果：]找到满足条件的记录共：3条。\n[详细内容：]当归，党参，人参。";
    // The report block is chosen from the statement's text. This Count query gets the statistics
    // block, while the next row, with a lower-case count(*), gets the names block.
    QTest::newRow("statistics by its words")
        << "SELECT 功效分类, Count(名称) AS n FROM 中药学各论 GROUP BY 功效分类"
        << "[统计结果：]\n[功效分类] 补虚药 [n] 3 \n[功效分类] 解表药 [n] 2 \n[功效分类] 泻下药 "
           "[n] 1 "
           "\n";
    QTest::newRow("lower-case functions are names")
        << "SELECT 名称, count(*) AS n FROM 中药学各论 GROUP BY 名称 HAVING 名称 = '人参'"
        << "[查询结果：]找到满足条件的记录共：1条。\n[详细内容：]人参。";
}

void QueryRunTest::replayAppendsAndKeepsTheHistory() {
    QFETCH(QString, statement);
    QFETCH(QString, result);
    Run f;
    const QString other = "SELECT 名称 FROM 中药学各论";
    f.run(statement);
    f.run(other);
    const QString before = f.reportText();
    // Index 1 is the older statement, since new entries go to the front. Activating it re-runs the
    // statement and appends a block, but leaves the history order as it was.
    f.builder->Combo5->setCurrentIndex(1);
    emit f.builder->Combo5->activated(1);
    QCOMPARE(f.reportText().mid(before.size()), kStamp + lines(statement) + "\n" + result);
    QCOMPARE(f.builder->history(), (QStringList{other, statement}));
    QCOMPARE(f.host.adodc1.RecordSource(), statement);
    QVERIFY(f.gridRows() > 0);
    QVERIFY(f.boxes().isEmpty());
}

// Replaying a statement that finds no rows appends nothing, although running it directly wrote the
// no-records line. The cursor must still be restored.
void QueryRunTest::replayOfAStatementWithoutRowsAppendsNothing() {
    Run f;
    const QString none = "SELECT 名称 FROM 中药学各论 WHERE 名称='无'";
    f.run(none);
    f.run(kTonics);
    const QString before = f.reportText();
    emit f.builder->Combo5->activated(1);
    QCOMPARE(f.reportText(), before);
    QVERIFY(f.boxes().isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void QueryRunTest::failingStatementsShowTheEngineText_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("mentions");
    // mentions is text the engine's message must contain; an empty value is contained in any text,
    // so those rows test only the box itself.
    QTest::newRow("syntax error") << "SELECT 名称 FORM 中药学各论"
                                  << "";
    QTest::newRow("unknown field") << "SELECT 无此字段 FROM 中药学各论"
                                   << "无此字段";
    QTest::newRow("empty connector")
        << "SELECT * FROM 中药学各论 WHERE 功效 LIKE '%%a%%'功效 LIKE '%%b%%'"
        << "";
    QTest::newRow("join with one side missing")
        << "SELECT  *\r\nFROM 中药学各论\r\nWHERE 中药学各论.名称="
        << "";
    QTest::newRow("row limit without number") << "SELECT  TOP  *\r\nFROM 中药学各论"
                                              << "";
    QTest::newRow("unknown table") << "SELECT * FROM 无此表"
                                   << "无此表";
}

void QueryRunTest::failingStatementsShowTheEngineText() {
    QFETCH(QString, statement);
    QFETCH(QString, mentions);
    Run f;
    f.run(kTonics);
    const QString before = f.reportText();
    f.run(statement);
    QCOMPARE(f.host.prompts.messages.size(), 1);
    const MessageBoxSpec box = f.host.prompts.messages.first();
    QCOMPARE(box.icon, MessageBoxSpec::NoIcon);
    QCOMPARE(box.title, QString("Herbarix"));
    // After this check, the next one requires at least one CJK Unified Ideograph (U+4E00 to
    // U+9FFF) in the box text.
    QVERIFY(box.text.contains(mentions));
    // The engine's text is in Chinese.
    QVERIFY2(std::any_of(box.text.begin(), box.text.end(),
                         [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }),
             qPrintable(box.text));
    // A failure leaves the report, history, progress, status and cursor as they were after the
    // earlier successful run.
    QCOMPARE(f.reportText(), before);
    QCOMPARE(f.builder->history(), QStringList{kTonics});
    QVERIFY(!f.host.progressVisible);
    QCOMPARE(f.host.statusText(MainHost::StatePanel), QString());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void QueryRunTest::statementsThatWouldChangeDataAreRefused_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");
    const QString notSelect = "这里只能运行以 SELECT 开头、返回记录的查询语句；"
                              "修改、删除数据或更改数据库的语句不会运行。";
    const QString several = "一次只能运行一条查询语句：分号“;”后面还有语句。整个语句没有运行。";
    // There are three refusals: a statement that does not start with SELECT and return rows, a
    // second statement after a semicolon, and SELECT INTO, including the form that names another
    // database file.
    const QString into =
        "SELECT … INTO 会把查询结果写入数据库中的表，不能在此运行；请去掉 INTO 子句。";
    QTest::newRow("delete") << "DELETE FROM 中药学各论" << notSelect;
    QTest::newRow("drop") << "DROP TABLE 中药学各论" << notSelect;
    QTest::newRow("update") << "UPDATE 中药学各论 SET 名称='x'" << notSelect;
    QTest::newRow("insert") << "INSERT INTO 中药学各论 (名称) VALUES ('x')" << notSelect;
    QTest::newRow("pragma") << "PRAGMA rekey='x'" << notSelect;
    QTest::newRow("attach") << "ATTACH 'x.msf' AS x" << notSelect;
    QTest::newRow("vacuum") << "VACUUM" << notSelect;
    // A leading comment holding SELECT does not let the DELETE behind it through.
    QTest::newRow("hidden behind a comment") << "/* SELECT */ DELETE FROM 中药学各论" << notSelect;
    // Anything after a semicolon refuses the whole text, even when line breaks surround the
    // semicolon.
    QTest::newRow("after a select") << "SELECT 1; DELETE FROM 中药学各论" << several;
    QTest::newRow("after a select in lines") << "SELECT 1\r\n;\r\nDROP TABLE 中药学各论" << several;
    QTest::newRow("select into") << "SELECT * INTO 副本 FROM 中药学各论" << into;
    QTest::newRow("select into a file")
        << "SELECT * INTO [;database=x.msf;pwd=1].t FROM 中药学各论" << into;
}

void QueryRunTest::statementsThatWouldChangeDataAreRefused() {
    QFETCH(QString, statement);
    QFETCH(QString, message);
    Run f;
    f.run(kTonics);
    const QString before = f.reportText();
    const QString held = f.contents();
    f.run(statement);
    QCOMPARE(f.boxes(), QStringList{message});
    QCOMPARE(f.host.prompts.messages.first().icon, MessageBoxSpec::Exclamation);
    // Comparing contents() shows the tables and rows are unchanged, and the x.msf check shows no
    // such file appeared in the fixture directory.
    QCOMPARE(f.contents(), held);
    QCOMPARE(f.reportText(), before);
    QCOMPARE(f.builder->history(), QStringList{kTonics});
    // The data control and the grid still hold the last result.
    QCOMPARE(f.host.adodc1.RecordSource(), kTonics);
    QCOMPARE(f.gridRows(), 3);
    QVERIFY(!QFile::exists(f.fixture.directory() + "/x.msf"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void QueryRunTest::everyDrugStaysInOneBlock() {
    QList<FixtureDrug> drugs;
    // 600 drugs: the report must change exactly once, end with the last two names and count all
    // 600, while the grid loads fewer rows and progress reaches 100.
    for (int i = 0; i < 600; ++i)
        drugs << FixtureDrug{QStringLiteral("药%1").arg(i), "Y", "3", "补虚药"};
    Run f(drugs);
    int changes = 0;
    QObject::connect(f.report->RichTextBox1, &QTextEdit::textChanged, f.report.get(),
                     [&changes] { ++changes; });
    f.run("SELECT 名称 FROM 中药学各论");
    // One change of the report, and the grid has only read its first rows.
    QCOMPARE(changes, 1);
    QVERIFY(f.added().endsWith("药598，药599。"));
    QVERIFY(f.added().contains("共：600条。"));
    QVERIFY(f.gridRows() < 600);
    QVERIFY(f.host.progressValues.contains(100));
}

void QueryRunTest::keywordSearchIsReportedButNotRemembered() {
    Run f;
    frmfind& b = *f.builder;
    b.Text2->setPlainText("SELECT 1");
    // Enter in a keyword box searches 功效 with LIKE and writes a block like a run. It adds nothing
    // to the history and leaves the text box with "SELECT 1".
    b.quick->Combo7->setEditText("补");
    QTest::keyClick(b.quick->Combo7, Qt::Key_Return);
    QCOMPARE(f.added(),
             kStamp + "SELECT * FROM 中药学各论 WHERE 功效 LIKE '%%补%%'\n"
                      "[查询结果：]找到满足条件的记录共：3条。\n[详细内容：]当归，党参，人参。");
    QCOMPARE(f.builder->history(), QStringList{});
    QCOMPARE(b.Text2->toPlainText(), QString("SELECT 1"));
    QCOMPARE(f.gridRows(), 3);
    QVERIFY(f.host.progressShown >= 2);
    QVERIFY(!f.host.progressVisible);
    // A box that shows its placeholder searches for it; no rows leave the grid empty.
    b.quick->Combo8->setEditText("按主治查找");
    const QString before = f.reportText();
    QTest::keyClick(b.quick->Combo8, Qt::Key_Enter);
    QCOMPARE(f.reportText().mid(before.size()),
             kStamp + "SELECT * FROM 中药学各论 WHERE 主治 LIKE '%%按主治查找%%'\n"
                      "[查询结果：]未找到满足条件的记录。");
    QCOMPARE(f.gridRows(), 0);
    // An empty box does nothing on Enter.
    b.quick->Combo9->setEditText("");
    const QString unchanged = f.reportText();
    QTest::keyClick(b.quick->Combo9, Qt::Key_Return);
    QCOMPARE(f.reportText(), unchanged);
    QVERIFY(f.boxes().isEmpty());
}

void QueryRunTest::aDoubleEnterSearchesTwice() {
    Run f;
    f.builder->show();
    QComboBox* box = f.builder->quick->Combo7;
    box->setEditText("补");
    // Both presses are queued before the first is handled.
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::postEvent(
            box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QCoreApplication::postEvent(
            box, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
    }
    // QTRY_COMPARE spins the event loop until the two posted presses have produced two separate
    // result blocks.
    QTRY_COMPARE(f.added().count("[详细内容：]当归，党参，人参。"), 2);
    QVERIFY(f.boxes().isEmpty());
    QCOMPARE(f.gridRows(), 3);
}

void QueryRunTest::keywordSearchOverSeveralBoxes_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("connector");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("names");
    // Words in one box are split at "/" into one LIKE each on 功效, joined by the chosen connector;
    // NOT is written as "AND NOT". The search button skips placeholder texts in the other boxes,
    // unlike Enter in a single box.
    QTest::newRow("two words, or") << QStringList{"补血/益肺", "", "", "", ""} << " OR "
                                   << "功效 LIKE '%%补血%%' OR 功效 LIKE '%%益肺%%'"
                                   << "当归，党参。";
    QTest::newRow("two boxes, and, placeholders ignored")
        << QStringList{"补", "按主治查找", "按性味查找", "按归经查找", "按药理查找"} << " AND "
        << "功效 LIKE '%%补%%'"
        << "当归，党参，人参。";
    QTest::newRow("not") << QStringList{"补/元气", "", "", "", ""} << " NOT "
                         << "功效 LIKE '%%补%%' AND NOT 功效 LIKE '%%元气%%'"
                         << "当归，党参。";
}

void QueryRunTest::keywordSearchOverSeveralBoxes() {
    QFETCH(QStringList, texts);
    QFETCH(QString, connector);
    QFETCH(QString, condition);
    QFETCH(QString, names);
    Run f;
    const std::array<QComboBox*, 5> boxes = f.builder->quick->boxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes.at(i)->setEditText(texts.at(qsizetype(i)));
    QueryFixture::choose(f.builder->quick->Combo12, connector);
    f.builder->quick->Command8->click();
    QVERIFY(f.added().startsWith(kStamp + "SELECT * FROM 中药学各论 WHERE " + condition + "\n"));
    QVERIFY2(f.added().endsWith(names), qPrintable(f.added()));
    QCOMPARE(f.builder->history(), QStringList{});
}

void QueryRunTest::keywordSearchWithoutWords() {
    Run f;
    // With every box empty, the search button shows one box with no icon and appends nothing.
    f.builder->quick->Command8->click();
    QCOMPARE(f.boxes(), QStringList{"请设置好你所需查找的条件。"});
    QCOMPARE(f.host.prompts.messages.first().icon, MessageBoxSpec::NoIcon);
    QCOMPARE(f.added(), QString());
}

void QueryRunTest::keywordWithAnApostropheIsSearchedFor() {
    QList<FixtureDrug> drugs = ReferenceFixture::defaultDrugs();
    // The added drug is the only one whose 功效 contains the apostrophe. The keyword box and the
    // condition tab must both find it without an engine message box.
    drugs << FixtureDrug{"洋药", "YY", "9", "其他", "治 l'ennui 之药"};
    Run f(drugs);
    f.builder->quick->Combo7->setEditText("l'ennui");
    QTest::keyClick(f.builder->quick->Combo7, Qt::Key_Return);
    QVERIFY(f.boxes().isEmpty());
    QVERIFY(f.added().endsWith("[详细内容：]洋药。"));
    // The same in the condition tab.
    frmfind& b = *f.builder;
    b.Labelm[ConditionTab]->click();
    f.clickField("中药学各论.功效");
    QueryFixture::choose(b.Combo1, "模糊查找");
    b.Combo2->setEditText("l'ennui");
    b.Command1->click();
    b.Labelm[FieldsTab]->click();
    f.clickField("中药学各论.名称");
    b.Command1->click();
    b.Command6->click();
    b.Command5->click();
    QVERIFY(f.boxes().isEmpty());
    QVERIFY(f.added().endsWith("共：1条。\n[详细内容：]洋药。"));
}

void QueryRunTest::closingAsksToSaveTheReport_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QByteArray>("starts");
    // changed decides whether a run happens first, and only a changed report asks. The file keeps
    // "old" on No or when unchanged. A lower-case ".rtf" is saved as RTF, and ".RTF" in capitals
    // as plain text.
    QTest::newRow("unchanged") << false << int(Prompter::AnswerYes) << "报告.txt" << false
                               << QByteArray("old");
    QTest::newRow("no") << true << int(Prompter::AnswerNo) << "报告.txt" << true
                        << QByteArray("old");
    QTest::newRow("yes, text") << true << int(Prompter::AnswerYes) << "报告.txt" << true
                               << QByteArray("查询结果");
    QTest::newRow("yes, rich text")
        << true << int(Prompter::AnswerYes) << "报告.rtf" << true << QByteArray("{\\rtf");
    QTest::newRow("yes, RTF in capitals is text")
        << true << int(Prompter::AnswerYes) << "报告.RTF" << true << QByteArray("查询结果");
}

void QueryRunTest::closingAsksToSaveTheReport() {
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(QString, file);
    QFETCH(bool, asked);
    QFETCH(QByteArray, starts);
    Run f;
    const QString path = f.fixture.directory() + "/" + file;
    {
        // The file is seeded with "old" so the test can tell whether it was overwritten.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    if (changed)
        f.run(kTonics);
    DocumentState& doc = f.host.state().document;
    // The document is pointed at path and marked as named, so close saves there without a file
    // dialog.
    doc.documentFile = path;
    doc.documentNamed = true;
    f.host.prompts.answers = {Prompter::Answer(answer)};
    QVERIFY(f.builder->close());
    QCOMPARE(!f.host.prompts.messages.isEmpty(), asked);
    if (asked) {
        const MessageBoxSpec box = f.host.prompts.messages.first();
        QCOMPARE(box.title, QString("保存确认"));
        QCOMPARE(box.text, QString("是否保存查询记录？"));
        QCOMPARE(box.buttons, MessageBoxSpec::YesNo);
    }
    const QByteArray saved = readFile(path);
    QVERIFY2(saved.startsWith(starts), saved.left(40).constData());
    if (starts == "查询结果")
        QVERIFY(QString::fromUtf8(saved).contains("[详细内容：]当归，党参，人参。"));
    // No temp555.tmp may remain in the fixture directory after closing.
    QVERIFY(!QFile::exists(f.fixture.directory() + "/temp555.tmp"));
    // After a confirmed save of a changed report, both documentNamed and documentChanged are
    // false.
    if (answer == Prompter::AnswerYes && changed) {
        QVERIFY(!doc.documentNamed);
        QVERIFY(!doc.documentChanged);
    }
}

void QueryRunTest::closingWithoutAFileAsksForOne() {
    Run f;
    f.run(kTonics);
    const QString path = f.fixture.directory() + "/记录.txt";
    // An unnamed document opens the save dialog with the fixture directory, a default name and a
    // filter. The queued path answers the dialog, and the saved file becomes documentFile.
    f.host.prompts.files = {path};
    QVERIFY(f.builder->close());
    QCOMPARE(f.host.prompts.dialogs.size(), 1);
    const FileDialogSpec dialog = f.host.prompts.dialogs.first();
    QCOMPARE(dialog.title, QString("保存文件"));
    QCOMPARE(dialog.defaultExtension, QString("txt"));
    QCOMPARE(dialog.folder, f.fixture.directory());
    QCOMPARE(dialog.fileName, QString("文件1.txt"));
    QCOMPARE(dialog.filter, QString("文本文件(*.txt;*.rtf) |*.txt;*.rtf|所有文件(*.*)|*.*"));
    QVERIFY(dialog.promptOverwrite);
    QVERIFY(QString::fromUtf8(readFile(path)).contains("当归，党参，人参。"));
    QCOMPARE(f.host.state().document.documentFile, path);
}

void QueryRunTest::cancellingTheFileDialogKeepsTheWindowOpen() {
    Run f;
    f.run(kTonics);
    // No path is queued for the dialog, so it returns none and close returns false. The report and
    // its changed flag remain.
    QVERIFY(!f.builder->close());
    QCOMPARE(f.host.prompts.dialogs.size(), 1);
    QVERIFY(f.host.state().document.documentChanged);
    QVERIFY(f.reportText().contains("当归，党参，人参。"));
}

void QueryRunTest::aFailedSaveKeepsTheWindowOpen() {
    Run f;
    f.run(kTonics);
    // The folder does not exist, so the save fails. The last of the two boxes names the path in
    // native separators and says the window stays open.
    const QString path = f.fixture.directory() + "/无此目录/报告.txt";
    f.host.prompts.files = {path};
    QVERIFY(!f.builder->close());
    QCOMPARE(f.host.prompts.messages.size(), 2);
    const MessageBoxSpec box = f.host.prompts.messages.last();
    QCOMPARE(box.icon, MessageBoxSpec::Exclamation);
    QVERIFY2(box.text.startsWith("无法保存文件“" + QDir::toNativeSeparators(path) + "”："),
             qPrintable(box.text));
    QVERIFY(box.text.endsWith("\n查询记录没有保存，窗口仍然打开。"));
    QVERIFY(f.host.state().document.documentChanged);
    QVERIFY(f.reportText().contains("当归，党参，人参。"));
    // A read-only document is not replaced either.
    const QString locked = f.fixture.directory() + "/只读.txt";
    {
        QFile file(locked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    // A read-only document file gets its own reason in the message and keeps its contents.
    QFile::setPermissions(locked, QFileDevice::ReadOwner);
    DocumentState& doc = f.host.state().document;
    doc.documentFile = locked;
    doc.documentNamed = true;
    QVERIFY(!f.builder->close());
    QCOMPARE(f.host.prompts.messages.last().text,
             "无法保存文件“" + QDir::toNativeSeparators(locked) +
                 "”：文件是只读的。\n查询记录没有保存，窗口仍然打开。");
    QCOMPARE(readFile(locked), QByteArray("kept"));
}

// Needs a QApplication, since the builder and its grid are widgets.
QTEST_MAIN(QueryRunTest)
#include "tst_queryrun.moc"
