#pragma once

#include <QString>

// The smart lookup rule: the first character of the typed text decides whether it is matched
// against the pinyin initials, the stroke count or the name, always as a prefix.
namespace smartlookup {

enum class Column { Pinyin, Strokes, Name };

Column columnFor(const QString& text);
// The statement for a text, exactly as the windows send it; an apostrophe in the text is
// doubled so that it is matched, never read as the end of the pattern.
QString statement(const QString& text);
// The statement that renders one drug into the entry viewer.
QString entryStatement(const QString& name);

} // namespace smartlookup
