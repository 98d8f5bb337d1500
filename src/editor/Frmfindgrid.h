#pragma once

#include "editor/DocumentWindow.h"

class DataControl;
class QTableView;
class RecordsetModel;

// The result-grid window "数据浏览" of the query working set: the grid of the last query's
// rows and, in the same place, a pane that shows one row in full. A double-click switches
// between them.
class Frmfindgrid : public DocumentWindow {
    Q_OBJECT
public:
    explicit Frmfindgrid(MainHost& host, QWidget* parent = nullptr);

    // Binds the grid to the data control's current recordset, and to every one it opens later.
    void bind(DataControl& control);
    // The grid lets go of the rows it shows and stays empty until the next bind.
    void unbind();
    // Shows the grid and hides the pane, or the other way round.
    void showGrid();
    void showText();

    QTableView* const DataGrid1;

signals:
    // The mouse moved over the window: the query builder hides its clear-menu panel.
    void clearMenuHideRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCurrentRow(const QModelIndex& current);

    RecordsetModel* const model_;
};
