#pragma once

#include "browse/TextFinder.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class MainHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

// The find-text window "查找文字": finds the next occurrence of a text in the document pane the
// user last worked in, or marks every occurrence bold and red and counts them, and takes the
// marks off again. It floats above the other windows without taking the focus when shown, so
// the user keeps working in the document; it deletes itself when it closes and keeps its
// history of searched texts only while it exists.
class Frmsearchwz : public QWidget {
    Q_OBJECT
public:
    explicit Frmsearchwz(MainHost& host, QWidget* parent = nullptr);
    ~Frmsearchwz() override;

    QLabel* const Label1;
    QComboBox* const Combo1;
    QCheckBox* const Check1;
    QCheckBox* const Check2;
    QPushButton* const Command1;
    QPushButton* const Command2;
    QPushButton* const Command3;

    // Preparation common to the two searches: resolves the target pane, takes the search text
    // and options from the controls and files the text in the history.
    void sum();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void Combo1_Click(int index);
    void Combo1_Change();
    bool Combo1_Drop();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    // The pane activeText names, or the one resolved last time when it names none.
    QTextEdit* resolvePane();
    // The pane given, or nullptr after telling the user that there is no pane to search.
    QTextEdit* targetPane(QTextEdit* pane);
    void fileInHistory();

    MainHost& host_;
    QPointer<QTextEdit> pane_;
    QString searchText_;
    int searchLength_ = 0;
    TextFinder::Options searchOptions_;
    int lastPosition_ = -1;
    bool pickedFromList_ = false;
    int pickedIndex_ = -1;
};
