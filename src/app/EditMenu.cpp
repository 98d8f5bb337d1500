#include "app/EditMenu.h"

#include <QAction>

namespace {

QAction* add(QMenu* menu, const char* name, const char* caption, const QKeySequence& keys = {}) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    return action;
}

QAction* separator(QMenu* menu, const char* name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

QList<QAction*> EditItems::all() const {
    return {mnuEditUndo, mnuEditBar0, mnuEditCut,    mnuEditCopy, mnuEditPaste, mnudelete,
            sp7,         mnuEditAll,  sp6,           mnueditopen, sp10,         mnueditsave,
            mnusaveas,   sp8,         mnueditsearch, mnuym,       mnuwz};
}

EditMenu::EditMenu(QWidget* parent) : QMenu(QStringLiteral("编辑(&E)"), parent) {
    setObjectName(QStringLiteral("mnuedit"));
    EditItems& i = items_;
    i.mnuEditUndo = add(this, "mnuEditUndo", "撤消(&U)", QKeySequence(QStringLiteral("Ctrl+U")));
    i.mnuEditBar0 = separator(this, "mnuEditBar0");
    i.mnuEditCut = add(this, "mnuEditCut", "剪切(&T)", QKeySequence(QStringLiteral("Ctrl+X")));
    i.mnuEditCopy = add(this, "mnuEditCopy", "复制(&C)", QKeySequence(QStringLiteral("Ctrl+C")));
    i.mnuEditPaste = add(this, "mnuEditPaste", "粘贴(&P)", QKeySequence(QStringLiteral("Ctrl+V")));
    i.mnudelete = add(this, "mnudelete", "删除(&D)", QKeySequence(QStringLiteral("Del")));
    i.sp7 = separator(this, "sp7");
    i.mnuEditAll = add(this, "mnuEditAll", "全选(&A)", QKeySequence(QStringLiteral("Ctrl+A")));
    i.sp6 = separator(this, "sp6");
    i.mnueditopen = add(this, "mnueditopen", "打开(&O)", QKeySequence(QStringLiteral("Ctrl+O")));
    i.sp10 = separator(this, "sp10");
    i.mnueditsave = add(this, "mnueditsave", "保存(&S)", QKeySequence(QStringLiteral("Ctrl+S")));
    i.mnusaveas = add(this, "mnusaveas", "另存为");
    i.sp8 = separator(this, "sp8");
    search_ = addMenu(QStringLiteral("查找(&F)"));
    i.mnueditsearch = search_->menuAction();
    i.mnueditsearch->setObjectName(QStringLiteral("mnueditsearch"));
    i.mnuym = add(search_, "mnuym", "查找药物", QKeySequence(Qt::Key_F2));
    i.mnuwz = add(search_, "mnuwz", "查找文字", QKeySequence(Qt::Key_F3));

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("mnueditpopup"));
    popupSearch_ = new QMenu(search_->title(), popup_);
    popupSearch_->menuAction()->setObjectName(QStringLiteral("mnueditsearch"));
}

QList<QAction*> EditMenu::visibleItems(MainHost::EditMenuLayout layout) const {
    const EditItems& i = items_;
    QList<QAction*> shown = i.all();
    switch (layout) {
    case MainHost::ResultGridMenu:
        return {i.mnueditsearch, i.mnuwz};
    case MainHost::EntryViewerMenu:
        for (QAction* hidden : {i.sp10, i.mnueditsave, i.mnusaveas, i.mnuym})
            shown.removeAll(hidden);
        return shown;
    case MainHost::ReportMenu:
        if (!findDrugVisible_)
            shown.removeAll(i.mnuym);
        return shown;
    }
    return {};
}

QMenu* EditMenu::arrange(MainHost::EditMenuLayout layout) {
    popup_->clear();
    popupSearch_->clear();
    for (QAction* item : visibleItems(layout)) {
        if (item->isSeparator()) {
            popup_->addSeparator()->setObjectName(item->objectName());
        } else if (item == items_.mnueditsearch) {
            popupSearch_->menuAction()->setEnabled(item->isEnabled());
            popup_->addMenu(popupSearch_);
        } else if (item == items_.mnuym || item == items_.mnuwz) {
            popupSearch_->addAction(item);
        } else {
            popup_->addAction(item);
        }
    }
    return popup_;
}
