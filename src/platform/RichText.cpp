#include "platform/RichText.h"

#include "platform/FileErrors.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextDocument>

namespace {

const char* const kChinese = "GB18030";

// Plain text is written with CR LF between paragraphs, as the files of other Chinese text
// editors on the desktop are.
QString withWindowsLineEnds(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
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

QString decodePlainText(const QByteArray& bytes, TextEncoding* encoding) {
    TextEncoding found = TextEncoding::Utf8;
    QString text;
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        found = *marked == QStringConverter::Utf16LE   ? TextEncoding::Utf16LE
                : *marked == QStringConverter::Utf16BE ? TextEncoding::Utf16BE
                : *marked == QStringConverter::Utf8    ? TextEncoding::Utf8WithMark
                                                       : TextEncoding::Utf8;
        text = QStringDecoder(*marked).decode(bytes);
    } else {
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            found = TextEncoding::Gb18030;
            text = QStringDecoder(kChinese).decode(bytes);
        }
    }
    if (encoding != nullptr)
        *encoding = found;
    // Line ends of any system become paragraph breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QByteArray encodePlainText(const QString& text, TextEncoding encoding) {
    const QString lines = withWindowsLineEnds(text);
    switch (encoding) {
    case TextEncoding::Utf8:
        return lines.toUtf8();
    case TextEncoding::Utf8WithMark:
        return QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::WriteBom)
            .encode(lines);
    case TextEncoding::Utf16LE:
        return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)
            .encode(lines);
    case TextEncoding::Utf16BE:
        return QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom)
            .encode(lines);
    case TextEncoding::Gb18030:
        return QStringEncoder(kChinese).encode(lines);
    }
    return lines.toUtf8();
}

QString load(const QString& fileName, QTextDocument& document, TextEncoding* encoding) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return describeFileError(file, fileName, FileAccess::Read);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return describeFileError(file, fileName, FileAccess::Read);
    if (fromRtf(bytes, document)) {
        if (encoding != nullptr)
            *encoding = TextEncoding::Utf8;
        return {};
    }
    document.setPlainText(decodePlainText(bytes, encoding));
    return {};
}

// The file is written beside the old one and put in its place only when complete, so a
// failed save leaves an existing file as it was.
QString save(const QTextDocument& document, const QString& fileName, bool asRtf,
             TextEncoding encoding) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return describeFileError(file, fileName, FileAccess::Write);
    const QByteArray bytes =
        asRtf ? toRtf(document) : encodePlainText(document.toPlainText(), encoding);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return describeFileError(file, fileName, FileAccess::Write);
    return {};
}

} // namespace richtext
