#pragma once

#include <QWidget>

class DocumentPane;
class MainHost;

// The query report window "查询结果" of the query working set: a pane with a dated heading to
// which every query run appends its report. Its lower edge can be dragged; the result-grid
// window below follows its height.
class Frmfindtj : public QWidget {
    Q_OBJECT
public:
    explicit Frmfindtj(MainHost& host, QWidget* parent = nullptr);
    ~Frmfindtj() override;

    DocumentPane* const RichTextBox1;

signals:
    // The window's outer height in pixels changed: the result-grid window starts there.
    void heightChanged(int pixels);
    // The mouse moved over the window: the query builder hides its clear-menu panel.
    void clearMenuHideRequested();

public slots:
    void activated();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void writeHeading();
    QWidget* frame();

    MainHost& host_;
};
