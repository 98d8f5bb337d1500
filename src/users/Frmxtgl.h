#pragma once

#include "data/DataControl.h"
#include "users/AccountEditing.h"

#include <QDialog>

#include <array>

class AccountBox;
class AccountNavigator;
class FolderChooser;
class MainHost;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class Settings;

// The system management window, opened modally: the accounts of the user database on the page
// "用户管理" and the backup settings on the page "系统设置".
class Frmxtgl : public QDialog {
    Q_OBJECT
public:
    Frmxtgl(MainHost& host, Settings& settings, QWidget* parent = nullptr);
    ~Frmxtgl() override;

    QTabBar* const TabStrip1;
    // The two pages, brought to the front by the tab chosen.
    std::array<QWidget*, 2> Picture1;

    // "用户管理"
    DataControl Data1;
    AccountNavigator* Data1Arrows;
    AccountBox* Text1; // category, always read-only
    AccountBox* Text2; // user name
    AccountBox* Text3; // stored password, never shown
    QLineEdit* Text4;  // the password in clear
    QPushButton* cmdAdd;
    QPushButton* cmdedit;
    QPushButton* cmdDelete;
    QPushButton* cmdUpdate;
    QPushButton* cmdredo;

    // "系统设置"
    QCheckBox* Check1;
    QLineEdit* Text8; // automatic backup folder
    QToolButton* Command13;
    QLineEdit* Text9; // manual backup folder
    QToolButton* Command14;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QPushButton* Command4;
    FolderChooser* Picture2;

    QPushButton* Command17;
    QPushButton* Command5;

    AccountEditing::State accountState() const { return editing_.state(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildAccountPage();
    QWidget* buildSettingsPage();
    void buildWindow();
    void connectAccountPage();
    void connectSettingsPage();

    void Form_Load();
    void TabStrip1_Click(int index);
    void openAccounts();
    void showSettings();
    void Data1_MoveComplete();
    void showAccountState();
    void cmdAdd_Click();
    void cmdedit_Click();
    void cmdUpdate_Click();
    void cmdredo_Click();
    void cmdDelete_Click();
    void Check1_Click();
    void chooseFolder(bool manual);
    void Command4_Click();
    void Command17_Click();
    bool Enter_KeyPress(QObject* watched);

    MainHost& host_;
    Settings& settings_;
    QStackedWidget* pages_;
    AccountEditing editing_;
    // Which box the folder chooser fills: false Text8, true Text9.
    bool chooserTarget_ = false;
};
