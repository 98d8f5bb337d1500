#pragma once

#include <QStringList>

// What the file system was asked to make lasting, in order: a test program linked with
// SyncJournal.cpp records every fsync, fdatasync and rename of the process (the calls still
// happen) as
//   "sync /tmp/x/ms.msf.bak.tmp"
//   "rename /tmp/x/ms.msf.bak.tmp -> /tmp/x/ms.msf.bak"
// with absolute paths whose folders are resolved.
namespace syncjournal {

// Forgets what was recorded so far.
void clear();
QStringList events();

} // namespace syncjournal
