#pragma once

#include <QString>

#include <functional>

// Compacts the reference database of a program directory: the compacted copy is written to
// the scratch file temp.mdb beside it, keyed with the same password, checked, and then takes
// the database's place in one step, so an interruption leaves either the old or the new file,
// never none. The database must be released beforehand. Throws EngineError; on failure the
// database is untouched and no scratch file is left.
class Compaction {
public:
    // Reports progress in percent at the end of each step.
    using Progress = std::function<void(int percent)>;

    static void compactReferenceDatabase(const QString& programDirectory,
                                         const Progress& progress = {});

    // The steps, for a merge that works on the compacted copy before it takes the place:
    // writes the compacted copy to the scratch file, first removing what an interrupted run
    // left there (the file and its journal), and returns the scratch file's name.
    static QString writeCompactedCopy(const QString& programDirectory);
    // Checks the finished scratch file (it opens with the password and holds the drug table)
    // and puts it in the database's place; on failure removes it.
    static void replaceDatabaseWith(const QString& scratch, const QString& programDirectory);
    // Removes a scratch database and its journal.
    static void removeScratch(const QString& scratch);
};
