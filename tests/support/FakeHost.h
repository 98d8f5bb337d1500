#pragma once

#include "data/DataControl.h"
#include "data/DataRelease.h"
#include "platform/AppState.h"
#include "platform/MainHost.h"
#include "support/ScriptedPrompter.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// A main window for child windows under test: it keeps what they ask of it.
class FakeHost : public MainHost {
public:
    explicit FakeHost(QString directory = QString()) : directory_(std::move(directory)) {}

    AppState& state() override { return appState; }
    Prompter& prompter() override { return prompts; }
    QString programDirectory() const override { return directory_; }
    DataControl& dataControl() override { return adodc1; }
    DataRelease& releaseSet() override { return release; }
    void CloseADO() override { release.CloseADO(adodc1, nullptr); }
    void OpenADO() override { release.OpenADO(adodc1, nullptr); }

    void setStatusText(int panel, const QString& text) override { panels.at(panel) = text; }
    QString statusText(int panel) const override { return panels.at(panel); }

    void ProgressBarResite() override {
        progressVisible = true;
        progressValues.append(0);
        panels.at(StatePanel) = QStringLiteral("正在导入数据...");
        ++progressShown;
    }
    void setProgress(int percent) override { progressValues.append(percent); }
    void hideProgress() override { progressVisible = false; }

    void popupEditMenu(EditMenuLayout layout, const QPoint&) override { poppedUp = layout; }
    void setUndoEnabled(bool enabled) override { undoEnabled = enabled; }
    void setFindDrugVisible(bool visible) override { findDrugVisible = visible; }
    void setEditSearchEnabled(bool enabled) override { editSearchEnabled = enabled; }
    void enableConditionSearch(bool enabled) override { conditionSearchEnabled = enabled; }

    AppState appState;
    ScriptedPrompter prompts;
    DataControl adodc1;
    DataRelease release;
    std::array<QString, 6> panels;
    bool progressVisible = false;
    int progressShown = 0;
    QList<int> progressValues;
    std::optional<EditMenuLayout> poppedUp;
    bool undoEnabled = false;
    bool findDrugVisible = false;
    bool editSearchEnabled = false;
    std::optional<bool> conditionSearchEnabled;

private:
    QString directory_;
};
