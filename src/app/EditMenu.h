#pragma once

#include "platform/MainHost.h"

#include <QHash>
#include <QMenu>
#include <QStringList>

class QAction;

// The main window's hidden menu "编辑(&E)": the document panes pop it up as their context
// menu, each showing only the items that make sense there. The items themselves are never
// hidden, so their keys work in every arrangement: each pop-up is a menu of its own that holds
// the items it shows.
class EditMenu : public QMenu {
    Q_OBJECT
public:
    explicit EditMenu(QWidget* parent = nullptr);

    // The item of that name (mnuEditUndo, mnuEditBar0, …, mnuym, mnuwz).
    QAction* item(const QString& name) const { return items_.value(name); }
    // The pop-up menu with the items a pane of that kind offers, in menu order. mnuym follows
    // the find-drug visibility the report pane last asked for.
    QMenu* arrange(MainHost::EditMenuLayout layout);
    void setFindDrugVisible(bool visible) { findDrugVisible_ = visible; }

    // The items shown for a layout, in menu order.
    static QStringList visibleItems(MainHost::EditMenuLayout layout, bool findDrugVisible);
    // Every item in menu order.
    static const QStringList& itemNames();

private:
    QAction* add(QMenu* menu, const QString& name, const QString& caption,
                 const QKeySequence& shortcut = {});
    QAction* separator(QMenu* menu, const QString& name);

    QHash<QString, QAction*> items_;
    QMenu* search_ = nullptr;
    QMenu* popup_ = nullptr;
    QMenu* popupSearch_ = nullptr;
    bool findDrugVisible_ = false;
};
