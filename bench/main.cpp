// herbarix-bench [--sizes 1000,10000,100000] [--runs N]: medians of what the windows ask of
// the engine layer, beside the bare engine (the SQLCipher C API) doing the same work; and the
// opening of a megabyte of RTF, beside building the same document directly.

#include "BenchDatabase.h"
#include "Timing.h"

#include "browse/CatalogueBuilder.h"
#include "browse/FrmTvw.h"
#include "browse/NameListModel.h"
#include "data/ConnectionStrings.h"
#include "data/DataControl.h"
#include "data/Database.h"
#include "data/JetDialect.h"
#include "data/PinyinCollation.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "platform/RichText.h"
#include "support/FakeHost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <sqlcipher/sqlite3.h>

#include <cstdio>

namespace {

const QString kLookup = "select 名称 from 中药学各论 where 拼音 like  'dg%%'";

// The bare engine: a keyed connection and statements stepped by hand.
class Bare {
public:
    explicit Bare(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray key = schema::referencePassword.toUtf8();
        sqlite3_key(db_, key.constData(), static_cast<int>(key.size()));
        registerPinyinCollation(db_);
        sqlite3_exec(db_, "PRAGMA cipher_page_size = 4096; PRAGMA cache_size = -1048576", nullptr,
                     nullptr, nullptr);
    }
    ~Bare() { sqlite3_close(db_); }

    // Runs a statement and reads column `column` of every row as text; returns the rows.
    int read(const QString& sql, int column = 0, int maxRows = -1) {
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &st, nullptr);
        int rows = 0;
        while ((maxRows < 0 || rows < maxRows) && sqlite3_step(st) == SQLITE_ROW) {
            if (column >= 0)
                sink_ += QString::fromUtf8(
                             reinterpret_cast<const char*>(sqlite3_column_text(st, column)))
                             .size();
            ++rows;
        }
        sqlite3_finalize(st);
        return rows;
    }
    QStringList values(const QString& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr);
        QStringList list;
        while (sqlite3_step(st) == SQLITE_ROW)
            list << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        return list;
    }
    QStringList columnNames(const QString& table) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db_, ("SELECT * FROM " + quoteIdentifier(table)).toUtf8().constData(),
                           -1, &st, nullptr);
        sqlite3_step(st);
        QStringList names;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            names << QString::fromUtf8(sqlite3_column_name(st, i));
        sqlite3_finalize(st);
        return names;
    }
    long long sink_ = 0;

private:
    sqlite3* db_ = nullptr;
};

struct Row {
    QString name;
    int drugs;
    double ours;
    double bare;
};

DataControl* queryControl(DataControl& control, const QString& sql) {
    control.SetCommandType(DataControl::SqlText);
    control.SetRecordSource(sql);
    control.Refresh();
    return &control;
}

long long sink = 0;

// One paragraph of `pairs` bold and plain runs, written with one cursor in one edit: the
// least it takes to build that document.
void alternatingBold(QTextDocument& document, int pairs) {
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (int i = 0; i < pairs; ++i) {
        cursor.insertText("麻黄", bold);
        cursor.insertText("发汗散寒", QTextCharFormat());
    }
    cursor.endEditBlock();
}

QByteArray alternatingBoldRtf(int pairs) {
    QTextDocument document;
    alternatingBold(document, pairs);
    return richtext::toRtf(document);
}

// Opening a megabyte of RTF of alternating bold runs as our writer makes it, beside building
// the same document directly.
Row rtfOpen(int runs) {
    const int pairs = 100 * (1 << 20) / int(alternatingBoldRtf(100).size()) + 1;
    QTemporaryDir dir;
    const QString path = dir.filePath("runs.rtf");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(alternatingBoldRtf(pairs));
    file.close();
    const double ours = medianMs(runs, [&](int) {
        QTextDocument document;
        richtext::load(path, document);
        sink += document.characterCount();
    });
    const double direct = medianMs(runs, [&](int) {
        QTextDocument document;
        alternatingBold(document, pairs);
        sink += document.characterCount();
    });
    return Row{"rtf-open", 0, ours, direct};
}

} // namespace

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
    QList<Row> rows;
    for (const int drugs : sizes) {
        QTemporaryDir dir;
        const QString path = dir.filePath(schema::referenceFile);
        out << "generating " << drugs << " drugs …\n";
        out.flush();
        BenchDatabase::create(path, drugs);
        const QString cs = connection::referenceConnectionString(dir.path());

        // Opening: a data control on a file nobody holds, then its first recordset.
        const double openOurs = medianMs(std::min(runs, 7), [&](int) {
            DataControl control;
            control.SetConnectionString(cs);
            control.SetRecordSource(schema::drugTable);
            control.Refresh();
            sink += control.Recordset()->Fields(1).Text().size();
        });
        const double openBare = medianMs(std::min(runs, 7), [&](int) {
            Bare bare(path);
            bare.read("SELECT * FROM \"中药学各论\"", 1, 1);
        });
        rows << Row{"open", drugs, openOurs, openBare};

        DataControl control;
        control.SetConnectionString(cs);
        Bare bare(path);

        rows << Row{
            "fieldnames", drugs,
            medianMs(runs,
                     [&](int) {
                         control.SetCommandType(DataControl::TableName);
                         control.SetRecordSource(schema::drugTable);
                         control.Refresh();
                         Recordset* rs = control.Recordset();
                         for (int i = 0; i < rs->FieldCount(); ++i)
                             sink += rs->Fields(i).Name().size();
                     }),
            medianMs(runs, [&](int) { sink += bare.columnNames(schema::drugTable).size(); })};

        rows << Row{"lookup", drugs,
                    medianMs(runs,
                             [&](int) {
                                 Recordset* rs = queryControl(control, kLookup)->Recordset();
                                 for (; !rs->IsEOF(); rs->MoveNext())
                                     sink += rs->Fields(0).Text().size();
                             }),
                    medianMs(runs, [&](int) { bare.read(JetDialect::translate(kLookup).last()); })};

        // The catalogue's walk as the window runs it, without the tree.
        rows << Row{"catalogue-queries", drugs,
                    medianMs(std::min(runs, 7),
                             [&](int) {
                                 const CatalogueBuilder::Result result =
                                     CatalogueBuilder(control, [](int) {}).build();
                                 sink += result.classes.size();
                             }),
                    medianMs(std::min(runs, 7), [&](int) {
                        for (const QString& c : bare.values(CatalogueBuilder::classQuery()))
                            bare.read(CatalogueBuilder::classStatement(c), 1);
                    })};

        // The catalogue window as the browse set builds it, and one keystroke in its lookup box.
        FakeHost host(dir.path());
        const double catalogueBare = rows.last().bare;
        rows << Row{"catalogue", drugs,
                    medianMs(std::min(runs, 7),
                             [&](int) {
                                 FrmTvw catalogue(host);
                                 sink += catalogue.matches()->rowCount();
                             }),
                    catalogueBare};
        FrmTvw catalogue(host);
        const QString keystroke = "select 名称 from 中药学各论 where 笔画 like  '1%%'";
        rows << Row{
            "keystroke", drugs,
            medianMs(runs,
                     [&](int) {
                         catalogue.Text1->clear();
                         catalogue.Text1->setText("1");
                         sink += catalogue.selectedMatch().size();
                     }),
            medianMs(runs, [&](int) { bare.read(JetDialect::translate(keystroke).last()); })};

        const QStringList characters = BenchDatabase::sampleCharacters(runs + 1);
        DataControl table;
        table.SetConnectionString(cs);
        table.SetRecordSource(schema::characterTable);
        table.Refresh();
        rows << Row{"find", drugs,
                    medianMs(runs,
                             [&](int run) {
                                 Recordset* rs = table.Recordset();
                                 rs->MoveFirst();
                                 rs->Find("汉字='" + characters[run + 1] + "'");
                                 sink += rs->Fields("笔画数").Text().size();
                             }),
                    medianMs(runs, [&](int run) {
                        bare.read("SELECT 笔画数 FROM 汉字信息 WHERE 汉字='" + characters[run + 1] +
                                  "'");
                    })};
    }

    rows << rtfOpen(std::min(runs, 7));

    out << "\n"
        << qSetFieldWidth(20) << Qt::left << "measurement" << qSetFieldWidth(10) << Qt::right
        << "drugs" << qSetFieldWidth(14) << "median ms"
        << "bare ms"
        << "ratio" << qSetFieldWidth(0) << "\n";
    for (const Row& r : rows)
        out << qSetFieldWidth(20) << Qt::left << r.name << qSetFieldWidth(10) << Qt::right
            << r.drugs << qSetFieldWidth(14) << QString::number(r.ours, 'f', 3)
            << QString::number(r.bare, 'f', 3) << QString::number(r.ours / r.bare, 'f', 2)
            << qSetFieldWidth(0) << "\n";
    out << "\n";
    for (const Row& r : rows)
        out << "BENCH " << r.name << ' ' << r.drugs << ' ' << QString::number(r.ours, 'f', 3) << ' '
            << QString::number(r.ours / r.bare, 'f', 2) << "\n";
    return sink == -1 ? 1 : 0;
}
