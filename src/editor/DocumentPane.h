#pragma once

#include "platform/AppState.h"
#include "platform/MainHost.h"

#include <QTextEdit>

// The rich-text pane of a document window. It tells the find-text window which pane to act
// on, pops up the main window's edit menu with its own arrangement, writes its hint into the
// status bar and, when it holds a document, keeps the one-step undo text and the changed flag
// of the shared document state.
class DocumentPane : public QTextEdit {
    Q_OBJECT
public:
    enum Document { KeepsDocument, NoDocument };

    DocumentPane(MainHost& host, DocumentState::Pane pane, MainHost::EditMenuLayout menu,
                 Document document, QWidget* parent = nullptr);
    ~DocumentPane() override;

    // The text written into status panel 3 while the mouse is over the pane; none when empty.
    void setHint(const QString& hint) { hint_ = hint; }

signals:
    void mouseMoved();
    void doubleClicked();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void recordChange();
    void showFindDrug();

    MainHost& host_;
    DocumentState::Pane pane_;
    MainHost::EditMenuLayout menu_;
    QString hint_;
};
