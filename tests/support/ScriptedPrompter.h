#pragma once

#include "platform/Prompter.h"

#include <QList>
#include <QStringList>

// Records every box and dialog and answers from a script; unscripted boxes are answered with
// OK (or Yes), unscripted file dialogs are cancelled.
class ScriptedPrompter : public Prompter {
public:
    Answer message(const MessageBoxSpec& request) override {
        messages.append(request);
        return answers.isEmpty() ? (request.buttons == MessageBoxSpec::YesNo ? AnswerYes : AnswerOk)
                                 : answers.takeFirst();
    }
    QString openFile(const FileDialogSpec& request) override {
        dialogs.append(request);
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    QString saveFile(const FileDialogSpec& request) override { return openFile(request); }

    // The texts of the boxes shown so far.
    QStringList texts() const {
        QStringList list;
        for (const MessageBoxSpec& m : messages)
            list << m.text;
        return list;
    }

    QList<MessageBoxSpec> messages;
    QList<FileDialogSpec> dialogs;
    QList<Answer> answers;
    QStringList files;
};
