#pragma once

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// The main window's menu items and main tool-bar buttons, by the names the program gives them.
struct MainActions {
    // "数据(&D)"
    QAction* mnubackup = nullptr;
    QAction* mnuadd = nullptr;
    QAction* mnurec = nullptr;
    QAction* mnuzip = nullptr;
    QAction* mnuexit = nullptr;
    // "功能(&F)": the working sets and the condition bar are checked while shown.
    QAction* mnuview = nullptr;
    QAction* mnudbedit = nullptr;
    QAction* mnusearch = nullptr;
    QAction* mnufind = nullptr;
    QAction* mnugl = nullptr;
    // "窗口(&W)", filled with the open child windows each time it opens.
    QMenu* mnuwindow = nullptr;
    // "帮助(&H)"
    QAction* mnuhandbook = nullptr;
    QAction* mnuabout = nullptr;

    // Toolbar1, by key. Each button runs its menu item and follows it: pressed while the item
    // is checked ("tll", "tbj", "twj", "tcz"), usable while it is.
    QToolBar* Toolbar1 = nullptr;
    QAction* tll = nullptr;
    QAction* tbj = nullptr;
    QAction* twj = nullptr;
    QAction* tcz = nullptr;
    QAction* tbf = nullptr;
    QAction* thb = nullptr;
    QAction* thf = nullptr;
    QAction* tys = nullptr;
    QAction* tgl = nullptr;
    QAction* tbz = nullptr;
    QAction* tgy = nullptr;
    QAction* ttc = nullptr;
};

// Puts the menu bar and the main tool bar on the window. A pressable item does not toggle its
// own check mark: the command it runs sets the marks.
MainActions buildMainActions(QMainWindow& window);
