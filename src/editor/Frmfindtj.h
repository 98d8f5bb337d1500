#pragma once

#include "editor/DocumentWindow.h"

// The query report window "查询结果" of the query working set: a pane with a dated heading to
// which every query run appends its report. Its lower edge can be dragged; the result-grid
// window below follows its height.
class Frmfindtj : public DocumentWindow {
    Q_OBJECT
public:
    explicit Frmfindtj(MainHost& host, QWidget* parent = nullptr);

signals:
    // The window's outer height in pixels changed: the result-grid window starts there.
    void heightChanged(int pixels);
    // The mouse moved over the window: the query builder hides its clear-menu panel.
    void clearMenuHideRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void writeHeading();
    QWidget* frame();
};
