#include "platform/RtfWriter.h"

#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace {

constexpr double defaultPointSize = 10.0;

// The default font, for Western and (\dbch\af0 in every paragraph) Chinese characters alike,
// is the Song face 宋体, named by its Unicode characters for readers that take \u in the font
// table and by its ASCII name for those that fall back on \falt.
constexpr char fontTable[] =
    "{\\fonttbl{\\f0\\froman\\fcharset134\\fprq2 \\u23435\\'3f\\u20307\\'3f{\\*\\falt SimSun};}}";

bool hasColour(const QTextCharFormat& format) {
    return format.hasProperty(QTextFormat::ForegroundBrush) &&
           format.foreground().style() != Qt::NoBrush;
}

QByteArray alignmentWord(Qt::Alignment alignment) {
    if (alignment & Qt::AlignHCenter)
        return "\\qc";
    if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        return "\\qr";
    if (alignment & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

} // namespace

RtfWriter::RtfWriter(const QTextDocument& document) : document_(document) {}

QByteArray RtfWriter::write() {
    out_.clear();
    collectColours();
    writeHeader();
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next())
        writeBlock(block);
    out_ += "}\r\n";
    return out_;
}

void RtfWriter::collectColours() {
    colours_.clear();
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!hasColour(format))
                continue;
            const QColor colour = format.foreground().color().toRgb();
            if (!colours_.contains(colour))
                colours_.append(colour);
        }
    }
}

void RtfWriter::writeHeader() {
    out_ += "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1";
    out_ += fontTable;
    out_ += "\r\n{\\colortbl ;";
    for (const QColor& colour : std::as_const(colours_)) {
        out_ += "\\red" + QByteArray::number(colour.red()) + "\\green" +
                QByteArray::number(colour.green()) + "\\blue" + QByteArray::number(colour.blue()) +
                ';';
    }
    out_ += "}\r\n";
}

void RtfWriter::writeBlock(const QTextBlock& block) {
    out_ += "\\pard" + alignmentWord(block.blockFormat().alignment()) + "\\plain\\dbch\\af0\\fs" +
            QByteArray::number(halfPoints(QTextCharFormat()));
    for (auto it = block.begin(); !it.atEnd(); ++it)
        writeRun(it.fragment().charFormat(), it.fragment().text());
    out_ += "\\par\r\n";
}

void RtfWriter::writeRun(const QTextCharFormat& format, const QString& text) {
    out_ += '{';
    if (format.fontWeight() > QFont::Normal)
        out_ += "\\b";
    if (format.fontItalic())
        out_ += "\\i";
    if (format.fontUnderline())
        out_ += "\\ul";
    out_ += "\\fs" + QByteArray::number(halfPoints(format));
    out_ += "\\cf" + QByteArray::number(colourIndex(format));
    out_ += ' ';
    writeText(text);
    out_ += '}';
}

// Characters outside ASCII become \uN with the fallback written as \'3f rather than a bare
// "?", so that readers which skip the whole following word after \uN lose nothing.
void RtfWriter::writeText(const QString& text) {
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out_ += '\\';
            out_ += char(unit);
        } else if (unit == u'\t') {
            out_ += "\\tab ";
        } else if (unit == QChar::LineSeparator) {
            out_ += "\\line ";
        } else if (unit >= 0x20 && unit < 0x7f) {
            out_ += char(unit);
        } else if (unit >= 0x80 && unit != QChar::ObjectReplacementCharacter) {
            out_ += "\\u" + QByteArray::number(qint16(unit)) + "\\'3f";
        }
    }
}

int RtfWriter::halfPoints(const QTextCharFormat& format) const {
    double points = format.fontPointSize();
    if (points <= 0)
        points = document_.defaultFont().pointSizeF();
    if (points <= 0)
        points = defaultPointSize;
    return int(std::lround(points * 2));
}

int RtfWriter::colourIndex(const QTextCharFormat& format) const {
    if (!hasColour(format))
        return 0;
    return int(colours_.indexOf(format.foreground().color().toRgb())) + 1;
}
