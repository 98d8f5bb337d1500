#pragma once

#include <QString>

#include <map>

// What the Unihan database says of a character: its total stroke count and its readings.
struct CharacterInfo {
    int strokes = 0;
    QString mandarin;      // the usual reading, with tone marks; empty when Unihan gives none
    QString otherReadings; // the dictionaries' readings (kHanyuPinyin, kXHC1983), blank-separated
};

// The characters of the Debian package unicode-data's Unihan files, by code point.
class UnihanTable {
public:
    // Reads the bz2-compressed Unihan_IRGSources and Unihan_Readings from a folder. Throws
    // std::runtime_error with a message fit for the terminal.
    static UnihanTable load(const QString& folder);

    const std::map<char32_t, CharacterInfo>& characters() const { return characters_; }
    const CharacterInfo* find(char32_t codePoint) const;

    // A reading without tone marks: rén → ren, lǜ → lü.
    static QString toneless(const QString& reading);

private:
    std::map<char32_t, CharacterInfo> characters_;
};
