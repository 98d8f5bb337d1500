#pragma once

#include <QString>

struct AppState;
class DataControl;
class DataRelease;
class Prompter;
class QPoint;

// What a child window may ask of the main window. Child windows know the main window only
// through this interface.
class MainHost {
public:
    // Which items of the edit menu a pane shows when it pops the menu up.
    enum EditMenuLayout { EntryViewerMenu, ResultGridMenu, ReportMenu };
    // The status bar's panels, numbered from 1.
    enum Panel { TitlePanel = 1, StatePanel = 2, HintPanel = 3, DatePanel = 4, TimePanel = 5 };

    virtual ~MainHost() = default;

    virtual AppState& state() = 0;
    virtual Prompter& prompter() = 0;
    virtual QString programDirectory() const = 0;
    // The main window's data control Adodc1 and the release set of its controls.
    virtual DataControl& dataControl() = 0;
    virtual DataRelease& releaseSet() = 0;
    // Releases the reference database, held by the data controls of the main window and its
    // windows and by every view of their rows, so that the file can be copied, replaced or
    // compacted; and takes it up again at the same records.
    virtual void CloseADO() = 0;
    virtual void OpenADO() = 0;

    virtual void setStatusText(int panel, const QString& text) = 0;
    virtual QString statusText(int panel) const = 0;

    // Shows the progress window over the hint panel at 0 and writes the loading text into
    // the state panel; the caller moves the bar and hides the window at the end.
    virtual void ProgressBarResite() = 0;
    virtual void setProgress(int percent) = 0;
    virtual void hideProgress() = 0;

    // The hidden edit menu: popped up as a pane's context menu, and the states panes keep.
    virtual void popupEditMenu(EditMenuLayout layout, const QPoint& globalPosition) = 0;
    virtual void setUndoEnabled(bool enabled) = 0;
    virtual void setFindDrugVisible(bool visible) = 0;
    virtual void setEditSearchEnabled(bool enabled) = 0;

    // The condition search bar and its command 数据查找 (tool button "tcz", menu mnufind):
    // disabled, the bar hidden, while the record editor shows a value table; enabled again,
    // the bar still hidden, when it shows the drug table.
    virtual void enableConditionSearch(bool enabled) = 0;
};
