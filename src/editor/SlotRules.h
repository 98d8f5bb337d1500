#pragma once

#include <QString>
#include <QStringList>

// The fixed rules of the record editor's field panel: how many slots it has, what the boxes of
// some slots accept as typed, and which slots offer the entries of a value table.
namespace slotrules {

// Slots 0–28 are text boxes, slot 29 the picture box; slots 0–9 are one-line boxes in the left
// column, slots 10–28 tall boxes that share one place on the right.
constexpr int kSlots = 30;
constexpr int kBoxes = 29;
constexpr int kShortSlots = 10;
constexpr int kPictureSlot = 29;
constexpr int kLastBox = 28;

// What a box of the slot keeps of typed text: in slots 0 (编号) and 7 (笔画) only the digits,
// in slot 8 (拼音) only the Latin letters, turned upper case ("b" becomes "B"); every other
// slot keeps everything. Control characters (codes 0 to 26: backspace, tab, Enter) always pass.
QString accepted(int slot, const QString& typed);

// The value table whose entries the slot offers on a double-click (slots 15 to 19: 药理作用,
// 性味, 归经, 功效, 主治), or an empty string.
QString valueTable(int slot);

// The tables the editor shows, in the order of its selector: the drug table, then the six
// value tables.
const QStringList& tables();

} // namespace slotrules
