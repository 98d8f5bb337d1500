#pragma once

#include <QFlags>
#include <QString>

class QTextDocument;

// Finds text in a snapshot of a rich-text document's characters, by the rules of the find-text
// window. Positions are the document's character positions: a paragraph break counts as one
// character, as it does in QTextCursor.
class TextFinder {
public:
    // The values the find-text window adds up into its search options.
    enum Option { WholeWord = 2, MatchCase = 4 };
    Q_DECLARE_FLAGS(Options, Option)

    explicit TextFinder(const QTextDocument& document);

    // The number of characters in the document.
    int length() const { return static_cast<int>(text_.size()); }

    // The position of the first match of what that starts at from or later and ends at to or
    // earlier, or -1. Empty text matches nowhere.
    int find(const QString& what, int from, int to, Options options) const;

private:
    bool isWholeWord(int start, int end) const;

    QString text_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TextFinder::Options)
