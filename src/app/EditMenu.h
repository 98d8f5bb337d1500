#pragma once

#include "platform/MainHost.h"

#include <QList>
#include <QMenu>

class QAction;

// The items of the edit menu, by the names the program gives them, in menu order.
struct EditItems {
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditBar0 = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnudelete = nullptr;
    QAction* sp7 = nullptr;
    QAction* mnuEditAll = nullptr;
    QAction* sp6 = nullptr;
    QAction* mnueditopen = nullptr;
    QAction* sp10 = nullptr;
    QAction* mnueditsave = nullptr;
    QAction* mnusaveas = nullptr;
    QAction* sp8 = nullptr;
    QAction* mnueditsearch = nullptr; // the sub-menu "查找(&F)"
    QAction* mnuym = nullptr;
    QAction* mnuwz = nullptr;

    // Every item in menu order.
    QList<QAction*> all() const;
};

// The main window's hidden menu "编辑(&E)": the document panes pop it up as their context
// menu, each showing only the items that make sense there. The items themselves are never
// hidden, so their keys work in every arrangement: each pop-up is a menu of its own that holds
// the items it shows.
class EditMenu : public QMenu {
    Q_OBJECT
public:
    explicit EditMenu(QWidget* parent = nullptr);

    const EditItems& items() const { return items_; }
    // The pop-up menu with the items a pane of that kind offers, in menu order. mnuym follows
    // the find-drug visibility the report pane last asked for.
    QMenu* arrange(MainHost::EditMenuLayout layout);
    void setFindDrugVisible(bool visible) { findDrugVisible_ = visible; }

    // The items shown for a layout, in menu order.
    QList<QAction*> visibleItems(MainHost::EditMenuLayout layout) const;

private:
    EditItems items_;
    QMenu* search_ = nullptr;
    QMenu* popup_ = nullptr;
    QMenu* popupSearch_ = nullptr;
    bool findDrugVisible_ = false;
};
