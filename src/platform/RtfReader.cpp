#include "platform/RtfReader.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

// Groups whose content is no text of the document.
const QList<QByteArray> skippedDestinations =
    QByteArray("aftncn aftnsep aftnsepc annotation atnauthor atnid fldinst filetbl fonttbl footer "
               "footerf footerl footerr footnote ftncn ftnsep ftnsepc header headerf headerl "
               "headerr info listoverridetable listtable nonshppict object pict revtbl rsidtbl "
               "rxe stylesheet tc template txe xe")
        .split(' ');

constexpr int maxWordLength = 32;
// 1638 pt, the largest size word processors offer; a larger \fs is read as that.
constexpr int kLargestHalfPoints = 3276;
constexpr int maxParameterDigits = 10;

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Characters that are no text of a document: control characters other than the tab, and the
// object replacement character, which stands for an object the file does not hold.
bool isNoText(QChar c) {
    return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f ||
           c == QChar::ObjectReplacementCharacter;
}

int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

} // namespace

RtfReader::RtfReader(QTextDocument& document)
    : document_(document), decoder_("GBK", QStringDecoder::Flag::Stateless) {}

void RtfReader::read(const QByteArray& rtf) {
    const bool undo = document_.isUndoRedoEnabled();
    document_.setUndoRedoEnabled(false);
    document_.clear();
    cursor_ = QTextCursor(&document_);
    // One edit: the document lays itself out once at its end, not after every run.
    cursor_.beginEditBlock();
    qsizetype at = 0;
    while (at < rtf.size()) {
        const char c = rtf.at(at);
        if (c == '{') {
            openGroup();
        } else if (c == '}') {
            if (saved_.size() <= 1)
                break;
            closeGroup();
        } else if (c == '\\') {
            at = readControl(rtf, at + 1);
            continue;
        } else if (c != '\r' && c != '\n' && !skipsFallback()) {
            textByte(c);
        }
        ++at;
    }
    finish();
    cursor_.endEditBlock();
    document_.setUndoRedoEnabled(undo);
}

// Reads the control word or symbol after a backslash; returns where the next token starts.
qsizetype RtfReader::readControl(const QByteArray& rtf, qsizetype at) {
    if (at >= rtf.size())
        return at;
    const char first = rtf.at(at);
    if (first == '\'') {
        const int high = at + 1 < rtf.size() ? hexValue(rtf.at(at + 1)) : -1;
        const int low = at + 2 < rtf.size() ? hexValue(rtf.at(at + 2)) : -1;
        if (high < 0 || low < 0)
            return at + 1;
        if (!skipsFallback())
            textByte(char(high * 16 + low));
        return at + 3;
    }
    if (!isLetter(first)) {
        if (!skipsFallback())
            controlSymbol(first);
        return at + 1;
    }
    qsizetype end = at;
    while (end < rtf.size() && isLetter(rtf.at(end)) && end - at < maxWordLength)
        ++end;
    const QByteArray word = rtf.mid(at, end - at);
    std::optional<int> parameter;
    const bool negative = end < rtf.size() && rtf.at(end) == '-';
    qsizetype digits = negative ? end + 1 : end;
    if (digits < rtf.size() && isDigit(rtf.at(digits))) {
        qint64 value = 0;
        for (int count = 0; digits < rtf.size() && isDigit(rtf.at(digits)); ++digits, ++count) {
            if (count < maxParameterDigits)
                value = value * 10 + (rtf.at(digits) - '0');
        }
        value = std::clamp<qint64>(negative ? -value : value, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max());
        parameter = int(value);
        end = digits;
    }
    if (end < rtf.size() && rtf.at(end) == ' ')
        ++end;
    if (word == "bin")
        return std::min<qsizetype>(rtf.size(), end + std::max(0, parameter.value_or(0)));
    if (!skipsFallback())
        controlWord(word, parameter);
    return end;
}

// After \uN the next \ucN characters (bytes, \'hh or other controls) are the character's
// replacement for readers without Unicode, and are passed over.
bool RtfReader::skipsFallback() {
    if (fallbackLeft_ == 0)
        return false;
    --fallbackLeft_;
    return true;
}

void RtfReader::controlWord(const QByteArray& word, std::optional<int> parameter) {
    if (state_.destination == Destination::Skipped)
        return;
    if (skippedDestinations.contains(word)) {
        flushText();
        state_.destination = Destination::Skipped;
        return;
    }
    if (word == "colortbl") {
        flushText();
        state_.destination = Destination::ColourTable;
        colours_.clear();
        return;
    }
    if (state_.destination == Destination::ColourTable) {
        colourTableWord(word, parameter.value_or(0));
        return;
    }
    if (word == "ansicpg") {
        setCodePage(parameter.value_or(0));
        return;
    }
    if (word == "uc") {
        state_.unicodeSkip = std::max(0, parameter.value_or(1));
        return;
    }
    if (word == "u") {
        appendText(QChar(char16_t(parameter.value_or(0) & 0xffff)));
        fallbackLeft_ = state_.unicodeSkip;
        return;
    }
    if (!textWord(word)) {
        flushText();
        formatWord(word, parameter);
    }
}

bool RtfReader::textWord(const QByteArray& word) {
    if (word == "par" || word == "sect" || word == "row") {
        endParagraph();
    } else if (word == "line") {
        appendText(QString(QChar::LineSeparator));
    } else if (word == "tab" || word == "cell") {
        appendText(QStringLiteral("\t"));
    } else if (word == "emdash") {
        appendText(QStringLiteral("\u2014"));
    } else if (word == "endash") {
        appendText(QStringLiteral("\u2013"));
    } else if (word == "bullet") {
        appendText(QStringLiteral("\u2022"));
    } else if (word == "lquote") {
        appendText(QStringLiteral("\u2018"));
    } else if (word == "rquote") {
        appendText(QStringLiteral("\u2019"));
    } else if (word == "ldblquote") {
        appendText(QStringLiteral("\u201c"));
    } else if (word == "rdblquote") {
        appendText(QStringLiteral("\u201d"));
    } else {
        return false;
    }
    return true;
}

void RtfReader::formatWord(const QByteArray& word, std::optional<int> parameter) {
    const bool on = parameter.value_or(1) != 0;
    if (word == "plain") {
        const State plain;
        state_.bold = plain.bold;
        state_.italic = plain.italic;
        state_.underline = plain.underline;
        state_.halfPoints = plain.halfPoints;
        state_.colour = plain.colour;
    } else if (word == "pard" || word == "ql") {
        state_.alignment = Qt::AlignLeft;
    } else if (word == "b") {
        state_.bold = on;
    } else if (word == "i") {
        state_.italic = on;
    } else if (word == "ulnone") {
        state_.underline = false;
    } else if (word.startsWith("ul") && word != "ulc") {
        state_.underline = on;
    } else if (word == "fs") {
        state_.halfPoints = std::clamp(parameter.value_or(24), 0, kLargestHalfPoints);
    } else if (word == "cf") {
        state_.colour = std::max(0, parameter.value_or(0));
    } else if (word == "qc") {
        state_.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
        state_.alignment = Qt::AlignRight;
    } else if (word == "qj") {
        state_.alignment = Qt::AlignJustify;
    }
}

void RtfReader::colourTableWord(const QByteArray& word, int value) {
    int* component = word == "red"     ? &red_
                     : word == "green" ? &green_
                     : word == "blue"  ? &blue_
                                       : nullptr;
    if (component == nullptr)
        return;
    *component = std::clamp(value, 0, 255);
    colourGiven_ = true;
}

void RtfReader::controlSymbol(char symbol) {
    if (state_.destination == Destination::Skipped)
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        textByte(symbol);
        break;
    case '~':
        appendText(QString(QChar::Nbsp));
        break;
    case '_':
        appendText(QStringLiteral("\u2011"));
        break;
    case '*':
        flushText();
        state_.destination = Destination::Skipped;
        break;
    case '\r':
    case '\n':
        endParagraph();
        break;
    default:
        break;
    }
}

void RtfReader::textByte(char byte) {
    if (state_.destination == Destination::ColourTable) {
        if (byte == ';') {
            colours_.append(colourGiven_ ? std::optional<QColor>(QColor(red_, green_, blue_))
                                         : std::nullopt);
            red_ = green_ = blue_ = 0;
            colourGiven_ = false;
        }
    } else if (state_.destination == Destination::Text && byte != '\0') {
        bytes_ += byte;
    }
}

void RtfReader::openGroup() {
    flushText();
    fallbackLeft_ = 0;
    saved_.append(state_);
}

void RtfReader::closeGroup() {
    flushText();
    fallbackLeft_ = 0;
    state_ = saved_.takeLast();
}

void RtfReader::appendText(const QString& text) {
    if (state_.destination != Destination::Text)
        return;
    decodeBytes();
    text_ += text;
}

// Consecutive 8-bit bytes are decoded together: a character of code page 936 takes two.
void RtfReader::decodeBytes() {
    if (bytes_.isEmpty())
        return;
    text_ += decoder_.decode(bytes_);
    bytes_.clear();
}

// The text read so far becomes a run of the paragraph, in the formatting in force.
void RtfReader::flushText() {
    decodeBytes();
    text_.removeIf(isNoText);
    if (text_.isEmpty())
        return;
    const QTextCharFormat format = charFormat();
    if (!runs_.isEmpty() && runs_.last().format == format)
        runs_.last().text += text_;
    else
        runs_.append({text_, format});
    text_.clear();
}

void RtfReader::endParagraph() {
    if (state_.destination != Destination::Text)
        return;
    flushText();
    writeParagraph();
}

// A paragraph takes the paragraph formatting in force at its end. The document's first block
// is there from the start; each later paragraph opens a new one.
void RtfReader::writeParagraph() {
    QTextBlockFormat format;
    format.setAlignment(state_.alignment);
    if (started_)
        cursor_.insertBlock(format);
    else
        cursor_.setBlockFormat(format);
    started_ = true;
    for (const Run& run : std::as_const(runs_))
        cursor_.insertText(run.text, run.format);
    runs_.clear();
}

// A last paragraph without \par counts when it holds text.
void RtfReader::finish() {
    flushText();
    if (!runs_.isEmpty())
        writeParagraph();
}

void RtfReader::setCodePage(int codePage) {
    const QByteArray name = codePage == 936     ? QByteArray("GBK")
                            : codePage == 65001 ? QByteArray("UTF-8")
                                                : "windows-" + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    if (decoder.isValid())
        decoder_ = std::move(decoder);
}

QTextCharFormat RtfReader::charFormat() const {
    QTextCharFormat format;
    if (state_.bold)
        format.setFontWeight(QFont::Bold);
    if (state_.italic)
        format.setFontItalic(true);
    if (state_.underline)
        format.setFontUnderline(true);
    if (state_.halfPoints > 0)
        format.setFontPointSize(state_.halfPoints / 2.0);
    if (state_.colour < colours_.size() && colours_.at(state_.colour))
        format.setForeground(*colours_.at(state_.colour));
    return format;
}
