#include "platform/RichText.h"

#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextDocument>

namespace {

// Plain text files are UTF-8 (or UTF-16 with a byte order mark); older Chinese files that are
// no valid UTF-8 are GBK. Line ends of any system become paragraph breaks.
QString decodePlainText(const QByteArray& bytes) {
    const auto marked = QStringConverter::encodingForData(bytes);
    QStringDecoder utf8(marked.value_or(QStringConverter::Utf8));
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QStringDecoder("GBK").decode(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Plain text is written with CR LF between paragraphs, as the files of other Chinese text
// editors on the desktop are.
QByteArray encodePlainText(const QTextDocument& document) {
    QString text = document.toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toUtf8();
}

} // namespace

namespace richtext {

QByteArray toRtf(const QTextDocument& document) {
    return RtfWriter(document).write();
}

bool fromRtf(const QByteArray& rtf, QTextDocument& document) {
    if (!isRtf(rtf))
        return false;
    RtfReader(document).read(rtf);
    return true;
}

bool isRtf(const QByteArray& bytes) {
    return bytes.startsWith("{\\rtf");
}

QString load(const QString& fileName, QTextDocument& document) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (!fromRtf(bytes, document))
        document.setPlainText(decodePlainText(bytes));
    return {};
}

// The file is written beside the old one and put in its place only when complete, so a
// failed save leaves an existing file as it was.
QString save(const QTextDocument& document, const QString& fileName, bool asRtf) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = asRtf ? toRtf(document) : encodePlainText(document);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace richtext
