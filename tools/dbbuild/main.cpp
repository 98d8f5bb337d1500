// herbarix-dbbuild --source DIR --unihan DIR --out DIR: writes the shipped databases ms.msf
// and db.zpt into the program directory OUT. A database that is already there is kept.

#include "DrugSources.h"
#include "UnihanTable.h"

#include "data/Database.h"
#include "data/EngineError.h"
#include "data/ReferenceSchema.h"
#include "data/Schema.h"
#include "platform/FileReplace.h"
#include "users/PasswordCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <functional>
#include <stdexcept>

namespace {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

void insertRows(Database& db, const QString& table, int columns,
                const std::function<bool(Statement&)>& bindNext) {
    QStringList marks(columns, QStringLiteral("?"));
    Statement insert(db, QStringLiteral("INSERT INTO %1 VALUES (%2)")
                             .arg(quoteIdentifier(table), marks.join(QLatin1Char(','))));
    while (bindNext(insert)) {
        insert.step();
        insert.reset();
    }
}

void writeReference(Database& db, const DrugSources& sources, const UnihanTable& unihan) {
    referenceschema::createReferenceTables(db);

    const QStringList& columns = referenceschema::drugColumns();
    qsizetype next = 0;
    insertRows(db, schema::drugTable, static_cast<int>(columns.size()), [&](Statement& insert) {
        if (next >= sources.drugs().size())
            return false;
        const DrugBlock& drug = sources.drugs().at(next++);
        const QString name = drug.fields.value(QStringLiteral("名称"));
        const CharacterInfo* first = name.isEmpty() ? nullptr : unihan.find(name.toUcs4().front());
        if (first == nullptr || first->strokes == 0)
            throw std::runtime_error(
                QStringLiteral("%1:%2: no stroke count for the first character of %3")
                    .arg(drug.file)
                    .arg(drug.line)
                    .arg(name)
                    .toStdString());
        for (int c = 0; c < columns.size(); ++c) {
            const QString& column = columns.at(c);
            QVariant value;
            if (c == schema::colSerial)
                value = static_cast<qlonglong>(next);
            else if (c == schema::colStrokes)
                value = QString::number(first->strokes);
            else if (c != schema::colPicture)
                value = drug.fields.value(column);
            insert.bind(c + 1, value);
        }
        return true;
    });

    for (const QString& table : schema::vocabularyTables) {
        const QStringList entries = sources.vocabulary(table);
        qsizetype i = 0;
        insertRows(db, table, 2, [&](Statement& insert) {
            if (i >= entries.size())
                return false;
            insert.bind(1, static_cast<qlonglong>(i + 1));
            insert.bind(2, entries.at(i++));
            return true;
        });
    }

    auto it = unihan.characters().begin();
    insertRows(db, schema::characterTable, 3, [&](Statement& insert) {
        while (it != unihan.characters().end() &&
               (it->second.strokes == 0 || it->second.mandarin.isEmpty()))
            ++it;
        if (it == unihan.characters().end())
            return false;
        const char32_t code = it->first;
        insert.bind(1, QString::fromUcs4(&code, 1));
        insert.bind(2, it->second.strokes);
        insert.bind(3, UnihanTable::toneless(it->second.mandarin));
        ++it;
        return true;
    });
}

void writeUsers(Database& db) {
    referenceschema::createUserTables(db);
    const QList<QStringList> accounts = {
        {QStringLiteral("管理员"), QStringLiteral("管理员"),
         password::pwdencode(QStringLiteral("246810"))},
        {QStringLiteral("普通"), QStringLiteral("用户"),
         password::pwdencode(QStringLiteral("123456"))},
    };
    qsizetype i = 0;
    insertRows(db, schema::userTable, 3, [&](Statement& insert) {
        if (i >= accounts.size())
            return false;
        for (int c = 0; c < 3; ++c)
            insert.bind(c + 1, accounts.at(i).at(c));
        ++i;
        return true;
    });
}

// Builds a file under a scratch name and moves it into place only when it is complete.
bool build(const QString& folder, const QString& file, const QString& password,
           const std::function<void(Database&)>& fill) {
    const QString target = QDir(folder).filePath(file);
    if (QFile::exists(target)) {
        out() << file << " exists, kept\n";
        return false;
    }
    const QString scratch = target + QStringLiteral(".building");
    QFile::remove(scratch);
    try {
        Database db(scratch, password, Database::Mode::Create);
        db.exec(QStringLiteral("BEGIN"));
        fill(db);
        db.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        QFile::remove(scratch);
        throw;
    }
    const QString failure = replaceFile(scratch, target);
    if (!failure.isEmpty()) {
        QFile::remove(scratch);
        throw std::runtime_error((target + ": " + failure).toStdString());
    }
    return true;
}

QString option(const QStringList& args, const QString& name) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString source = option(args, QStringLiteral("--source"));
    const QString unihanFolder = option(args, QStringLiteral("--unihan"));
    const QString folder = option(args, QStringLiteral("--out"));
    QTextStream err(stderr);
    if (source.isEmpty() || unihanFolder.isEmpty() || folder.isEmpty()) {
        err << "usage: herbarix-dbbuild --source DIR --unihan DIR --out DIR\n";
        return 2;
    }
    try {
        QDir().mkpath(folder);
        if (!QFile::exists(QDir(folder).filePath(schema::referenceFile))) {
            const DrugSources sources = DrugSources::load(source);
            const UnihanTable unihan = UnihanTable::load(unihanFolder);
            build(folder, schema::referenceFile, schema::referencePassword,
                  [&](Database& db) { writeReference(db, sources, unihan); });
            out() << schema::referenceFile << ": " << sources.drugs().size() << " drugs\n";
        } else {
            out() << schema::referenceFile << " exists, kept\n";
        }
        if (build(folder, schema::userFile, schema::userPassword, writeUsers))
            out() << schema::userFile << ": 2 accounts\n";
    } catch (const EngineError& e) {
        err << e.description() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
