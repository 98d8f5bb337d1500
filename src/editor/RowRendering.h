#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class DataControl;
class MainHost;
class QComboBox;
class QListWidget;
class QTextEdit;

class Recordset;

// Replaces a pane's text by the current row of a recordset as "[column]value" paragraphs, each
// followed by an empty one, from column firstColumn on and without the picture column, and
// puts the caret at the start. Without a current row the pane is left empty. Failures are
// ignored: what was written before one stays.
void writeRow(QTextEdit* pane, Recordset* rs, int firstColumn);

// Writes the current row of a data control into a rich-text pane as "[column]value" paragraphs,
// each followed by an empty one, from the first column on and without the picture column. On
// no current row the pane keeps its text. Failures are ignored.
void showfields(QTextEdit* pane, DataControl& control);

// A list box or a combo box that a column's values are filled into.
class ListTarget {
public:
    // Implicit, so that either kind of list can be handed over as it is.
    ListTarget(QListWidget* list);
    ListTarget(QComboBox* combo);

    void clear() const { clear_(); }
    void addItems(const QStringList& items) const { addItems_(items); }

private:
    std::function<void()> clear_;
    std::function<void(const QStringList&)> addItems_;
};

// Fills a list with the non-empty values of one column of a table, from the last row to the
// first, duplicates included, showing the progress window meanwhile. The table is read only
// when the data control does not already hold it; a long-text column gives an empty list.
// Failures are ignored; the progress window is hidden and status panel 2 emptied at the end.
void listaddfield(MainHost& host, DataControl& control, const ListTarget& list,
                  const QString& table, const QString& column);
