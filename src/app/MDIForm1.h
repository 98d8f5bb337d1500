#pragma once

#include "app/EditMenu.h"
#include "app/MainActions.h"
#include "browse/Frmsearchwz.h"
#include "data/DataControl.h"
#include "data/DataRelease.h"
#include "platform/AppState.h"
#include "platform/MainHost.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class ConditionBar;
class DataCommands;
class DocumentCommands;
class FrmProBar;
class FrmTvw;
class Frmedit;
class Frmfindgrid;
class Frmfindtj;
class Frmview;
class Prompter;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class Settings;
class StatusPanels;
class frmfind;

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
    void enableConditionSearch(bool enabled) override;

    // The working-set switches of the function menu and the tool bar.
    void switchTo(WorkingSet set);
    const MainActions& actions() const { return actions_; }
    EditMenu* editMenu() const { return mnuedit; }
    FrmProBar* progressWindow() const { return progress_; }
    QToolBar* conditionBar() const { return Toolbar2; }
    ConditionBar* condition() const { return condition_; }
    QMdiArea* mdiArea() const { return mdi_; }

    // The child windows, while they are loaded.
    FrmTvw* catalogue() const;
    Frmview* entryViewer() const;
    Frmfindtj* report() const;
    Frmfindgrid* resultGrid() const;
    Frmedit* editor() const;
    frmfind* queryBuilder() const;

    // Opens the system management window, modally.
    void showSystemManagement();

    // Opens the user guide, the about box, the find-text window.
    void showHandbook();
    void showAbout();
    void showFindText();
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
    // The child windows of the working sets. The query builder unloads before the report,
    // which it offers to save as it closes.
    enum class Child { Catalogue, EntryViewer, QueryBuilder, Report, ResultGrid, Editor, Count };

    void connectActions();
    void buildConditionBar();
    void connectEditMenu();
    void wireMaintenance();
    void load();
    void runSwitch(WorkingSet set);
    void showWindowsOf(WorkingSet set);
    void showEditor();
    void showQueryWindows();
    void markWorkingSet(WorkingSet set);
    void closeFindText();
    void toggleConditionBar();
    // Unloads every child window that is not one of the set's; false when one refused.
    bool unloadWindowsBesides(WorkingSet set);
    bool unloadChild(QMdiSubWindow* window);
    QMdiSubWindow* frame(Child child) const;
    QWidget* childWidget(Child child) const;
    void showChild(Child child, const std::function<QWidget*()>& create);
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
    MainActions actions_;
    QToolBar* Toolbar2 = nullptr;
    ConditionBar* condition_ = nullptr;
    std::array<QPointer<QMdiSubWindow>, static_cast<size_t>(Child::Count)> frames_;
    QPointer<Frmsearchwz> findText_;
    QPointer<QWidget> help_;
    std::unique_ptr<DocumentCommands> commands_;
    std::unique_ptr<DataCommands> dataCommands_;
    bool switching_ = false;
    bool backFromPrompt_ = false;
    std::optional<WorkingSet> pendingSwitch_;
};
