#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QTextCharFormat>
#include <QTextCursor>

#include <optional>

class QTextDocument;

// Reads RTF into a document, tolerantly: paragraphs, alignment, bold, italic, underline, size
// and colour are kept; font tables, style sheets, pictures, headers, footers and every other
// destination the panes cannot show are passed over; unknown control words are ignored.
// A paragraph's runs are collected, neighbours of equal format joined, and written into the
// document when the paragraph ends, all in one edit, so the document does not lay itself out
// again after every run: the time grows with the file, not with its square.
class RtfReader {
public:
    explicit RtfReader(QTextDocument& document);

    // Replaces the document's content by the text of the RTF bytes.
    void read(const QByteArray& rtf);

private:
    enum class Destination { Text, ColourTable, Skipped };
    // The formatting in force; a group restores the one it started with.
    struct State {
        Destination destination = Destination::Text;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int halfPoints = 0;
        int colour = 0;
        int unicodeSkip = 1;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    qsizetype readControl(const QByteArray& rtf, qsizetype at);
    void controlWord(const QByteArray& word, std::optional<int> parameter);
    bool textWord(const QByteArray& word);
    void formatWord(const QByteArray& word, std::optional<int> parameter);
    void colourTableWord(const QByteArray& word, int value);
    void controlSymbol(char symbol);
    void textByte(char byte);
    bool skipsFallback();
    void openGroup();
    void closeGroup();
    void appendText(const QString& text);
    void decodeBytes();
    void flushText();
    void endParagraph();
    void writeParagraph();
    void finish();
    void setCodePage(int codePage);
    QTextCharFormat charFormat() const;

    // A stretch of text of one format in the paragraph being read.
    struct Run {
        QString text;
        QTextCharFormat format;
    };

    QTextDocument& document_;
    QTextCursor cursor_;
    State state_;
    QList<State> saved_;
    QList<std::optional<QColor>> colours_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool colourGiven_ = false;
    QStringDecoder decoder_;
    QByteArray bytes_;
    QString text_;
    QList<Run> runs_;
    int fallbackLeft_ = 0;
    bool started_ = false;
};
