#pragma once

#include <QString>

#include <functional>

// Adds the drugs of another database file of this program to the program's reference database,
// all or nothing: the merge works on a compacted copy of ms.msf in the scratch file temp.mdb,
// which takes ms.msf's place in one step once it is complete and checked. A failure at any
// step leaves ms.msf exactly as it was and no scratch file behind. A drug whose 名称 ms.msf
// already holds, or that an earlier row of the other file already brought, is skipped: two
// drugs of one name would break every look-up by name. The database must be released
// beforehand.
class Merge {
public:
    using Progress = std::function<void(int percent)>;

    struct Count {
        long added = 0;   // rows added to the drug table
        long skipped = 0; // rows of the other file's drug table that were not
    };

    // Why the file cannot be merged, as a phrase without closing punctuation, or an empty
    // string when it can: it is the program's database itself (under any name), or it is no
    // database of this program (missing, another password, no drug table, other columns).
    static QString refusal(const QString& source, const QString& programDirectory);

    // Merges a file that refusal accepted. The other file loses a transient table
    // t中药学各论 that an interrupted merge may have left in it and is otherwise only read.
    // Throws EngineError.
    static Count mergeIntoReferenceDatabase(const QString& source, const QString& programDirectory,
                                            const Progress& progress = {});
};
