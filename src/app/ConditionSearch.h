#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class DataControl;
struct ReleasedControl;

// The condition search bar's search on a data control (the main window's in browse mode, the
// record editor's in edit mode): what the control held is saved first, into the fields that
// releasing the database uses too, so that a failed search can put it back.
class ConditionSearch {
public:
    ConditionSearch(DataControl& target, ReleasedControl& saved);

    // Saves the control's connection, record source and current row, runs the statement on it
    // and returns the names of the rows found, from the last row to the first. progress is told
    // the share of names read, once per percent. Throws EngineError.
    QStringList run(const QString& sql, const std::function<void(int)>& progress);
    // Puts the control back as it was saved: its connection string, then, when it had one, its
    // record source, read again, and the row that was current. Every step is tried.
    void restore();

private:
    void save();

    DataControl& target_;
    ReleasedControl& saved_;
    int commandType_ = 0;
    bool savedHere_ = false;
};
