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

    // The width of a message's text lines: the whole text on one line when it fits in limit,
    // else the fewest lines that fit, made equally long, so that no line holds a lone
    // character or two.
    static int lineWidth(int textWidth, int limit, int characterWidth);

private:
    QWidget* parent_;
};
