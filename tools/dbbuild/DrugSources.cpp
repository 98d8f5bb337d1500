#include "DrugSources.h"

#include "data/ReferenceSchema.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <stdexcept>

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
