#pragma once

#include "platform/Prompter.h"

class QWidget;

// Shows real Qt dialogs, parented to a window.
class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    Answer message(const MessageBoxSpec& request) override;
    QString openFile(const FileDialogSpec& request) override;
    QString saveFile(const FileDialogSpec& request) override;

    // "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*" as Qt's "文本文件(*.txt) (*.txt);;…".
    static QString qtFilter(const QString& filter);

private:
    QWidget* parent_;
};
