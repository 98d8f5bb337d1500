#pragma once

#include <QString>

// Compacts the reference database of a program directory: the compacted copy is written to
// the scratch file beside it, keyed with the same password, and then takes the database's
// place in one step, so an interruption leaves either the old or the new file, never none.
// The database must be released beforehand. Throws EngineError; on failure the database is
// untouched and no scratch file is left.
class Compaction {
public:
    static void compactReferenceDatabase(const QString& programDirectory);
};
