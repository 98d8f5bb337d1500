/*
 * Wraps two getters that return the report window and the grid window, or nullptr. Each getter is
 * called again on every use, so a window closed meanwhile is skipped. Also holds helpers that
 * point the data control at a table and read a field's type.
 */
#include "query/ResultWindows.h"

#include "data/DataControl.h"
#include "data/Recordset.h"
#include "editor/DocumentPane.h"
#include "editor/Frmfindgrid.h"
#include "editor/Frmfindtj.h"

#include <QTextCursor>

ResultWindows::ResultWindows(std::function<Frmfindtj*()> report, std::function<Frmfindgrid*()> grid)
    : report_(std::move(report)), grid_(std::move(grid)) {}

void ResultWindows::detachGrid() const {
    if (Frmfindgrid* grid = grid_())
        grid->unbind();
}

void ResultWindows::showGrid(DataControl& control) const {
    if (Frmfindgrid* grid = grid_()) {
        grid->bind(control);
        grid->showGrid();
    }
}

void ResultWindows::append(const QString& text) const {
    QTextEdit* pane = reportPane();
    if (pane == nullptr)
        return;
    // The cursor works on the document rather than the pane's caret, so where the user left the
    // caret does not matter. The edit block makes the insertion a single undo step. setTextCursor
    // then moves the caret to the end.
    QTextCursor cursor(pane->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    pane->setTextCursor(cursor);
}

QTextEdit* ResultWindows::reportPane() const {
    Frmfindtj* report = report_();
    return report != nullptr ? report->RichTextBox1 : nullptr;
}

// The Refresh is skipped when the control already holds this table, as a table source with an open
// recordset. Repeated type lookups on the same table then do not reopen it.
void pointAtTable(DataControl& control, const QString& table) {
    if (control.RecordSource() == table && control.CommandType() == DataControl::TableName &&
        control.Recordset() != nullptr)
        return;
    control.SetCommandType(DataControl::TableName);
    control.SetRecordSource(table);
    control.Refresh();
}

int fieldType(DataControl& control, const QString& table, const QString& field) {
    pointAtTable(control, table);
    // Once pointAtTable returns, Recordset() refers to this table's recordset.
    return control.Recordset()->Fields(field).Type();
}
