#include "UnihanTable.h"

#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <stdexcept>

namespace {

QByteArray decompress(const QString& file) {
    if (!QFileInfo::exists(file))
        throw std::runtime_error(("missing " + file).toStdString());
    QProcess bzip2;
    bzip2.start(QStringLiteral("bzip2"), {QStringLiteral("-dc"), file});
    if (!bzip2.waitForStarted())
        throw std::runtime_error(
            "bzip2 is needed to read the Unihan files (apt-get install bzip2)");
    bzip2.closeWriteChannel();
    QByteArray text;
    while (bzip2.waitForReadyRead(-1))
        text += bzip2.readAllStandardOutput();
    bzip2.waitForFinished(-1);
    text += bzip2.readAllStandardOutput();
    if (bzip2.exitCode() != 0)
        throw std::runtime_error(("cannot decompress " + file).toStdString());
    return text;
}

// Calls field(codePoint, key, value) for each line "U+4EBA<TAB>kKey<TAB>value".
template <typename Field> void eachField(const QByteArray& text, Field field) {
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        const QByteArray line = text.mid(start, end - start);
        start = end + 1;
        if (!line.startsWith("U+"))
            continue;
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() < 3)
            continue;
        bool ok = false;
        const uint code = parts[0].mid(2).toUInt(&ok, 16);
        if (ok)
            field(static_cast<char32_t>(code), parts[1], QString::fromUtf8(parts[2]).trimmed());
    }
}

// "1.10.050:rén 2.0:rén,rěn" (kHanyuPinyin) or "0020.050:rén" (kXHC1983): the readings.
QStringList indexedReadings(const QString& value) {
    QStringList readings;
    for (const QString& entry : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        readings += entry.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    return readings;
}

} // namespace

UnihanTable UnihanTable::load(const QString& folder) {
    UnihanTable table;
    eachField(decompress(folder + QStringLiteral("/Unihan_IRGSources.txt.bz2")),
              [&](char32_t code, const QByteArray& key, const QString& value) {
                  if (key == "kTotalStrokes")
                      table.characters_[code].strokes =
                          value.section(QLatin1Char(' '), 0, 0).toInt();
              });
    eachField(decompress(folder + QStringLiteral("/Unihan_Readings.txt.bz2")),
              [&](char32_t code, const QByteArray& key, const QString& value) {
                  CharacterInfo& info = table.characters_[code];
                  if (key == "kMandarin")
                      info.mandarin = value.section(QLatin1Char(' '), 0, 0);
                  else if (key == "kHanyuPinyin" || key == "kXHC1983")
                      info.otherReadings +=
                          QLatin1Char(' ') + indexedReadings(value).join(QLatin1Char(' '));
              });
    return table;
}

const CharacterInfo* UnihanTable::find(char32_t codePoint) const {
    const auto it = characters_.find(codePoint);
    return it == characters_.end() ? nullptr : &it->second;
}

QString UnihanTable::toneless(const QString& reading) {
    const QString decomposed = reading.normalized(QString::NormalizationForm_D);
    QString plain;
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        if (c.unicode() >= 0x0300 && c.unicode() <= 0x036F) {
            if (c.unicode() == 0x0308 && !plain.isEmpty() &&
                plain.back().toLower() == QLatin1Char('u'))
                plain.back() = plain.back() == QLatin1Char('U') ? QChar(0x00DC) : QChar(0x00FC);
            continue;
        }
        plain += c;
    }
    return plain;
}
