#include "BareEngine.h"
#include "BenchDatabase.h"
#include "BenchGroups.h"
#include "Timing.h"

#include "data/DataControl.h"
#include "data/JetDialect.h"
#include "data/Recordset.h"
#include "data/Schema.h"

namespace {

const QString kLookup = "select 名称 from 中药学各论 where 拼音 like  'dg%%'";

DataControl* queryControl(DataControl& control, const QString& sql) {
    control.SetCommandType(DataControl::SqlText);
    control.SetRecordSource(sql);
    control.Refresh();
    return &control;
}

} // namespace

// What the windows ask of the engine layer: opening, the field list, a lookup statement and
// Find on the character table.
QList<BenchRow> engineBench(const BenchSetup& setup) {
    const int runs = setup.runs;
    const int drugs = setup.drugs;
    const QString& cs = setup.connectionString;
    const QString& path = setup.path;
    QList<BenchRow> rows;
    // Opening: a data control on a file nobody holds, then its first recordset.
    const double openOurs = medianMs(std::min(runs, 7), [&](int) {
        DataControl control;
        control.SetConnectionString(cs);
        control.SetRecordSource(schema::drugTable);
        control.Refresh();
        keep(control.Recordset()->Fields(1).Text().size());
    });
    const double openBare = medianMs(std::min(runs, 7), [&](int) {
        BareEngine bare(path);
        bare.read("SELECT * FROM \"中药学各论\"", 1, 1);
    });
    rows << BenchRow{"open", drugs, openOurs, openBare};

    DataControl control;
    control.SetConnectionString(cs);
    BareEngine bare(path);

    rows << BenchRow{
        "fieldnames", drugs,
        medianMs(runs,
                 [&](int) {
                     control.SetCommandType(DataControl::TableName);
                     control.SetRecordSource(schema::drugTable);
                     control.Refresh();
                     Recordset* rs = control.Recordset();
                     for (int i = 0; i < rs->FieldCount(); ++i)
                         keep(rs->Fields(i).Name().size());
                 }),
        medianMs(runs, [&](int) { keep(bare.columnNames(schema::drugTable).size()); })};

    rows << BenchRow{
        "lookup", drugs,
        medianMs(runs,
                 [&](int) {
                     Recordset* rs = queryControl(control, kLookup)->Recordset();
                     for (; !rs->IsEOF(); rs->MoveNext())
                         keep(rs->Fields(0).Text().size());
                 }),
        medianMs(runs, [&](int) { bare.read(JetDialect::translate(kLookup).last()); })};

    // The catalogue's walk as the window runs it, without the tree.
    const QStringList characters = BenchDatabase::sampleCharacters(runs + 1);
    DataControl table;
    table.SetConnectionString(cs);
    table.SetRecordSource(schema::characterTable);
    table.Refresh();
    rows << BenchRow{"find", drugs,
                     medianMs(runs,
                              [&](int run) {
                                  Recordset* rs = table.Recordset();
                                  rs->MoveFirst();
                                  rs->Find("汉字='" + characters[run + 1] + "'");
                                  keep(rs->Fields("笔画数").Text().size());
                              }),
                     medianMs(runs, [&](int run) {
                         bare.read("SELECT 笔画数 FROM 汉字信息 WHERE 汉字='" +
                                   characters[run + 1] + "'");
                     })};
    return rows;
}
