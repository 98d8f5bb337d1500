#pragma once

#include "app/WorkingSet.h"
#include "browse/Frmsearchwz.h"
#include "data/DataControl.h"
#include "data/DataRelease.h"
#include "platform/AppState.h"
#include "platform/MainHost.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class DocumentCommands;
class EditMenu;

class FrmProBar;
class Prompter;
class QAction;
class QComboBox;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class Settings;
class StatusPanels;

// The main frame window: menus, the main tool bar, the status bar with its progress window,
// and the three working sets whose windows it hosts as children.
class MDIForm1 : public QMainWindow, public MainHost {
    Q_OBJECT
public:
    MDIForm1(QString programDirectory, Prompter& prompter, Settings& settings,
             QWidget* parent = nullptr);
    ~MDIForm1() override;

    // MainHost
    AppState& state() override { return state_; }
    Prompter& prompter() override { return prompter_; }
    QString programDirectory() const override { return programDirectory_; }
    DataControl& dataControl() override { return Adodc1; }
    DataRelease& releaseSet() override { return release_; }
    void CloseADO() override;
    void OpenADO() override;
    void setStatusText(int panel, const QString& text) override;
    QString statusText(int panel) const override;
    void ProgressBarResite() override;
    void setProgress(int percent) override;
    void hideProgress() override;
    void popupEditMenu(EditMenuLayout layout, const QPoint& globalPosition) override;
    void setUndoEnabled(bool enabled) override;
    void setFindDrugVisible(bool visible) override;
    void setEditSearchEnabled(bool enabled) override;
    QTextEdit* documentPane(qint16 pane) override;

    // The working-set switches of the function menu and the tool bar.
    void switchTo(WorkingSet set);
    // The menu item or tool button of that name ("mnuview", "tll", …).
    QAction* action(const QString& name) const { return actions_.value(name); }
    EditMenu* editMenu() const { return mnuedit; }
    FrmProBar* progressWindow() const { return progress_; }
    QToolBar* conditionBar() const { return Toolbar2; }
    QMdiArea* mdiArea() const { return mdi_; }
    // The child window of that class name ("Frmview", …), if it is loaded.
    QWidget* child(const QString& className) const;

    // Opens the user guide, the about box, the find-text window.
    void showHandbook();
    void showAbout();
    void showFindText();
    // The document pane of the current working set, or nullptr.
    QTextEdit* activeDocument();
    Frmsearchwz* findTextWindow() const { return findText_; }
    QWidget* helpWindow() const { return help_; }

    DataControl Adodc1;

    // The tool-bar strip has no menu of its own: the bars are shown and hidden by the
    // working sets and "数据查找" alone.
    QMenu* createPopupMenu() override { return nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void runSwitch(WorkingSet set);
    void buildMenus();
    void buildToolBars();
    QAction* makeAction(const QString& name, const QString& caption,
                        const QKeySequence& shortcut = {});
    void showBrowseWindows();
    void connectEditMenu();
    void closeFindText();
    void toggleConditionBar();
    bool unloadChildren(const QStringList& classNames);
    bool unloadChild(QMdiSubWindow* window);
    void showChild(const QString& className, const std::function<QWidget*()>& create);
    void layoutChildren();
    void fillWindowMenu();

    QString programDirectory_;
    Prompter& prompter_;
    Settings& settings_;
    AppState state_;
    DataRelease release_;

    QMdiArea* mdi_;
    StatusPanels* StatusBar1;
    FrmProBar* progress_;
    EditMenu* mnuedit;
    QToolBar* Toolbar1 = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QComboBox* Combo7 = nullptr;
    QMenu* mnuwindow = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, QPointer<QMdiSubWindow>> children_;
    QPointer<Frmsearchwz> findText_;
    QPointer<QWidget> help_;
    std::unique_ptr<DocumentCommands> commands_;
    bool switching_ = false;
    std::optional<WorkingSet> pendingSwitch_;
};
