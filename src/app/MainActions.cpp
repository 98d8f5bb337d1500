#include "app/MainActions.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

namespace {

QAction* item(QMenu* menu, const char* name, const char* caption, const QKeySequence& keys = {}) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    return action;
}

// A checked item shows what is shown; a click must not flip the mark before the command
// decides what is shown.
void keepCheckForTheCommand(QAction* action) {
    action->setCheckable(true);
    QObject::connect(action, &QAction::triggered, action,
                     [action] { action->setChecked(!action->isChecked()); });
}

void buildMenus(QMainWindow& window, MainActions& a) {
    QMenu* data = window.menuBar()->addMenu(QStringLiteral("数据(&D)"));
    data->setObjectName(QStringLiteral("mnudata"));
    a.mnubackup = item(data, "mnubackup", "备份数据", QKeySequence(QStringLiteral("Ctrl+B")));
    a.mnuadd = item(data, "mnuadd", "合并数据", QKeySequence(QStringLiteral("Ctrl+I")));
    a.mnurec = item(data, "mnurec", "恢复数据", QKeySequence(QStringLiteral("Ctrl+R")));
    a.mnuzip = item(data, "mnuzip", "压缩数据", QKeySequence(QStringLiteral("Ctrl+Z")));
    data->addSeparator();
    a.mnuexit = item(data, "mnuexit", "退出", QKeySequence(QStringLiteral("Ctrl+Q")));

    QMenu* function = window.menuBar()->addMenu(QStringLiteral("功能(&F)"));
    function->setObjectName(QStringLiteral("mnufunction"));
    a.mnuview = item(function, "mnuview", "数据浏览", QKeySequence(Qt::Key_F5));
    a.mnudbedit = item(function, "mnudbedit", "数据编辑", QKeySequence(Qt::Key_F6));
    a.mnusearch = item(function, "mnusearch", "数据查询", QKeySequence(Qt::Key_F7));
    a.mnufind = item(function, "mnufind", "数据查找", QKeySequence(Qt::Key_F8));
    for (QAction* shown : {a.mnuview, a.mnudbedit, a.mnusearch, a.mnufind})
        keepCheckForTheCommand(shown);
    function->addSeparator();
    a.mnugl = item(function, "mnugl", "系统管理");

    a.mnuwindow = window.menuBar()->addMenu(QStringLiteral("窗口(&W)"));
    a.mnuwindow->setObjectName(QStringLiteral("mnuwindow"));

    QMenu* help = window.menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->setObjectName(QStringLiteral("mnuhelp"));
    a.mnuhandbook = item(help, "mnuhandbook", "用户指南...");
    help->addSeparator();
    a.mnuabout = item(help, "mnuabout", "关于...");
}

void buildToolBar(QMainWindow& window, MainActions& a) {
    a.Toolbar1 = window.addToolBar(QStringLiteral("Toolbar1"));
    a.Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    a.Toolbar1->setMovable(false);
    a.Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    a.Toolbar1->setIconSize(QSize(24, 24));
    const struct {
        QAction* MainActions::*button;
        const char* caption;
        const char* key;
        const char* tip;
        QAction* MainActions::*command;
    } buttons[] = {
        {&MainActions::tll, "浏览", "tll", "浏览数据", &MainActions::mnuview},
        {&MainActions::tbj, "编辑", "tbj", "编辑数据", &MainActions::mnudbedit},
        {&MainActions::twj, "查询", "twj", "挖掘数据", &MainActions::mnusearch},
        {&MainActions::tcz, "查找", "tcz", "查找数据", &MainActions::mnufind},
        {&MainActions::tbf, "备份", "tbf", "备份数据", &MainActions::mnubackup},
        {&MainActions::thb, "合并", "thb", "合并数据", &MainActions::mnuadd},
        {&MainActions::thf, "恢复", "thf", "恢复数据", &MainActions::mnurec},
        {&MainActions::tys, "压缩", "tys", "压缩数据", &MainActions::mnuzip},
        {&MainActions::tgl, "管理", "tgl", "系统管理", &MainActions::mnugl},
        {&MainActions::tbz, "帮助", "tbz", "使用指南", &MainActions::mnuhandbook},
        {&MainActions::tgy, "关于", "tgy", "关于软件", &MainActions::mnuabout},
        {&MainActions::ttc, "退出", "ttc", "关闭软件", &MainActions::mnuexit},
    };
    for (const auto& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        QAction* command = a.*b.command;
        QAction* button = a.Toolbar1->addAction(QIcon(QStringLiteral(":/icons/%1.png").arg(key)),
                                                QString::fromUtf8(b.caption));
        button->setObjectName(key);
        button->setToolTip(QString::fromUtf8(b.tip));
        // A button is pressed while its menu item is checked and usable while the item is.
        if (command->isCheckable()) {
            keepCheckForTheCommand(button);
            QObject::connect(command, &QAction::toggled, button, &QAction::setChecked);
        }
        QObject::connect(command, &QAction::enabledChanged, button, &QAction::setEnabled);
        button->setEnabled(command->isEnabled());
        QObject::connect(button, &QAction::triggered, command, &QAction::trigger);
        a.*b.button = button;
        if (b.button == &MainActions::tcz || b.button == &MainActions::tys ||
            b.button == &MainActions::tgl)
            a.Toolbar1->addSeparator();
    }
}

} // namespace

MainActions buildMainActions(QMainWindow& window) {
    MainActions actions;
    buildMenus(window, actions);
    buildToolBar(window, actions);
    return actions;
}
