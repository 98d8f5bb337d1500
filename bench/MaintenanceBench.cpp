#include "BareEngine.h"
#include "BenchDatabase.h"
#include "BenchGroups.h"
#include "Timing.h"

#include "data/Database.h"
#include "data/Schema.h"
#include "maintenance/MaintenanceCommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kMergedDrugs = 10000;

void copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    QFile::copy(from, to);
}

// An empty file for the bare engine to attach and fill: its connections make no files.
void emptyFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

// The bare engine's merge as the statements go, without checks: the other file's drug table
// copied into a transient table of the database, its rows appended, the table dropped, and
// the database compacted into the scratch file, which then takes its place.
void bareMerge(const QString& program, const QString& source) {
    const QString database = program + "/ms.msf";
    const QString scratch = program + "/temp.mdb";
    const QString key = quoteText(schema::referencePassword);
    {
        BareEngine other(source);
        other.exec(QString("ATTACH DATABASE %1 AS target KEY %2").arg(quoteText(database), key));
        other.exec("CREATE TABLE target.\"t中药学各论\" AS SELECT * FROM main.\"中药学各论\"");
        other.exec("DETACH DATABASE target");
    }
    BareEngine db(database);
    emptyFile(scratch);
    db.exec("INSERT INTO \"中药学各论\" SELECT * FROM \"t中药学各论\"");
    db.exec("DROP TABLE \"t中药学各论\"");
    db.exec(QString("ATTACH DATABASE %1 AS compacted KEY %2").arg(quoteText(scratch), key));
    db.exec("SELECT sqlcipher_export('compacted')");
    db.exec("DETACH DATABASE compacted");
    QFile::remove(database);
    QFile::rename(scratch, database);
}

} // namespace

// The whole-file commands of the data menu beside the plain work they stand on: backup and
// restore beside a plain copy of the file, compaction beside the bare sqlcipher_export, and a
// merge of 10,000 other drugs beside the bare statements of a merge.
QList<BenchRow> maintenanceBench(const BenchSetup& setup) {
    const int runs = std::min(setup.runs, 7);
    const int drugs = setup.drugs;
    const QString& database = setup.path;
    QTemporaryDir work;
    const QString plainCopy = work.filePath("copy.msf");
    const MaintenanceCommands commands(setup.directory);
    const auto row = [drugs](const QString& name, std::pair<double, double> medians) {
        return BenchRow{name, drugs, medians.first, medians.second};
    };
    const auto noPlainCopy = [&](int) { QFile::remove(plainCopy); };
    const auto copyPlainly = [&](int) { keep(QFile::copy(database, plainCopy)); };
    QList<BenchRow> rows;

    rows << row("backup", medianPairMs(
                              runs, noPlainCopy,
                              [&](int) { keep(commands.backup(work.path()).done); }, copyPlainly));

    const QString backup = work.filePath("backup/ms.msf.bak");
    rows << row("restore", medianPairMs(
                               runs, noPlainCopy, [&](int) { keep(commands.restore(backup).done); },
                               copyPlainly));

    const QString exported = work.filePath("exported.msf");
    rows << row(
        "compact",
        medianPairMs(
            runs, [&](int) { emptyFile(exported); }, [&](int) { keep(commands.compact().done); },
            [&](int) {
                BareEngine bare(database);
                bare.exec(QString("ATTACH DATABASE %1 AS compacted KEY %2")
                              .arg(quoteText(exported), quoteText(schema::referencePassword)));
                bare.exec("SELECT sqlcipher_export('compacted')");
                bare.exec("DETACH DATABASE compacted");
            }));

    // Merges work on a copy of the database, made afresh before each run.
    const QString source = work.filePath("colleague.msf");
    BenchDatabase::create(source, kMergedDrugs);
    {
        Database db(source, schema::referencePassword);
        db.exec("UPDATE \"中药学各论\" SET \"名称\" = \"名称\" || '乙'");
    }
    const QString program = work.filePath("merge");
    QDir().mkpath(program);
    const MaintenanceCommands merging(program);
    rows << row("merge", medianPairMs(
                             runs, [&](int) { copyFile(database, program + "/ms.msf"); },
                             [&](int) { keep(merging.merge(source).done); },
                             [&](int) { bareMerge(program, source); }));
    return rows;
}
