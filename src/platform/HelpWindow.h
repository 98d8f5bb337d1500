#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTextBrowser;

// The user guide: the HTML pages in the help folder of the program directory, shown in a
// browser with back, forward and contents buttons. A missing guide is named in the browser.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& programDirectory, QWidget* parent = nullptr);

    // The contents page of the guide inside a program directory.
    static QString indexFile(const QString& programDirectory);

    QTextBrowser* browser;
    QPushButton* cmdBack;
    QPushButton* cmdForward;
    QPushButton* cmdHome;
};
