#include "BareEngine.h"
#include "BenchGroups.h"
#include "Timing.h"

#include "app/ConditionBar.h"
#include "data/ConnectionStrings.h"
#include "data/DataControl.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "editor/DataNavigator.h"
#include "editor/FieldBoxes.h"
#include "editor/Frmedit.h"
#include "editor/Frmview.h"
#include "support/FakeHost.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

namespace {

// The drugs whose efficacy a condition search finds: every tenth one.
const QString kMarker = QStringLiteral("清热");

// A main window stand-in in a working set, its data control on the program directory's file.
void prepareHost(FakeHost& host, const QString& directory, WorkingSet set) {
    host.adodc1.SetConnectionString(connection::referenceConnectionString(directory));
    host.adodc1.SetRecordSource(schema::drugTable);
    host.adodc1.Refresh();
    host.appState.workingSet = set;
}

void choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The record editor opened on the drug table, a move to the next row, and a new drug saved.
QList<BenchRow> editorRows(const BenchSetup& setup) {
    const int runs = setup.runs;
    const int drugs = setup.drugs;
    FakeHost host(setup.directory);
    prepareHost(host, setup.directory, WorkingSet::Edit);
    BareEngine bare(setup.path);
    const QString drugTable = quoteIdentifier(schema::drugTable);
    QList<BenchRow> rows;

    rows << BenchRow{"editor-open", drugs,
                     medianMs(std::min(runs, 7),
                              [&](int) {
                                  Frmedit editor(host);
                                  keep(editor.RichTextBox1->toPlainText().size());
                              }),
                     medianMs(std::min(runs, 7), [&](int) {
                         bare.read("SELECT * FROM " + drugTable + " LIMIT 0", -1);
                         bare.read("SELECT rowid FROM " + drugTable + " ORDER BY rowid LIMIT 256",
                                   0);
                         bare.read("SELECT rowid FROM " + drugTable, 0);
                         for (int column = 0; column < 30; ++column)
                             bare.read("SELECT * FROM " + drugTable + " WHERE rowid = 1", column);
                     })};

    Frmedit editor(host);
    QToolButton* next = editor.Adodc1Bar->button(DataNavigator::Next);
    rows << BenchRow{"editor-move", drugs, medianMs(runs, [&](int) { next->click(); }),
                     medianMs(runs, [&](int run) {
                         const QString row = QString::number(run + 2);
                         for (int column = 0; column < 30; ++column)
                             bare.read("SELECT * FROM " + drugTable + " WHERE rowid = " + row,
                                       column);
                     })};

    rows << BenchRow{"editor-save", drugs,
                     medianMs(runs,
                              [&](int run) {
                                  editor.cmdAdd->click();
                                  editor.Textbnd[schema::colName]->enter(
                                      QStringLiteral("新药甲%1").arg(run));
                                  editor.Textbnd[schema::colClass]->enter(QStringLiteral("补虚药"));
                                  editor.cmdUpdate->click();
                              }),
                     medianMs(runs, [&](int run) {
                         const QString name = QStringLiteral("新药乙%1").arg(run);
                         bare.read("select * from 中药学各论 where 名称='" + name + "'", 1);
                         bare.exec("INSERT INTO " + drugTable +
                                   " (\"名称\", \"功效分类\") VALUES ('" + name + "', '补虚药')");
                     })};
    return rows;
}

// The condition bar searching a tenth of the drugs by efficacy, on a copy of the database in
// which every tenth drug's efficacy names the marker; and its value list of every name.
QList<BenchRow> conditionRows(const BenchSetup& setup) {
    const int runs = std::min(setup.runs, 7);
    const int drugs = setup.drugs;
    QTemporaryDir dir;
    const QString copy = dir.filePath(schema::referenceFile);
    QFile::copy(setup.path, copy);
    {
        BareEngine marking(copy);
        marking.exec("UPDATE " + quoteIdentifier(schema::drugTable) + " SET \"功效\" = '" +
                     kMarker + "' || \"功效\" WHERE rowid % 10 = 0");
    }
    FakeHost host(dir.path());
    prepareHost(host, dir.path(), WorkingSet::Browse);
    Frmview viewer(host);
    QToolBar toolbar;
    ConditionBar bar(host, &toolbar, [] { return nullptr; });
    bar.reset();
    BareEngine bare(copy);
    QList<BenchRow> rows;

    const QString sql = "select * from 中药学各论 where 功效 like '%%" + kMarker + "%%'";
    choose(bar.Combo2, QStringLiteral("功效"));
    choose(bar.Combo3, QStringLiteral("模糊查找"));
    rows << BenchRow{"condition-search", drugs,
                     medianMs(runs,
                              [&](int) {
                                  bar.Combo4->setEditText(kMarker);
                                  bar.tsch->trigger();
                                  keep(bar.Combo7->count());
                              }),
                     medianMs(runs, [&](int) {
                         bare.read(sql, 1);
                         bare.read("SELECT * FROM 中药学各论 WHERE 名称 ='" +
                                   bar.Combo7->itemText(0) + "'");
                     })};

    bar.Check2->click();
    rows << BenchRow{"condition-values", drugs,
                     medianMs(runs,
                              [&](int) {
                                  choose(bar.Combo2, QStringLiteral("名称"));
                                  keep(bar.Combo4->count());
                              }),
                     medianMs(runs, [&](int) {
                         bare.read("select 名称 from 中药学各论 group by 名称 order by 名称 DESC ");
                     })};
    return rows;
}

} // namespace

// The record editor and the condition search bar, as a user drives them.
QList<BenchRow> editorBench(const BenchSetup& setup) {
    return editorRows(setup) + conditionRows(setup);
}
