#pragma once

#include <QLockFile>
#include <QString>

// While the program runs it holds "herbarix.lock" in its directory, and herbarix-maint holds
// the same lock while it replaces the database: neither renames a new ms.msf under the other's
// open connection. A lock left by a process that died is taken over; a live one never goes
// stale, however long the program has been open.
class ProgramLock {
public:
    explicit ProgramLock(const QString& programDirectory);

    // True when this process now holds the lock; false when another running process does.
    // A folder where no lock can be written (read only) holds none and counts as free.
    bool take();

private:
    QLockFile file_;
};
