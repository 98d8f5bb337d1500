#pragma once

#include <QString>
#include <QStringList>

// A generated reference database of a given number of drugs, shaped like the shipped one:
// twenty classes, names of two to four characters, pinyin initials, stroke counts, every text
// column filled with prose of monograph length, and a character table of 41,000 rows.
struct BenchDatabase {
    static void create(const QString& path, int drugs);
    // Characters of the character table, for look-ups.
    static QStringList sampleCharacters(int count);
};
