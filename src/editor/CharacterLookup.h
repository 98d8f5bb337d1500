#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class DataControl;

// Stroke counts and pinyin initials from the character table 汉字信息, read through a data
// control (the main window's), which keeps the table as its record source afterwards. A
// character is one code point, so a name may hold characters beyond the basic plane.
class CharacterLookup {
public:
    explicit CharacterLookup(DataControl& control) : control_(control) {}

    // The stroke count of the first character of text, taken as typed ("当归" gives 6; a
    // leading blank is looked up as such), or nothing when the table lacks that character.
    std::optional<QString> strokesOfFirst(const QString& text);
    // The upper-case first letters of the pinyin of the name's characters, leading and trailing
    // blanks removed ("当归" gives "DG"). A character the table lacks adds no letter.
    QString initials(const QString& name);

    // The characters of a text, one code point each.
    static QStringList characters(const QString& text);

private:
    void openTable();
    // Moves to the first row of the character, from the first row on; false when there is none.
    bool find(const QString& character);

    DataControl& control_;
};
