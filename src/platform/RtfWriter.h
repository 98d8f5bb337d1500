#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;

// Writes a document as 7-bit RTF: one \pard … \par paragraph per block, one group per run of
// equal character format, every character outside ASCII as a \uN escape.
class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument& document);

    QByteArray write();

private:
    void collectColours();
    void writeHeader();
    void writeBlock(const QTextBlock& block);
    void writeRun(const QTextCharFormat& format, const QString& text);
    void writeText(const QString& text);
    int halfPoints(const QTextCharFormat& format) const;
    int colourIndex(const QTextCharFormat& format) const;

    const QTextDocument& document_;
    QList<QColor> colours_;
    QByteArray out_;
};
