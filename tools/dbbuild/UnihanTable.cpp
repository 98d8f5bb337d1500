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
    if (bzip2.exitStatus() != QProcess::NormalExit || bzip2.exitCode() != 0)
        throw std::runtime_error(("cannot decompress " + file).toStdString());
    return text;
}

// Calls field(codePoint, value) for each line "U+4EBA<TAB>key<TAB>value" of one key.
template <typename Field> void eachField(const QByteArray& text, const char* key, Field field) {
    const QByteArray marker = '\t' + QByteArray(key) + '\t';
    for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + 1)) {
        const qsizetype line = text.lastIndexOf('\n', at) + 1;
        qsizetype end = text.indexOf('\n', at);
        if (end < 0)
            end = text.size();
        const qsizetype value = at + marker.size();
        bool ok = false;
        const uint code = text.mid(line + 2, at - line - 2).toUInt(&ok, 16);
        if (ok && text.mid(line, 2) == "U+")
            field(static_cast<char32_t>(code),
                  QString::fromUtf8(text.constData() + value, end - value).trimmed());
    }
}

// "10019.020:rén 2.0:rén,rěn" (kHanyuPinyin) or "0020.050:rén" (kXHC1983): the readings.
QString indexedReadings(const QString& value) {
    QStringList readings;
    for (const QString& entry : value.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        readings += entry.mid(entry.indexOf(QLatin1Char(':')) + 1)
                        .split(QLatin1Char(','), Qt::SkipEmptyParts);
    return readings.join(QLatin1Char(' '));
}

} // namespace

UnihanTable UnihanTable::load(const QString& folder) {
    UnihanTable table;
    // The first of several values is the usual one ("2 3" strokes, "lǜ lù" readings).
    const auto first = [](const QString& value) { return value.section(QLatin1Char(' '), 0, 0); };
    eachField(decompress(folder + QStringLiteral("/Unihan_IRGSources.txt.bz2")), "kTotalStrokes",
              [&](char32_t code, const QString& value) {
                  table.characters_[code].strokes = first(value).toInt();
              });
    const QByteArray readings = decompress(folder + QStringLiteral("/Unihan_Readings.txt.bz2"));
    eachField(readings, "kMandarin", [&](char32_t code, const QString& value) {
        table.characters_[code].mandarin = first(value);
    });
    // Polyphonic characters: the readings a name may use besides the usual one (参 shēn).
    for (const char* key : {"kHanyuPinyin", "kXHC1983"}) {
        eachField(readings, key, [&](char32_t code, const QString& value) {
            QString& other = table.characters_[code].otherReadings;
            other += (other.isEmpty() ? QString() : QStringLiteral(" ")) + indexedReadings(value);
        });
    }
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
