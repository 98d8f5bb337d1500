#include "DrugSources.h"

#include "data/ReferenceSchema.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <stdexcept>
#include <utility>

namespace {

// Columns the builder fills itself.
const QStringList& derivedColumns() {
    static const QStringList columns = {QStringLiteral("编号"), QStringLiteral("笔画"),
                                        QStringLiteral("图片")};
    return columns;
}

[[noreturn]] void fault(const QString& file, int line, const QString& problem) {
    throw std::runtime_error(
        QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(problem).toStdString());
}

QStringList readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("cannot read " + path).toStdString());
    // The decoder drops the byte-order mark some editors put at the start of a UTF-8 file.
    const QString text = QStringDecoder(QStringDecoder::Utf8).decode(file.readAll());
    return text.split(QLatin1Char('\n'));
}

void finishBlock(DrugBlock& block, QList<DrugBlock>& drugs, QSet<QString>& names) {
    if (block.fields.isEmpty())
        return;
    for (const QString& column : referenceschema::drugColumns()) {
        if (!derivedColumns().contains(column) && !block.fields.contains(column))
            fault(block.file, block.line, QStringLiteral("field %1 missing").arg(column));
    }
    const QString name = block.fields.value(QStringLiteral("名称"));
    if (names.contains(name))
        fault(block.file, block.line, QStringLiteral("名称 %1 given twice").arg(name));
    names.insert(name);
    drugs.append(block);
    block = DrugBlock();
}

// The lines of an optional list file that carry an entry, split at blanks into at most
// `fields` parts, with their line numbers; a missing file has none.
QList<std::pair<int, QStringList>> listEntries(const QString& path, int fields) {
    QList<std::pair<int, QStringList>> entries;
    if (!QFile::exists(path))
        return entries;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList lines = readLines(path);
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QStringList parts = line.split(blanks);
        if (parts.size() > fields)
            parts = parts.mid(0, fields - 1) << line.section(blanks, fields - 1);
        if (parts.size() != fields)
            fault(path, i + 1, QStringLiteral("expected %1 fields").arg(fields));
        entries.append({i + 1, parts});
    }
    return entries;
}

// "参 shen 人参": the character, its reading in drug names and a drug that shows it.
QList<NameReading> loadReadings(const QString& path, const QSet<QString>& names) {
    static const QRegularExpression plain(QStringLiteral("^[a-zü]+$"));
    QList<NameReading> readings;
    QSet<QString> seen;
    for (const auto& [line, parts] : listEntries(path, 3)) {
        const NameReading reading{parts.at(0), parts.at(1), parts.at(2), path, line};
        if (reading.character.toUcs4().size() != 1)
            fault(path, line, QStringLiteral("%1 is not one character").arg(reading.character));
        if (seen.contains(reading.character))
            fault(path, line, QStringLiteral("%1 given twice").arg(reading.character));
        seen.insert(reading.character);
        if (!plain.match(reading.reading).hasMatch())
            fault(path, line,
                  QStringLiteral("reading %1 is not lower-case pinyin without tones")
                      .arg(reading.reading));
        if (!names.contains(reading.example) || !reading.example.contains(reading.character))
            fault(path, line,
                  QStringLiteral("%1 is no drug whose name has %2")
                      .arg(reading.example, reading.character));
        readings.append(reading);
    }
    return readings;
}

// "名称 理由": a drug and why its initials differ from what the character table gives.
QMap<QString, QString> loadExceptions(const QString& path, const QSet<QString>& names) {
    QMap<QString, QString> exceptions;
    for (const auto& [line, parts] : listEntries(path, 2)) {
        if (!names.contains(parts.at(0)))
            fault(path, line, QStringLiteral("%1 is no drug").arg(parts.at(0)));
        if (exceptions.contains(parts.at(0)))
            fault(path, line, QStringLiteral("%1 given twice").arg(parts.at(0)));
        exceptions.insert(parts.at(0), parts.at(1));
    }
    return exceptions;
}

} // namespace

QStringList DrugSources::terms(const QString& value) {
    static const QRegularExpression separators(QStringLiteral("[，、；,;]"));
    QStringList list;
    for (const QString& term : value.split(separators, Qt::SkipEmptyParts)) {
        const QString t = term.trimmed();
        if (!t.isEmpty())
            list << t;
    }
    return list;
}

DrugSources DrugSources::load(const QString& source) {
    DrugSources sources;
    const QDir drugs(source + QStringLiteral("/drugs"));
    if (!drugs.exists())
        throw std::runtime_error(("no folder " + drugs.path()).toStdString());
    QSet<QString> names;
    for (const QString& fileName :
         drugs.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const QString path = drugs.filePath(fileName);
        const QStringList lines = readLines(path);
        DrugBlock block;
        for (int i = 0; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            if (line.startsWith(QLatin1Char('#')))
                continue;
            if (line.isEmpty()) {
                finishBlock(block, sources.drugs_, names);
                continue;
            }
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq <= 0)
                fault(path, i + 1, QStringLiteral("expected 列名=值"));
            const QString column = line.left(eq).trimmed();
            if (!referenceschema::drugColumns().contains(column) ||
                derivedColumns().contains(column))
                fault(path, i + 1, QStringLiteral("unknown field %1").arg(column));
            if (block.fields.isEmpty()) {
                block.file = path;
                block.line = i + 1;
            }
            if (block.fields.contains(column))
                fault(path, i + 1, QStringLiteral("field %1 given twice").arg(column));
            block.fields.insert(column, line.mid(eq + 1).trimmed());
        }
        finishBlock(block, sources.drugs_, names);
    }
    const QDir readings(source + QStringLiteral("/readings"));
    sources.readings_ = loadReadings(readings.filePath(QStringLiteral("药名读音.txt")), names);
    sources.pinyinExceptions_ =
        loadExceptions(readings.filePath(QStringLiteral("拼音例外.txt")), names);
    const QDir vocab(source + QStringLiteral("/vocab"));
    for (const QString& table : schema::vocabularyTables) {
        const QString path = vocab.filePath(table + QStringLiteral(".txt"));
        if (!QFile::exists(path))
            continue;
        for (const QString& line : readLines(path)) {
            if (!line.trimmed().isEmpty())
                sources.vocabularyFiles_[table] << line.trimmed();
        }
    }
    return sources;
}

QStringList DrugSources::vocabulary(const QString& table) const {
    QStringList entries;
    QSet<QString> seen;
    const auto add = [&](const QString& entry) {
        if (!seen.contains(entry)) {
            seen.insert(entry);
            entries << entry;
        }
    };
    for (const QString& entry : vocabularyFiles_.value(table))
        add(entry);
    if (table == u"功效" || table == u"主治" || table == u"药理作用") {
        for (const DrugBlock& drug : drugs_)
            for (const QString& term : terms(drug.fields.value(table)))
                add(term);
    }
    return entries;
}
