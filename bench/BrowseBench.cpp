#include "BareEngine.h"
#include "BenchGroups.h"
#include "Timing.h"

#include "browse/CatalogueBuilder.h"
#include "browse/FrmTvw.h"
#include "browse/NameListModel.h"
#include "data/DataControl.h"
#include "data/JetDialect.h"
#include "support/FakeHost.h"

#include <QLineEdit>

// The catalogue's walk, the catalogue window as the browse set builds it, and one keystroke in
// its lookup box.
QList<BenchRow> browseBench(const BenchSetup& setup) {
    const int runs = setup.runs;
    const int drugs = setup.drugs;
    DataControl control;
    control.SetConnectionString(setup.connectionString);
    BareEngine bare(setup.path);
    QList<BenchRow> rows;
    // The catalogue's walk as the window runs it, without the tree.
    rows << BenchRow{"catalogue-queries", drugs,
                     medianMs(std::min(runs, 7),
                              [&](int) {
                                  const CatalogueBuilder::Result result =
                                      CatalogueBuilder(control, [](int) {}).build();
                                  keep(result.classes.size());
                              }),
                     medianMs(std::min(runs, 7), [&](int) {
                         for (const QString& c : bare.values(CatalogueBuilder::classQuery()))
                             bare.read(CatalogueBuilder::classStatement(c), 1);
                     })};

    // The catalogue window as the browse set builds it, and one keystroke in its lookup box.
    FakeHost host(setup.directory);
    const double catalogueBare = rows.last().bare;
    rows << BenchRow{"catalogue", drugs,
                     medianMs(std::min(runs, 7),
                              [&](int) {
                                  FrmTvw catalogue(host);
                                  keep(catalogue.matches()->rowCount());
                              }),
                     catalogueBare};
    FrmTvw catalogue(host);
    const QString keystroke = "select 名称 from 中药学各论 where 笔画 like  '1%%'";
    rows << BenchRow{
        "keystroke", drugs,
        medianMs(runs,
                 [&](int) {
                     catalogue.Text1->clear();
                     catalogue.Text1->setText("1");
                     keep(catalogue.selectedMatch().size());
                 }),
        medianMs(runs, [&](int) { bare.read(JetDialect::translate(keystroke).last()); })};

    return rows;
}
