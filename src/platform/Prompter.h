#pragma once

#include <QString>

// What a message box shows.
struct MessageBoxSpec {
    enum Icon { NoIcon, Information, Exclamation, Stop, Question };
    enum Buttons { Ok, OkCancel, YesNo };

    QString title;
    QString text;
    Icon icon = NoIcon;
    Buttons buttons = Ok;
};

// What a file dialog shows. The filter is in the "描述|模式|描述|模式" form of the windows.
struct FileDialogSpec {
    QString title;
    QString defaultExtension;
    QString folder;
    QString fileName;
    QString filter;
    bool promptOverwrite = false;
};

// Every message box and file dialog of the program goes through one prompter, so that tests
// can read what the user would see and answer for the user.
class Prompter {
public:
    enum Answer { AnswerOk, AnswerCancel, AnswerYes, AnswerNo };

    virtual ~Prompter() = default;
    virtual Answer message(const MessageBoxSpec& request) = 0;
    // The chosen file, or an empty string when the user cancelled.
    virtual QString openFile(const FileDialogSpec& request) = 0;
    virtual QString saveFile(const FileDialogSpec& request) = 0;

    // The application's title, used by every box that names no title of its own.
    static QString applicationTitle() { return QStringLiteral("Herbarix"); }

    // A plain box: OK, no icon, the application's title.
    void plain(const QString& text) { message({applicationTitle(), text}); }
    // A warning box: OK, the exclamation icon, the application's title.
    void warning(const QString& text) {
        message({applicationTitle(), text, MessageBoxSpec::Exclamation});
    }
    // An information box: OK, the information icon, the application's title.
    void information(const QString& text) {
        message({applicationTitle(), text, MessageBoxSpec::Information});
    }
};
