#include "browse/TextFinder.h"

#include <QTextDocument>

#include <algorithm>

namespace {

// Whether a character continues a word, so that a match beside it is not a whole word:
// letters, digits and the underscore. Chinese writes its words without anything between
// them, so the only word boundaries a Chinese text carries are those between its characters;
// counting Han characters as word characters would make "全字匹配" find a term such as 麻黄 only
// where it stands alone, never in running text like "麻黄发汗". A Han character beside a match
// therefore ends the word, as a space does in a Latin text.
bool isWordCharacter(char32_t code) {
    if (code == U'_')
        return true;
    if (QChar::script(code) == QChar::Script_Han)
        return false;
    return QChar::isLetterOrNumber(code);
}

} // namespace

TextFinder::TextFinder(const QTextDocument& document) : text_(document.toPlainText()) {}

int TextFinder::find(const QString& what, int from, int to, Options options) const {
    if (what.isEmpty())
        return -1;
    const Qt::CaseSensitivity cs =
        options.testFlag(MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int size = static_cast<int>(what.size());
    const int end = std::min(to, length());
    for (qsizetype at = text_.indexOf(what, std::max(from, 0), cs); at >= 0 && at + size <= end;
         at = text_.indexOf(what, at + 1, cs)) {
        const int start = static_cast<int>(at);
        if (!options.testFlag(WholeWord) || isWholeWord(start, start + size))
            return start;
    }
    return -1;
}

bool TextFinder::isWholeWord(int start, int end) const {
    if (start > 0) {
        char32_t before = text_.at(start - 1).unicode();
        if (QChar::isLowSurrogate(before) && start > 1 && text_.at(start - 2).isHighSurrogate())
            before = QChar::surrogateToUcs4(text_.at(start - 2), text_.at(start - 1));
        if (isWordCharacter(before))
            return false;
    }
    if (end < length()) {
        char32_t after = text_.at(end).unicode();
        if (QChar::isHighSurrogate(after) && end + 1 < length() &&
            text_.at(end + 1).isLowSurrogate())
            after = QChar::surrogateToUcs4(text_.at(end), text_.at(end + 1));
        if (isWordCharacter(after))
            return false;
    }
    return true;
}
