#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

// The tokens of a statement or an expression in the Jet dialect, as the translator
// (JetDialect) and the criteria of Recordset::Find read them.
namespace jet {

// What a stretch of statement text is, as far as the rewriting rules care.
enum class Kind : unsigned char {
    Space,
    Comment,
    Word,    // keyword, plain name or number
    Text,    // '...' string
    Quoted,  // "..." (a string for Jet, a name for the engine; left alone either way)
    Bracket, // [name]
    Date,    // #date#
    Open,
    Close,
    Comma,
    End, // ;
    Other
};

constexpr size_t npos = size_t(-1);
constexpr int kAsWritten = -1;
constexpr int kDropped = -2;

struct Token {
    Kind kind;
    int depth;       // parentheses around the token; "(" and ")" themselves count as outside
    qsizetype start; // where it is written in the statement
    qsizetype length;
    int out = kAsWritten; // what the engine gets: as written, nothing, or a replacement
    int added = -1;       // text the rewriting puts before and after it, if any
    int replaced = -1;    // a text that stands for it and the tokens after it, if any
};

// How a stretch of tokens is spelled: as the engine gets it; the same with comments as
// blanks, for a copy that lands inside other text; or as written, comments as blanks.
enum class Spelling { Engine, Copy, Written };

// A statement split into tokens, with bracketed names and date literals already rewritten
// ([名称] is "名称", #1/2/2003# is '2003-01-02'), and what the rewriting changes. Leading and
// trailing blanks, and the semicolons and comments at the end, are no part of it.
class Tokens {
public:
    explicit Tokens(const QString& statement);

    size_t size() const { return tokens_.size(); }
    const Token& operator[](size_t i) const { return tokens_[i]; }
    QStringView source(size_t i) const {
        return QStringView(statement_).mid(tokens_[i].start, tokens_[i].length);
    }

    bool isWord(size_t i, QStringView word) const {
        return i < size() && tokens_[i].kind == Kind::Word &&
               source(i).compare(word, Qt::CaseInsensitive) == 0;
    }
    bool isWordIn(size_t i, std::initializer_list<QStringView> words) const {
        return std::any_of(words.begin(), words.end(), [&](QStringView w) { return isWord(i, w); });
    }
    bool isNumber(size_t i) const {
        if (i >= size() || tokens_[i].kind != Kind::Word)
            return false;
        const QStringView s = source(i);
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    }

    // The first token after `i` (npos: from the start) that is neither blank nor comment, or
    // size().
    size_t next(size_t i) const { return i == npos ? first_ : i < size() ? next_[i] : size(); }
    // The last token before `i` that is neither blank nor comment, or npos.
    size_t previous(size_t i) const { return previous_[std::min(i, size())]; }

    // Index of the first word `word` at `depth` in [from, to), or `to`.
    size_t findWord(size_t from, size_t to, int depth, QStringView word) const {
        for (; from < to; ++from) {
            if (tokens_[from].depth == depth && isWord(from, word))
                return from;
        }
        return to;
    }

    void drop(size_t i) { tokens_[i].out = kDropped; }
    void replace(size_t i, const QString& text) {
        tokens_[i].out = int(replacements_.size());
        replacements_.push_back(text);
    }
    // The engine gets `text` instead of the tokens [from, to).
    void replaceRange(size_t from, size_t to, const QString& text) {
        tokens_[from].replaced = int(ranges_.size());
        ranges_.emplace_back(to, text);
    }
    void prepend(size_t i, const QString& text) { added(i).first.prepend(text); }
    void append(size_t i, const QString& text) { added(i).second.append(text); }

    QString text(size_t from, size_t to, Spelling spelling = Spelling::Engine) const;

private:
    std::pair<QString, QString>& added(size_t i) {
        if (tokens_[i].added < 0) {
            tokens_[i].added = int(added_.size());
            added_.emplace_back();
        }
        return added_[size_t(tokens_[i].added)];
    }
    bool significant(size_t i) const {
        return tokens_[i].kind != Kind::Space && tokens_[i].kind != Kind::Comment;
    }
    void dropTrailing();
    void linkNeighbours();

    QString statement_;
    std::vector<Token> tokens_;
    size_t first_ = 0;
    std::vector<size_t> next_;
    std::vector<size_t> previous_; // one more than the tokens: before the end
    std::vector<QString> replacements_;
    std::vector<std::pair<QString, QString>> added_;
    std::vector<std::pair<size_t, QString>> ranges_;
};

} // namespace jet
