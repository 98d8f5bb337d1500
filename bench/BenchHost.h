#pragma once

#include "data/DataControl.h"
#include "data/DataRelease.h"
#include "platform/AppState.h"
#include "platform/MainHost.h"
#include "platform/Prompter.h"

#include <QTextEdit>

// A main window without a window, for measuring child windows: it answers every box with OK
// and shows no progress.
class BenchHost : public MainHost, public Prompter {
public:
    explicit BenchHost(QString directory) : directory_(std::move(directory)) {
        state_.panes.add(DocumentState::EntryViewer, &viewer_);
    }

    AppState& state() override { return state_; }
    Prompter& prompter() override { return *this; }
    QString programDirectory() const override { return directory_; }
    DataControl& dataControl() override { return adodc1_; }
    DataRelease& releaseSet() override { return release_; }
    void CloseADO() override { release_.CloseADO(adodc1_, nullptr); }
    void OpenADO() override { release_.OpenADO(adodc1_, nullptr); }
    void setStatusText(int, const QString&) override {}
    QString statusText(int) const override { return {}; }
    void ProgressBarResite() override {}
    void setProgress(int) override {}
    void hideProgress() override {}
    void popupEditMenu(EditMenuLayout, const QPoint&) override {}
    void setUndoEnabled(bool) override {}
    void setFindDrugVisible(bool) override {}
    void setEditSearchEnabled(bool) override {}

    Answer message(const MessageBoxSpec&) override { return AnswerOk; }
    QString openFile(const FileDialogSpec&) override { return {}; }
    QString saveFile(const FileDialogSpec&) override { return {}; }

private:
    QString directory_;
    AppState state_;
    DataControl adodc1_;
    DataRelease release_;
    QTextEdit viewer_;
};
