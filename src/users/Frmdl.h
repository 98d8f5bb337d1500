#pragma once

#include "data/DataControl.h"

#include <QString>
#include <QWidget>

class Prompter;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

// The login window: a category, a user name and a password checked against the user
// database. It deletes itself when it closes: after a successful login, on "取消", and when
// a login attempt finds the user database missing. The constructor reads the accounts; a
// failure there shows a plain box and leaves the window up.
class Frmdl : public QWidget {
    Q_OBJECT
public:
    explicit Frmdl(QString programDirectory, Prompter& prompter, QWidget* parent = nullptr);
    ~Frmdl() override;

    QComboBox* Combo1;
    QComboBox* Combo2;
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    DataControl Data1;

signals:
    // The account was found and the password matched; the window is hidden and closes right
    // after.
    void loggedIn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void Combo1_Click();
    void Combo2_Click();
    void Command1_Click();
    void Command2_Click();
    void Text1_GotFocus();
    // Whether the key is used up here: Enter presses "确定", a refused character is dropped.
    bool Text1_KeyPress(const QKeyEvent& key);

    QString programDirectory_;
    Prompter& prompter_;
    bool loggedIn_ = false;
};
