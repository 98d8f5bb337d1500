#include "app/EditMenu.h"

#include <QAction>

EditMenu::EditMenu(QWidget* parent) : QMenu(QStringLiteral("编辑(&E)"), parent) {
    setObjectName(QStringLiteral("mnuedit"));
    add(this, QStringLiteral("mnuEditUndo"), QStringLiteral("撤消(&U)"),
        QKeySequence(QStringLiteral("Ctrl+U")));
    separator(this, QStringLiteral("mnuEditBar0"));
    add(this, QStringLiteral("mnuEditCut"), QStringLiteral("剪切(&T)"),
        QKeySequence(QStringLiteral("Ctrl+X")));
    add(this, QStringLiteral("mnuEditCopy"), QStringLiteral("复制(&C)"),
        QKeySequence(QStringLiteral("Ctrl+C")));
    add(this, QStringLiteral("mnuEditPaste"), QStringLiteral("粘贴(&P)"),
        QKeySequence(QStringLiteral("Ctrl+V")));
    add(this, QStringLiteral("mnudelete"), QStringLiteral("删除(&D)"),
        QKeySequence(QStringLiteral("Del")));
    separator(this, QStringLiteral("sp7"));
    add(this, QStringLiteral("mnuEditAll"), QStringLiteral("全选(&A)"),
        QKeySequence(QStringLiteral("Ctrl+A")));
    separator(this, QStringLiteral("sp6"));
    add(this, QStringLiteral("mnueditopen"), QStringLiteral("打开(&O)"),
        QKeySequence(QStringLiteral("Ctrl+O")));
    separator(this, QStringLiteral("sp10"));
    add(this, QStringLiteral("mnueditsave"), QStringLiteral("保存(&S)"),
        QKeySequence(QStringLiteral("Ctrl+S")));
    add(this, QStringLiteral("mnusaveas"), QStringLiteral("另存为"));
    separator(this, QStringLiteral("sp8"));
    search_ = addMenu(QStringLiteral("查找(&F)"));
    items_.insert(QStringLiteral("mnueditsearch"), search_->menuAction());
    search_->menuAction()->setObjectName(QStringLiteral("mnueditsearch"));
    add(search_, QStringLiteral("mnuym"), QStringLiteral("查找药物"), QKeySequence(Qt::Key_F2));
    add(search_, QStringLiteral("mnuwz"), QStringLiteral("查找文字"), QKeySequence(Qt::Key_F3));

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("mnueditpopup"));
    popupSearch_ = new QMenu(search_->title(), popup_);
    popupSearch_->menuAction()->setObjectName(QStringLiteral("mnueditsearch"));
}

QAction* EditMenu::add(QMenu* menu, const QString& name, const QString& caption,
                       const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    items_.insert(name, action);
    return action;
}

QAction* EditMenu::separator(QMenu* menu, const QString& name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(name);
    items_.insert(name, action);
    return action;
}

const QStringList& EditMenu::itemNames() {
    static const QStringList names = {
        QStringLiteral("mnuEditUndo"),   QStringLiteral("mnuEditBar0"),
        QStringLiteral("mnuEditCut"),    QStringLiteral("mnuEditCopy"),
        QStringLiteral("mnuEditPaste"),  QStringLiteral("mnudelete"),
        QStringLiteral("sp7"),           QStringLiteral("mnuEditAll"),
        QStringLiteral("sp6"),           QStringLiteral("mnueditopen"),
        QStringLiteral("sp10"),          QStringLiteral("mnueditsave"),
        QStringLiteral("mnusaveas"),     QStringLiteral("sp8"),
        QStringLiteral("mnueditsearch"), QStringLiteral("mnuym"),
        QStringLiteral("mnuwz")};
    return names;
}

QStringList EditMenu::visibleItems(MainHost::EditMenuLayout layout, bool findDrugVisible) {
    switch (layout) {
    case MainHost::ResultGridMenu:
        return {QStringLiteral("mnueditsearch"), QStringLiteral("mnuwz")};
    case MainHost::EntryViewerMenu: {
        QStringList names = itemNames();
        for (const char* hidden : {"sp10", "mnueditsave", "mnusaveas", "mnuym"})
            names.removeAll(QString::fromLatin1(hidden));
        return names;
    }
    case MainHost::ReportMenu: {
        QStringList names = itemNames();
        if (!findDrugVisible)
            names.removeAll(QStringLiteral("mnuym"));
        return names;
    }
    }
    return {};
}

QMenu* EditMenu::arrange(MainHost::EditMenuLayout layout) {
    popup_->clear();
    popupSearch_->clear();
    for (const QString& name : visibleItems(layout, findDrugVisible_)) {
        QAction* item = items_.value(name);
        if (item->isSeparator()) {
            popup_->addSeparator()->setObjectName(name);
        } else if (item == search_->menuAction()) {
            popupSearch_->menuAction()->setEnabled(item->isEnabled());
            popup_->addMenu(popupSearch_);
        } else if (search_->actions().contains(item)) {
            popupSearch_->addAction(item);
        } else {
            popup_->addAction(item);
        }
    }
    return popup_;
}
