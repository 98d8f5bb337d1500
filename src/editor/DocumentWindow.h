#pragma once

#include "editor/DocumentPane.h"
#include "platform/AppState.h"
#include "platform/MainHost.h"

#include <QString>
#include <QWidget>

// A child window built around one document pane: the entry viewer, the result-grid window,
// the report and the record editor's preview. It carries the window's title, writes its
// activation text into status panel 1, clears the hint panel while the mouse is over its
// background and, when its pane holds a document, starts a fresh document when it loads and
// takes the undo texts with it when it goes.
class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    struct Kind {
        QString title;
        QString activationText;
        DocumentState::Pane pane;
        MainHost::EditMenuLayout menu;
        DocumentPane::Document document;
    };

    DocumentWindow(MainHost& host, const Kind& kind, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    DocumentPane* const RichTextBox1;

public slots:
    void activated();

protected:
    // A fresh document: no undo, no file, unchanged, written as UTF-8.
    void startDocument();
    void mouseMoveEvent(QMouseEvent* event) override;

    MainHost& host_;

private:
    QString activationText_;
    bool keepsDocument_;
};
