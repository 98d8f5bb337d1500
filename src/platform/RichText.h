#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Rich text files for the document panes: reading and writing RTF (bold, italic, colour,
// size, alignment, paragraphs, every Unicode character), and plain text.
namespace richtext {

// How a plain-text file was written: a document is saved back the way it was read, and a new
// one as UTF-8. Older Chinese files are GBK; they are written back with GB18030, which is GBK
// for every character GBK has and can still write every other one.
enum class TextEncoding { Utf8, Utf8WithMark, Utf16LE, Utf16BE, Gb18030 };

// RTF of a document: Unicode characters as \uN escapes, so every word processor reads it.
QByteArray toRtf(const QTextDocument& document);
// Fills a document from RTF; false (and the document untouched) when the bytes are no RTF.
// 8-bit text (\'hh) is read as code page 936.
bool fromRtf(const QByteArray& rtf, QTextDocument& document);
// True when the bytes start like an RTF file ("{\rtf").
bool isRtf(const QByteArray& bytes);

// Plain text as it was written: UTF-8 or UTF-16 by their byte order marks, else UTF-8 when the
// bytes are valid UTF-8, else GBK.
QString decodePlainText(const QByteArray& bytes, TextEncoding* encoding = nullptr);
QByteArray encodePlainText(const QString& text, TextEncoding encoding);

// Loads a file into a document: RTF as rich text, anything else as plain text; encoding, when
// given, learns how a plain-text file was written (UTF-8 for RTF). Returns the reason in
// Chinese on failure, or "", and leaves the document untouched on failure.
QString load(const QString& fileName, QTextDocument& document, TextEncoding* encoding = nullptr);
// Saves a document as RTF or as plain text in the given encoding. Returns the reason in
// Chinese, or "".
QString save(const QTextDocument& document, const QString& fileName, bool asRtf,
             TextEncoding encoding = TextEncoding::Utf8);

} // namespace richtext
