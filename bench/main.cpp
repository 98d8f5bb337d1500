// herbarix-bench [--sizes 1000,10000,100000] [--runs N]: medians of what the windows ask of
// the engine layer, beside the bare engine (the SQLCipher C API) doing the same work; and the
// opening of a megabyte of RTF, beside building the same document directly.

#include "BenchDatabase.h"
#include "BenchGroups.h"

#include "data/ConnectionStrings.h"
#include "data/Schema.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

long long sink = 0;

// The groups measured on every database size, in the order of the table.
QList<BenchRow> (*const kGroups[])(const BenchSetup&) = {
    engineBench, browseBench, editorBench, queryBench, maintenanceBench,
};

void print(QTextStream& out, const QList<BenchRow>& rows) {
    out << "\n"
        << qSetFieldWidth(20) << Qt::left << "measurement" << qSetFieldWidth(10) << Qt::right
        << "drugs" << qSetFieldWidth(14) << "median ms"
        << "bare ms"
        << "ratio" << qSetFieldWidth(0) << "\n";
    for (const BenchRow& r : rows)
        out << qSetFieldWidth(20) << Qt::left << r.name << qSetFieldWidth(10) << Qt::right
            << r.drugs << qSetFieldWidth(14) << QString::number(r.ours, 'f', 3)
            << QString::number(r.bare, 'f', 3) << QString::number(r.ours / r.bare, 'f', 2)
            << qSetFieldWidth(0) << "\n";
    out << "\n";
    for (const BenchRow& r : rows)
        out << "BENCH " << r.name << ' ' << r.drugs << ' ' << QString::number(r.ours, 'f', 3) << ' '
            << QString::number(r.ours / r.bare, 'f', 2) << "\n";
}

} // namespace

void keep(long long value) {
    sink += value;
}

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes{1000, 10000, 100000};
    int runs = 15;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--sizes") {
            sizes.clear();
            for (const QString& s : args[i + 1].split(','))
                sizes << s.toInt();
        } else if (args[i] == "--runs") {
            runs = args[i + 1].toInt();
        }
    }
    QTextStream out(stdout);
    QList<BenchRow> rows;
    for (const int drugs : sizes) {
        QTemporaryDir dir;
        const QString path = dir.filePath(schema::referenceFile);
        out << "generating " << drugs << " drugs …\n";
        out.flush();
        BenchDatabase::create(path, drugs);
        const BenchSetup setup{drugs, dir.path(), path,
                               connection::referenceConnectionString(dir.path()), runs};
        for (const auto group : kGroups)
            rows << group(setup);
    }
    rows << rtfBench(std::min(runs, 7));
    print(out, rows);
    return sink == -1 ? 1 : 0;
}
