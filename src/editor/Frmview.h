#pragma once

#include <QWidget>

class DocumentPane;
class MainHost;

// The entry viewer "数据浏览" of the browse working set: one rich-text pane that the catalogue
// fills with a drug's entry.
class Frmview : public QWidget {
    Q_OBJECT
public:
    explicit Frmview(MainHost& host, QWidget* parent = nullptr);
    ~Frmview() override;

    DocumentPane* const RichTextBox1;

public slots:
    void activated();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    MainHost& host_;
};
