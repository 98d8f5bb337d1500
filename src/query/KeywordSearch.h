#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The quick keyword search over five text columns of the drug table: words typed into a box
// (several separated by "/") become LIKE conditions on the box's column, combined by the
// chosen connector. For example 补气/安神 in the efficacy box with " OR " gives
//   功效 LIKE '%%补气%%' OR 功效 LIKE '%%安神%%'
// Apostrophes in a word are doubled, so the word is looked for as typed.
namespace keywordsearch {

// A keyword box: the column it searches and the text it shows while nothing is typed.
struct Box {
    QString column;
    QString placeholder;
};

// The five boxes in the order a combined search joins them: efficacy, indications, nature
// and flavour, meridian tropism, pharmacological actions.
const std::array<Box, 5>& boxes();

// The items of the connector box, the first chosen at first.
QStringList connectorItems();

// What a chosen connector joins words and boxes with: " AND " and " OR " as they are,
// " NOT " as " AND NOT "; anything else joins with nothing.
QString connector(const QString& chosen);

// The words of a box's text: every piece before a "/" (an empty one too), and the piece after
// the last "/" when it is not empty. Text without "/" is one word.
QStringList words(const QString& text);

// The condition of one box: its words as LIKE conditions on column, joined by connector.
QString condition(const QString& text, const QString& column, const QString& connector);

// The condition of several boxes (their texts in the order of boxes()): the first box's
// condition, then connector + "(" + condition + ")" for each further one. Boxes that are empty
// or still show their placeholder take no part; with none the result is empty.
QString combined(const std::array<QString, 5>& texts, const QString& connector);

// The statement that searches the drug table for a condition.
QString statement(const QString& condition);

} // namespace keywordsearch
