#pragma once

#include "editor/DocumentWindow.h"

// The entry viewer "数据浏览" of the browse working set: one rich-text pane that the catalogue
// fills with a drug's entry.
class Frmview : public DocumentWindow {
    Q_OBJECT
public:
    explicit Frmview(MainHost& host, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
