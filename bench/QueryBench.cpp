#include "BareEngine.h"
#include "BenchGroups.h"
#include "Timing.h"

#include "data/JetDialect.h"
#include "editor/DocumentPane.h"
#include "editor/Frmfindgrid.h"
#include "editor/Frmfindtj.h"
#include "query/KeywordPanel.h"
#include "query/KeywordSearch.h"
#include "query/QueryClauses.h"
#include "query/frmfind.h"
#include "support/FakeHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

// The query working set on the tests' stand-in main window, its windows shown.
struct QueryWindows {
    explicit QueryWindows(const BenchSetup& setup)
        : host(setup.directory), connected(connect(host, setup.connectionString)) {
        report.show();
        grid.show();
        builder.show();
    }
    // A run as the user makes it: the report block appended, the grid bound and both drawn.
    void run(const QString& statement) {
        report.RichTextBox1->clear();
        builder.Text2->setPlainText(statement);
        builder.Command5->click();
        QApplication::processEvents();
        keep(grid.DataGrid1->model()->rowCount());
    }
    void clickField(const QString& text) const {
        for (int i = 0; i < builder.List2->count(); ++i)
            if (builder.List2->item(i)->text() == text)
                builder.List2->setCurrentRow(i, QItemSelectionModel::Toggle);
    }

    // The builder reads the drug table's fields as it loads.
    static bool connect(FakeHost& host, const QString& connection) {
        host.adodc1.SetConnectionString(connection);
        return true;
    }

    FakeHost host;
    bool connected;
    Frmfindtj report{host};
    Frmfindgrid grid{host};
    frmfind builder{host, [this] { return &report; }, [this] { return &grid; }};
};

// A composed statement selecting the names of the drugs a condition finds. By serial number
// it finds a tenth of the drugs reading every row, as most conditions do; by two of the twenty
// classes it finds a tenth through the index of the classes, which holds the names too.
QString composed(const QString& field, const QStringList& values, const QString& op, int type) {
    QueryClauses clauses;
    const auto typed = [type](const QString&, const QString&) { return type; };
    ClauseInputs in;
    in.tables = {"中药学各论"};
    in.fields = {"中药学各论.名称"};
    clauses.add(FieldsTab, in, typed);
    in.fields = {field};
    in.op = op;
    for (const QString& value : values) {
        in.value = value;
        clauses.add(ConditionTab, in, typed);
        in.multiple = true;
        in.connector = "OR ";
    }
    return clauses.compose(in.tables).statement;
}

const QString kStatistics = "SELECT  中药学各论.功效分类,Count(中药学各论.名称) AS 名称之计数\r\n"
                            "FROM 中药学各论\r\nGROUP BY  中药学各论.功效分类";

} // namespace

// The query builder: a composed statement run through 运行SQL with its report and grid,
// grouped statistics, the value list of every name, and a keyword search over three boxes.
QList<BenchRow> queryBench(const BenchSetup& setup) {
    const int runs = std::min(setup.runs, 7);
    // The program's own font: the report is laid out in it.
    const QFont font = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    const int drugs = setup.drugs;
    BareEngine bare(setup.path);
    QueryWindows q(setup);
    QList<BenchRow> rows;

    const auto runLine = [&](const char* name, const QString& statement) {
        const QString engine = JetDialect::translate(statement).last();
        return BenchRow{name, drugs, medianMs(runs, [&](int) { q.run(statement); }),
                        medianMs(runs, [&](int) { keep(bare.read(engine, 0)); })};
    };
    rows << runLine("query-run",
                    composed("中药学各论.编号", {QString::number(drugs / 10)}, "<=", 3));
    rows << runLine("query-run-indexed",
                    composed("中药学各论.功效分类", {"解表药", "清热药"}, "=", 202));
    rows << runLine("query-run-all", composed("中药学各论.编号", {"0"}, ">", 3));

    // Grouped statistics as the builder holds them.
    q.builder.Labelm[StatisticsTab]->click();
    q.builder.Text1->setPlainText("Count(中药学各论.名称) AS 名称之计数");
    q.builder.Labelm[GroupingTab]->click();
    q.builder.Text1->setPlainText("中药学各论.功效分类");
    rows << BenchRow{"query-stats", drugs, medianMs(runs, [&](int) { q.run(kStatistics); }),
                     medianMs(runs, [&](int) {
                         keep(bare.read(JetDialect::translate(kStatistics).last(), 1));
                     })};

    // The value list of the names, every one distinct.
    q.builder.Labelm[ConditionTab]->click();
    q.builder.Check1->setChecked(true);
    const QString distinct = "select 名称 from 中药学各论 group by 名称 order by 名称 DESC ";
    rows << BenchRow{"value-list", drugs,
                     medianMs(runs,
                              [&](int) {
                                  q.builder.List2->clearSelection();
                                  q.clickField("中药学各论.名称");
                                  keep(q.builder.Combo2->count());
                              }),
                     medianMs(runs, [&](int) { keep(bare.read(distinct, 0)); })};

    // Three boxes of two words each, any word found.
    KeywordPanel& quick = *q.builder.quick;
    quick.Combo7->setEditText("丁/七");
    quick.Combo8->setEditText("万/丈");
    quick.Combo9->setEditText("三/上");
    quick.Combo12->setCurrentIndex(quick.Combo12->findText(" OR "));
    const QString search = keywordsearch::statement(keywordsearch::combined(
        {"丁/七", "万/丈", "三/上", "", ""}, keywordsearch::connector(" OR ")));
    rows << BenchRow{
        "keyword-search", drugs,
        medianMs(runs,
                 [&](int) {
                     q.report.RichTextBox1->clear();
                     quick.Command8->click();
                     QApplication::processEvents();
                     keep(q.grid.DataGrid1->model()->rowCount());
                 }),
        medianMs(runs, [&](int) { keep(bare.read(JetDialect::translate(search).last(), 1)); })};
    return rows;
}
