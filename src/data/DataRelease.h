#pragma once

#include "data/DatabaseAddress.h"

#include <QString>
#include <QVariant>

class DataControl;

// What a data control held when it let go of the database, so it can take it up again at
// the same record.
struct ReleasedControl {
    DatabaseAddress database;
    QString strRSSource;
    QVariant bookmark; // the empty string when there was no current record
};

// Releases the database held by the main window's data control and, while the record editor
// is the working set, the editor's own; and takes it up again. Every step is tried whatever
// became of the one before.
class DataRelease {
public:
    // editor: the record editor's data control, or nullptr while it is not the working set.
    void CloseADO(DataControl& main, DataControl* editor);
    void OpenADO(DataControl& main, DataControl* editor);

    ReleasedControl set1; // the main window's control
    ReleasedControl set2; // the record editor's control

    static void release(DataControl& control, ReleasedControl& saved);
    static void reacquire(DataControl& control, const ReleasedControl& saved);
};
