#pragma once

#include <QList>
#include <QString>

// One line of the benchmark's table: the median of our code and of the bare engine doing the
// same work.
struct BenchRow {
    QString name;
    int drugs;
    double ours;
    double bare;
};

// What a group of measurements gets: a generated reference database of `drugs` drugs in the
// program directory `directory`, and how many runs each median takes.
struct BenchSetup {
    int drugs;
    QString directory;
    QString path;             // the reference database in it
    QString connectionString; // the reference connection string of that directory
    int runs;
};

// Keeps a result alive so that the compiler cannot drop the work that made it.
void keep(long long value);

// The groups, one file each; each returns its lines for one database size.
QList<BenchRow> engineBench(const BenchSetup& setup);
QList<BenchRow> browseBench(const BenchSetup& setup);
QList<BenchRow> editorBench(const BenchSetup& setup);
QList<BenchRow> queryBench(const BenchSetup& setup);
QList<BenchRow> maintenanceBench(const BenchSetup& setup);
// Measurements that depend on no database size, run once.
QList<BenchRow> rtfBench(int runs);
