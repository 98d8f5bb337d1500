#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Rich text files for the document panes: reading and writing RTF (bold, italic, colour,
// size, alignment, paragraphs, every Unicode character), and plain text.
namespace richtext {

// RTF of a document: Unicode characters as \uN escapes, so every word processor reads it.
QByteArray toRtf(const QTextDocument& document);
// Fills a document from RTF; false (and the document untouched) when the bytes are no RTF.
// 8-bit text (\'hh) is read as code page 936.
bool fromRtf(const QByteArray& rtf, QTextDocument& document);
// True when the bytes start like an RTF file ("{\rtf").
bool isRtf(const QByteArray& bytes);

// Loads a file into a document: RTF as rich text, anything else as plain text (UTF-8, or
// GBK when the bytes are no valid UTF-8). Returns the system's reason on failure, or "".
QString load(const QString& fileName, QTextDocument& document);
// Saves a document as RTF or as plain UTF-8 text. Returns the system's reason or "".
QString save(const QTextDocument& document, const QString& fileName, bool asRtf);

} // namespace richtext
