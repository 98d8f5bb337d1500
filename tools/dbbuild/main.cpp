// herbarix-dbbuild --source DIR --unihan DIR --out DIR: writes the shipped databases ms.msf
// and db.zpt into the program directory OUT. A database that is already there is kept.

#include "DrugSources.h"
#include "UnihanTable.h"

#include "data/Database.h"
#include "data/EngineError.h"
#include "data/ReferenceSchema.h"
#include "data/Schema.h"
#include "users/PasswordCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <functional>
#include <map>
#include <stdexcept>

namespace {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

// Inserts rows as long as bindNext binds one; returns how many.
int insertRows(Database& db, const QString& table, int columns,
               const std::function<bool(Statement&)>& bindNext) {
    QStringList marks(columns, QStringLiteral("?"));
    Statement insert(db, QStringLiteral("INSERT INTO %1 VALUES (%2)")
                             .arg(quoteIdentifier(table), marks.join(QLatin1Char(','))));
    int rows = 0;
    for (; bindNext(insert); ++rows) {
        insert.step();
        insert.reset();
    }
    return rows;
}

[[noreturn]] void readingFault(const NameReading& reading, const QString& problem) {
    throw std::runtime_error(
        QStringLiteral("%1:%2: %3").arg(reading.file).arg(reading.line).arg(problem).toStdString());
}

// The readings 汉字信息 gives instead of Unihan's usual one, by code point. A listed character
// must be one the table holds, and its reading one that Unihan knows for it.
std::map<char32_t, QString> nameReadings(const DrugSources& sources, const UnihanTable& unihan) {
    std::map<char32_t, QString> readings;
    for (const NameReading& reading : sources.readings()) {
        const char32_t code = reading.character.toUcs4().front();
        const CharacterInfo* info = unihan.find(code);
        if (info == nullptr || info->strokes == 0 || info->mandarin.isEmpty())
            readingFault(reading, QStringLiteral("%1 is not in Unihan").arg(reading.character));
        QStringList known;
        for (const QString& r : (info->mandarin + QLatin1Char(' ') + info->otherReadings)
                                    .split(QLatin1Char(' '), Qt::SkipEmptyParts))
            known << UnihanTable::toneless(r);
        known.removeDuplicates();
        if (!known.contains(reading.reading))
            readingFault(reading, QStringLiteral("Unihan does not read %1 as %2 (%3)")
                                      .arg(reading.character, reading.reading,
                                           known.join(QLatin1Char(' '))));
        readings[code] = reading.reading;
    }
    return readings;
}

// Binds one drug block as row `serial` of the drug table: 编号 the serial, 笔画 the stroke count
// of the name's first character, 图片 empty, every other column from the block.
void bindDrug(Statement& insert, const DrugBlock& drug, qsizetype serial,
              const UnihanTable& unihan) {
    const QString name = drug.fields.value(QStringLiteral("名称"));
    const CharacterInfo* first = name.isEmpty() ? nullptr : unihan.find(name.toUcs4().front());
    if (first == nullptr || first->strokes == 0)
        throw std::runtime_error(
            QStringLiteral("%1:%2: no stroke count for the first character of %3")
                .arg(drug.file)
                .arg(drug.line)
                .arg(name)
                .toStdString());
    const QStringList& columns = referenceschema::drugColumns();
    for (int c = 0; c < columns.size(); ++c) {
        QVariant value;
        if (c == schema::colSerial)
            value = static_cast<qlonglong>(serial);
        else if (c == schema::colStrokes)
            value = QString::number(first->strokes);
        else if (c != schema::colPicture)
            value = drug.fields.value(columns.at(c));
        insert.bind(c + 1, value);
    }
}

int writeDrugs(Database& db, const DrugSources& sources, const UnihanTable& unihan) {
    const int columns = static_cast<int>(referenceschema::drugColumns().size());
    qsizetype next = 0;
    return insertRows(db, schema::drugTable, columns, [&](Statement& insert) {
        if (next >= sources.drugs().size())
            return false;
        const DrugBlock& drug = sources.drugs().at(next++);
        bindDrug(insert, drug, next, unihan);
        return true;
    });
}

// Fills the vocabulary tables; returns "table count" for each.
QStringList writeVocabularies(Database& db, const DrugSources& sources) {
    QStringList counts;
    for (const QString& table : schema::vocabularyTables) {
        const QStringList entries = sources.vocabulary(table);
        counts << QStringLiteral("%1 %2").arg(table).arg(entries.size());
        qsizetype i = 0;
        insertRows(db, table, 2, [&](Statement& insert) {
            if (i >= entries.size())
                return false;
            insert.bind(1, static_cast<qlonglong>(i + 1));
            insert.bind(2, entries.at(i++));
            return true;
        });
    }
    return counts;
}

// Fills 汉字信息 with every character that has a stroke count and a reading; a character of a
// drug name is read as in that name.
int writeCharacters(Database& db, const UnihanTable& unihan,
                    const std::map<char32_t, QString>& readings) {
    auto it = unihan.characters().begin();
    return insertRows(db, schema::characterTable, 3, [&](Statement& insert) {
        while (it != unihan.characters().end() &&
               (it->second.strokes == 0 || it->second.mandarin.isEmpty()))
            ++it;
        if (it == unihan.characters().end())
            return false;
        const char32_t code = it->first;
        insert.bind(1, QString::fromUcs4(&code, 1));
        insert.bind(2, it->second.strokes);
        const auto reading = readings.find(code);
        insert.bind(3, reading != readings.end() ? reading->second
                                                 : UnihanTable::toneless(it->second.mandarin));
        ++it;
        return true;
    });
}

// Fills a new reference database; returns its counts for the summary line.
QString writeReference(Database& db, const DrugSources& sources, const UnihanTable& unihan) {
    referenceschema::createReferenceTables(db);
    const int drugs = writeDrugs(db, sources, unihan);
    const QStringList vocabulary = writeVocabularies(db, sources);
    const std::map<char32_t, QString> readings = nameReadings(sources, unihan);
    const int characters = writeCharacters(db, unihan, readings);
    return QStringLiteral("%1 drugs, %2 characters (%3 read as in drug names), vocabulary %4")
        .arg(drugs)
        .arg(characters)
        .arg(readings.size())
        .arg(vocabulary.join(QStringLiteral(", ")));
}

QString writeUsers(Database& db) {
    referenceschema::createUserTables(db);
    const QList<QStringList> accounts = {
        {QStringLiteral("管理员"), QStringLiteral("管理员"),
         password::pwdencode(QStringLiteral("246810"))},
        {QStringLiteral("普通"), QStringLiteral("用户"),
         password::pwdencode(QStringLiteral("123456"))},
    };
    qsizetype i = 0;
    const int rows = insertRows(db, schema::userTable, 3, [&](Statement& insert) {
        if (i >= accounts.size())
            return false;
        for (int c = 0; c < 3; ++c)
            insert.bind(c + 1, accounts.at(i).at(c));
        ++i;
        return true;
    });
    return QStringLiteral("%1 accounts").arg(rows);
}

// Builds a file under a scratch name and moves it into place only when it is complete; a
// file already there is kept. Prints the summary fill returns.
void build(const QString& folder, const QString& file, const QString& password,
           const std::function<QString(Database&)>& fill) {
    const QString target = QDir(folder).filePath(file);
    if (QFile::exists(target)) {
        out() << file << " exists, kept\n";
        return;
    }
    const QString scratch = target + QStringLiteral(".building");
    // A build that was killed leaves its scratch file and the engine's journal of it.
    QFile::remove(scratch);
    QFile::remove(scratch + QStringLiteral("-journal"));
    QString summary;
    try {
        Database db(scratch, password, Database::Mode::Create);
        db.exec(QStringLiteral("BEGIN"));
        summary = fill(db);
        db.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        QFile::remove(scratch);
        throw;
    }
    // Unlike a plain rename, QFile::rename never replaces a file that appeared meanwhile.
    QFile built(scratch);
    if (!built.rename(target)) {
        const QString reason = built.errorString();
        built.remove();
        throw std::runtime_error((target + ": " + reason).toStdString());
    }
    out() << file << ": " << summary << "\n";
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
        build(folder, schema::referenceFile, schema::referencePassword, [&](Database& db) {
            // The sources first: a fault in them is reported before Unihan takes its time.
            const DrugSources sources = DrugSources::load(source);
            return writeReference(db, sources, UnihanTable::load(unihanFolder));
        });
        build(folder, schema::userFile, schema::userPassword, writeUsers);
    } catch (const EngineError& e) {
        err << e.description() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
