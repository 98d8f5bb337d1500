#pragma once

#include <QString>

#include <functional>

class DataControl;
class Frmfindgrid;
class Frmfindtj;
class QTextEdit;

// The two windows a query run writes to: the result grid and the report. Either may have been
// closed; what would go to it then goes nowhere.
class ResultWindows {
public:
    ResultWindows(std::function<Frmfindtj*()> report, std::function<Frmfindgrid*()> grid);

    // The grid lets go of the rows it shows.
    void detachGrid() const;
    // The grid shows the rows of the control's recordset in place of its pane.
    void showGrid(DataControl& control) const;
    // Appends text at the end of the report as one change, and shows the end.
    void append(const QString& text) const;
    // The report's pane, or nullptr.
    QTextEdit* reportPane() const;

private:
    std::function<Frmfindtj*()> report_;
    std::function<Frmfindgrid*()> grid_;
};

// Points the data control at a table: it opens the table unless it already holds it.
void pointAtTable(DataControl& control, const QString& table);

// The type code of a field of a table (202 text, 203 memo, 133 date, else a number), read
// from the data control pointed at the table. Throws EngineError for a table or field that
// does not exist.
int fieldType(DataControl& control, const QString& table, const QString& field);
