// The system management window: the account page with its states, the duplicate and case
// rules and the first row that cannot be deleted; the settings page with the settings each
// control writes, the folder checks and the folder chooser.

#include "app/Settings.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "support/FakeHost.h"
#include "support/ReferenceFixture.h"
#include "users/AccountBox.h"
#include "users/AccountNavigator.h"
#include "users/FolderChooser.h"
#include "users/Frmxtgl.h"
#include "users/PasswordCodec.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

using password::pwdencode;

const QString administrators = QStringLiteral("管理员");
const QString ordinaryUsers = QStringLiteral("普通");

// The accounts in table order.
QList<QStringList> accounts() {
    return {{administrators, "管理员", pwdencode("246810")},
            {ordinaryUsers, "用户", pwdencode("123456")},
            {ordinaryUsers, "Li", pwdencode("abc")}};
}

// The rows of the account table as stored.
QList<QStringList> storedAccounts(const QString& file) {
    Database db(file, schema::userPassword);
    Statement st(db, "SELECT 类别, 用户, 密码 FROM dbdlzpt ORDER BY rowid");
    QList<QStringList> rows;
    while (st.step())
        rows << QStringList{st.value(0).toString(), st.value(1).toString(), st.value(2).toString()};
    return rows;
}

// A window over a program directory with the accounts above and settings of its own.
struct Fixture {
    Fixture() {
        files.createUsers(accounts());
        window = std::make_unique<Frmxtgl>(host, settings);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the system management window did not become active");
    }
    // What the account page offers now: the enabled buttons, the editable boxes, the arrows
    // when usable, and the caption, e.g. "添加 编辑 删除 | - | 箭头 | No.2".
    QString accountPage() const {
        const Frmxtgl& w = *window;
        QStringList buttons;
        for (QPushButton* b : {w.cmdAdd, w.cmdedit, w.cmdDelete, w.cmdUpdate, w.cmdredo})
            if (b->isEnabled())
                buttons << b->text();
        QStringList editable;
        for (QLineEdit* box :
             {static_cast<QLineEdit*>(w.Text1), static_cast<QLineEdit*>(w.Text2), w.Text4})
            if (!box->isReadOnly())
                editable << box->objectName();
        return QStringList{buttons.join(' '), editable.isEmpty() ? "-" : editable.join(' '),
                           w.Data1Arrows->isEnabled() ? "箭头" : "-", w.Data1Arrows->caption()}
            .join(" | ");
    }
    // The current account as the boxes show it.
    QStringList shown() const {
        return {window->Text1->text(), window->Text2->text(), window->Text4->text()};
    }

    ReferenceFixture files;
    QTemporaryDir folders;
    FakeHost host{files.directory()};
    Settings settings{folders.filePath("settings.ini")};
    std::unique_ptr<Frmxtgl> window;
};

// Runs the steps of a script on the account page: "next", "last", "add", "edit", "undo",
// "name=X", "password=X", "save" (answered OK), "cancel save" (answered Cancel).
void act(Fixture& f, const QStringList& steps) {
    Frmxtgl& w = *f.window;
    for (const QString& step : steps) {
        if (step == "next")
            w.Data1Arrows->cmdNext->click();
        else if (step == "last")
            w.Data1Arrows->cmdLast->click();
        else if (step == "add")
            w.cmdAdd->click();
        else if (step == "edit")
            w.cmdedit->click();
        else if (step == "undo")
            w.cmdredo->click();
        else if (step.startsWith("name="))
            w.Text2->setText(step.mid(5));
        else if (step.startsWith("password="))
            w.Text4->setText(step.mid(9));
        else if (step == "save" || step == "cancel save") {
            f.host.prompts.answers = {step == "save" ? Prompter::AnswerOk : Prompter::AnswerCancel};
            w.cmdUpdate->click();
        } else
            qFatal("unknown step %s", qPrintable(step));
    }
}

} // namespace

class SystemManagementTest : public QObject {
    Q_OBJECT

private slots:
    void loadShowsTheFirstAccountAndTheSettings();
    void arrowsStepThroughTheAccounts();
    void accountStates_data();
    void accountStates();
    void save_data();
    void save();
    void refusedSaveKeepsTheEdits();
    void deleteAsksAndNeverTakesTheFirstRow();
    void enterMovesThroughTheBoxes();
    void settingsPageShowsTheSettings_data();
    void settingsPageShowsTheSettings();
    void optionsWriteAtOnce();
    void defaultsAreStoredAtOnce();
    void okChecksBothFoldersAndStoresAll_data();
    void okChecksBothFoldersAndStoresAll();
    void folderChooser();
    void folderChooserIgnoresTheClicksThatOpenedIt();
    void activationNamesTheWindow();
};

void SystemManagementTest::loadShowsTheFirstAccountAndTheSettings() {
    Fixture f;
    const Frmxtgl& w = *f.window;
    QCOMPARE(w.windowTitle(), QString("系统管理"));
    QVERIFY(w.isModal());
    QCOMPARE(w.TabStrip1->currentIndex(), 0);
    QCOMPARE(w.TabStrip1->tabText(0), QString("用户管理"));
    QCOMPARE(w.TabStrip1->tabText(1), QString("系统设置"));
    QVERIFY(w.Picture1[0]->isVisible());
    QVERIFY(!w.Picture1[1]->isVisible());
    QCOMPARE(f.accountPage(), QString("添加 编辑 | - | 箭头 | No.1"));
    QCOMPARE(f.shown(), (QStringList{administrators, "管理员", "246810"}));
    QVERIFY(!w.Text3->isVisible());
    QCOMPARE(w.Text2->maxLength(), 4);
    QCOMPARE(w.Text4->maxLength(), 12);
    // Both folders default to the program directory, and the settings page shows them.
    QCOMPARE(f.settings.value(Settings::autosave), f.files.directory());
    QCOMPARE(f.settings.value(Settings::bakeup), f.files.directory());
    QCOMPARE(w.Text8->text(), f.files.directory());
    QCOMPARE(w.Text9->text(), f.files.directory());
    QVERIFY(f.host.prompts.messages.isEmpty());
}

void SystemManagementTest::arrowsStepThroughTheAccounts() {
    Fixture f;
    AccountNavigator* arrows = f.window->Data1Arrows;
    const QList<std::pair<QToolButton*, QStringList>> steps = {
        {arrows->cmdNext, {"No.2", ordinaryUsers, "用户", "123456"}},
        {arrows->cmdNext, {"No.3", ordinaryUsers, "Li", "abc"}},
        {arrows->cmdNext, {"No.3", ordinaryUsers, "Li", "abc"}},
        {arrows->cmdPrevious, {"No.2", ordinaryUsers, "用户", "123456"}},
        {arrows->cmdFirst, {"No.1", administrators, "管理员", "246810"}},
        {arrows->cmdPrevious, {"No.1", administrators, "管理员", "246810"}},
        {arrows->cmdLast, {"No.3", ordinaryUsers, "Li", "abc"}}};
    for (const auto& [arrow, expected] : steps) {
        arrow->click();
        QCOMPARE(QStringList{arrows->caption()} + f.shown(), expected);
        // Only the first row cannot be deleted.
        QCOMPARE(f.window->cmdDelete->isEnabled(), expected.first() != "No.1");
    }
}

void SystemManagementTest::accountStates_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("shown");

    const QStringList first{administrators, "管理员", "246810"};
    const QStringList second{ordinaryUsers, "用户", "123456"};
    const QString editing = "保存 撤消 | Text2 Text4 | - | ";
    QTest::newRow("load") << QStringList{} << "添加 编辑 | - | 箭头 | No.1" << first;
    QTest::newRow("on row 2") << QStringList{"next"} << "添加 编辑 删除 | - | 箭头 | No.2"
                              << second;
    QTest::newRow("adding") << QStringList{"next", "add"} << editing + "新记录"
                            << QStringList{ordinaryUsers, "", ""};
    QTest::newRow("adding undone") << QStringList{"next", "add", "name=王五", "undo"}
                                   << "添加 编辑 | - | 箭头 | No.1" << first;
    QTest::newRow("editing") << QStringList{"next", "edit"} << editing + "No.2" << second;
    QTest::newRow("editing undone")
        << QStringList{"next", "edit", "name=张三", "password=999", "undo"}
        << "添加 编辑 删除 | - | 箭头 | No.2" << second;
    QTest::newRow("added") << QStringList{"add", "name=王五", "password=777", "save"}
                           << "添加 编辑 删除 | - | 箭头 | No.4"
                           << QStringList{ordinaryUsers, "王五", "777"};
    QTest::newRow("addition cancelled")
        << QStringList{"add", "name=王五", "password=777", "cancel save"}
        << "添加 编辑 | - | 箭头 | No.1" << first;
    QTest::newRow("edited") << QStringList{"next", "edit", "password=654321", "save"}
                            << "添加 编辑 删除 | - | 箭头 | No.2"
                            << QStringList{ordinaryUsers, "用户", "654321"};
    QTest::newRow("editing cancelled")
        << QStringList{"next", "edit", "name=张三", "password=654321", "cancel save"}
        << "添加 编辑 删除 | - | 箭头 | No.2" << second;
}

void SystemManagementTest::accountStates() {
    QFETCH(QStringList, steps);
    QFETCH(QString, page);
    QFETCH(QStringList, shown);
    Fixture f;
    act(f, steps);
    QCOMPARE(f.accountPage(), page);
    QCOMPARE(f.shown(), shown);
}

void SystemManagementTest::save_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("refusal"); // the exclamation box, or "" when saved
    QTest::addColumn<QList<QStringList>>("stored");

    const QList<QStringList> before = accounts();
    const auto duplicate = [](const QString& name) {
        return QString("用户名为：“%1”的用户巳存在，请更换用户名。").arg(name);
    };
    QTest::newRow("new account") << QStringList{"add", "name=王五", "password=pw 1"} << ""
                                 << before + QList<QStringList>{
                                                 {ordinaryUsers, "王五", pwdencode("pw 1")}};
    QTest::newRow("no name") << QStringList{"add", "password=1"} << "请输入用户名。" << before;
    QTest::newRow("no password") << QStringList{"add", "name=王五"} << "请输入密码。" << before;
    QTest::newRow("name taken") << QStringList{"add", "name=用户", "password=1"}
                                << duplicate("用户") << before;
    QTest::newRow("name differing in case")
        << QStringList{"add", "name=li", "password=1"} << ""
        << before + QList<QStringList>{{ordinaryUsers, "li", pwdencode("1")}};
    QList<QStringList> renamed = before;
    renamed[2] = {ordinaryUsers, "LI", pwdencode("xyz")};
    QTest::newRow("edit keeps its own name")
        << QStringList{"last", "edit", "password=xyz", "name=LI"} << "" << renamed;
    renamed[2][1] = "Li";
    QTest::newRow("edit under its own name")
        << QStringList{"last", "edit", "password=xyz"} << "" << renamed;
    QTest::newRow("edit to a name taken")
        << QStringList{"last", "edit", "name=用户"} << duplicate("用户") << before;
}

void SystemManagementTest::save() {
    QFETCH(QStringList, steps);
    QFETCH(QString, refusal);
    QFETCH(QList<QStringList>, stored);
    Fixture f;
    act(f, steps + QStringList{"save"});
    const MessageBoxSpec box = f.host.prompts.messages.value(0);
    if (refusal.isEmpty()) {
        QCOMPARE(box.title, QString("更新修改"));
        QCOMPARE(box.text, QString("您确定要保存对记录的修改吗?"));
        QCOMPARE(box.buttons, MessageBoxSpec::OkCancel);
        QCOMPARE(box.icon, MessageBoxSpec::Question);
        QCOMPARE(f.window->accountState(), AccountEditing::State::Browsing);
        QCOMPARE(QApplication::focusWidget(), f.window->cmdAdd);
    } else {
        QCOMPARE(box.text, refusal);
        QCOMPARE(box.title, Prompter::applicationTitle());
        QCOMPARE(box.icon, MessageBoxSpec::Exclamation);
        QCOMPARE(f.host.prompts.messages.size(), 1);
    }
    f.window.reset();
    QCOMPARE(storedAccounts(f.files.userPath()), stored);
}

void SystemManagementTest::refusedSaveKeepsTheEdits() {
    Fixture f;
    Frmxtgl& w = *f.window;
    act(f, {"add", "name=用户", "password=secret", "save"});
    QCOMPARE(w.accountState(), AccountEditing::State::Adding);
    QCOMPARE(f.shown(), (QStringList{ordinaryUsers, "用户", "secret"}));
    QCOMPARE(QApplication::focusWidget(), w.Text2);
    QCOMPARE(w.Text2->selectedText(), QString("用户"));

    act(f, {"name=", "save"});
    QCOMPARE(QApplication::focusWidget(), w.Text2);
    act(f, {"name=赵六", "password=", "save"});
    QCOMPARE(QApplication::focusWidget(), w.Text4);
    QCOMPARE(f.host.prompts.texts().mid(1), (QStringList{"请输入用户名。", "请输入密码。"}));
    QCOMPARE(f.accountPage(), QString("保存 撤消 | Text2 Text4 | - | 新记录"));
}

void SystemManagementTest::deleteAsksAndNeverTakesTheFirstRow() {
    Fixture f;
    Frmxtgl& w = *f.window;
    QVERIFY(!w.cmdDelete->isEnabled());
    w.cmdDelete->click();
    QVERIFY(f.host.prompts.messages.isEmpty());

    act(f, {"next"});
    f.host.prompts.answers = {Prompter::AnswerCancel};
    w.cmdDelete->click();
    const MessageBoxSpec box = f.host.prompts.messages.value(0);
    QCOMPARE(box.title, QString("删除"));
    QCOMPARE(box.text, QString("您确定要删除一条记录吗?"));
    QCOMPARE(box.icon, MessageBoxSpec::Stop);
    QCOMPARE(box.buttons, MessageBoxSpec::OkCancel);
    QCOMPARE(storedAccounts(f.files.userPath()).size(), 3);

    // The next row takes the deleted one's place; after the last, the new last row.
    w.cmdDelete->click();
    QCOMPARE(f.accountPage(), QString("添加 编辑 删除 | - | 箭头 | No.2"));
    QCOMPARE(f.shown(), (QStringList{ordinaryUsers, "Li", "abc"}));
    w.cmdDelete->click();
    QCOMPARE(f.accountPage(), QString("添加 编辑 | - | 箭头 | No.1"));
    QCOMPARE(f.shown(), (QStringList{administrators, "管理员", "246810"}));
    QCOMPARE(storedAccounts(f.files.userPath()), accounts().mid(0, 1));
}

void SystemManagementTest::enterMovesThroughTheBoxes() {
    Fixture f;
    Frmxtgl& w = *f.window;
    act(f, {"next", "edit"});
    w.Text1->setFocus();
    QTest::keyClick(w.Text1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.Text2);
    QCOMPARE(w.Text2->selectedText(), QString("用户"));
    QTest::keyClick(w.Text2, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.Text4);
    QCOMPARE(w.Text4->selectedText(), QString("123456"));
    // Only the characters the login window takes go into a password.
    QTest::keyClicks(w.Text4, "ab[c]");
    QCOMPARE(w.Text4->text(), QString("abc"));
    QTest::keyClick(w.Text4, Qt::Key_Enter);
    QCOMPARE(f.host.prompts.texts(), QStringList{"您确定要保存对记录的修改吗?"});
    QCOMPARE(storedAccounts(f.files.userPath()).at(1).at(2), pwdencode("abc"));
    // While browsing, Enter in the password box saves nothing.
    QTest::keyClick(w.Text4, Qt::Key_Enter);
    QCOMPARE(f.host.prompts.messages.size(), 1);
}

void SystemManagementTest::settingsPageShowsTheSettings_data() {
    QTest::addColumn<QString>("autobool");
    QTest::addColumn<QString>("autoreview");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("option1");
    QTest::newRow("never set") << ""
                               << "" << false << false;
    QTest::newRow("automatic backup, restore from it") << "true"
                                                       << "autosave" << true << true;
    QTest::newRow("manual") << "false"
                            << "bakeup" << false << false;
}

void SystemManagementTest::settingsPageShowsTheSettings() {
    QFETCH(QString, autobool);
    QFETCH(QString, autoreview);
    QFETCH(bool, automatic);
    QFETCH(bool, option1);
    Fixture f;
    f.settings.setValue(Settings::autobool, autobool);
    f.settings.setValue(Settings::autoreview, autoreview);
    f.settings.setValue(Settings::autosave, "/auto");
    Frmxtgl& w = *f.window;
    w.TabStrip1->setCurrentIndex(1);
    QVERIFY(w.Picture1[1]->isVisible());
    QCOMPARE(w.Check1->isChecked(), automatic);
    QCOMPARE(w.Text8->isReadOnly(), !automatic);
    QCOMPARE(w.Command13->isEnabled(), automatic);
    QCOMPARE(w.Option1->isChecked(), option1);
    QCOMPARE(w.Option2->isChecked(), !option1);
    QCOMPARE(w.Text8->text(), QString("/auto"));
    // The box follows the check box; nothing is stored until "确定".
    QTest::mouseClick(w.Check1, Qt::LeftButton);
    QCOMPARE(w.Text8->isReadOnly(), automatic);
    QCOMPARE(w.Command13->isEnabled(), !automatic);
    QCOMPARE(f.settings.value(Settings::autobool), autobool);
}

void SystemManagementTest::optionsWriteAtOnce() {
    Fixture f;
    Frmxtgl& w = *f.window;
    w.TabStrip1->setCurrentIndex(1);
    QTest::mouseClick(w.Option1, Qt::LeftButton);
    QCOMPARE(f.settings.value(Settings::autoreview), QString("autosave"));
    QTest::mouseClick(w.Option2, Qt::LeftButton);
    QCOMPARE(f.settings.value(Settings::autoreview), QString("bakeup"));
    QTest::mouseClick(w.Option1, Qt::LeftButton);
    w.Text9->setText(f.folders.path());
    w.Command5->click();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(f.settings.value(Settings::autoreview), QString("autosave"));
    QCOMPARE(f.settings.value(Settings::bakeup), f.files.directory());
}

void SystemManagementTest::defaultsAreStoredAtOnce() {
    Fixture f;
    f.settings.setValue(Settings::autobool, "true");
    f.settings.setValue(Settings::autoreview, "bakeup");
    f.settings.setValue(Settings::autosave, f.folders.path());
    f.settings.setValue(Settings::bakeup, f.folders.path());
    Frmxtgl& w = *f.window;
    w.TabStrip1->setCurrentIndex(1);
    w.Command4->click();
    w.Command5->click();
    QCOMPARE(f.settings.value(Settings::autobool), QString("false"));
    QCOMPARE(f.settings.value(Settings::autosave), f.files.directory());
    QCOMPARE(f.settings.value(Settings::bakeup), f.files.directory());
    QCOMPARE(f.settings.value(Settings::autoreview), QString("autosave"));
    QVERIFY(!w.Check1->isChecked());
    QVERIFY(w.Option1->isChecked());
    QCOMPARE(w.Text8->text(), f.files.directory());
    QCOMPARE(w.Text9->text(), f.files.directory());
}

void SystemManagementTest::okChecksBothFoldersAndStoresAll_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("automatic"); // %F an existing empty folder
    QTest::addColumn<QString>("manual");
    QTest::addColumn<QString>("refusal");

    const QString noAutomatic = "找不到存放自动备份数据的文件夹，请确认路径是否正确。";
    const QString noManual = "找不到存放人工备份数据的文件夹，请确认路径是否正确。";
    QTest::newRow("both exist") << 1 << "%F"
                                << "%F/"
                                << "";
    QTest::newRow("both exist, from the account page") << 0 << "%F"
                                                       << "%F"
                                                       << "";
    QTest::newRow("automatic missing") << 1 << "%F/没有"
                                       << "%F" << noAutomatic;
    QTest::newRow("automatic empty") << 1 << ""
                                     << "%F" << noAutomatic;
    QTest::newRow("manual missing") << 1 << "%F"
                                    << "%F/没有" << noManual;
    QTest::newRow("both missing") << 0 << "%F/没有"
                                  << "%F/没有" << noAutomatic;
    QTest::newRow("automatic not writable")
        << 1 << "/proc"
        << "%F"
        << "存放自动备份数据的文件夹不能写入，请确认是否有写入的权限。";
    QTest::newRow("manual not writable")
        << 1 << "%F"
        << "/proc"
        << "存放人工备份数据的文件夹不能写入，请确认是否有写入的权限。";
}

void SystemManagementTest::okChecksBothFoldersAndStoresAll() {
    QFETCH(int, tab);
    QFETCH(QString, automatic);
    QFETCH(QString, manual);
    QFETCH(QString, refusal);
    Fixture f;
    Frmxtgl& w = *f.window;
    w.TabStrip1->setCurrentIndex(1);
    // The automatic folder is checked even while the automatic backup is off.
    w.Text8->setText(automatic.replace("%F", f.folders.path()));
    w.Text9->setText(manual.replace("%F", f.folders.path()));
    w.Option2->setChecked(true);
    w.TabStrip1->blockSignals(true);
    w.TabStrip1->setCurrentIndex(tab);
    w.TabStrip1->blockSignals(false);

    w.Command17->click();

    if (refusal.isEmpty()) {
        QVERIFY(f.host.prompts.messages.isEmpty());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(f.settings.value(Settings::autobool), QString("false"));
        QCOMPARE(f.settings.value(Settings::autoreview), QString("bakeup"));
        QCOMPARE(f.settings.value(Settings::autosave), automatic);
        QCOMPARE(f.settings.value(Settings::bakeup), manual);
        return;
    }
    QCOMPARE(f.host.prompts.texts(), QStringList{refusal});
    QCOMPARE(f.host.prompts.messages.first().icon, MessageBoxSpec::NoIcon);
    QVERIFY(w.isVisible());
    QLineEdit* box = refusal.contains("自动") ? w.Text8 : w.Text9;
    QVERIFY(w.Picture1[1]->isVisible());
    QCOMPARE(w.TabStrip1->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->selectedText(), box->text());
    QCOMPARE(f.settings.value(Settings::autosave), f.files.directory());
    QCOMPARE(f.settings.value(Settings::bakeup), f.files.directory());
}

void SystemManagementTest::folderChooser() {
    Fixture f;
    Frmxtgl& w = *f.window;
    QVERIFY(QDir(f.folders.path()).mkpath("甲/乙"));
    QVERIFY(QDir(f.folders.path()).mkpath("丙"));
    f.settings.setValue(Settings::bakeup, f.folders.filePath("甲"));
    w.TabStrip1->setCurrentIndex(1);
    FolderChooser* chooser = w.Picture2;
    QVERIFY(!chooser->isVisible());

    w.Command14->click();
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->geometry().top(), 0);
    QCOMPARE(chooser->geometry().left(), w.Text9->mapTo(w.Picture1[1], QPoint(0, 0)).x());
    QCOMPARE(chooser->folder(), f.folders.filePath("甲"));
    // Its folders are listed when it opens.
    QTreeWidgetItem* item = chooser->Dir1->currentItem();
    item->setExpanded(true);
    QCOMPARE(item->childCount(), 1);
    QCOMPARE(item->child(0)->text(0), QString("乙"));

    // A folder beside it, chosen in the tree and taken with "确定".
    chooser->Dir1->setCurrentItem(item->parent());
    item->parent()->setExpanded(true);
    QTreeWidgetItem* sibling = nullptr;
    for (int i = 0; i < item->parent()->childCount(); ++i)
        if (item->parent()->child(i)->text(0) == "丙")
            sibling = item->parent()->child(i);
    QVERIFY(sibling != nullptr);
    chooser->Dir1->setCurrentItem(sibling);
    chooser->Command15->click();
    QVERIFY(!chooser->isVisible());
    QCOMPARE(w.Text9->text(), f.folders.filePath("丙"));
    QCOMPARE(QApplication::focusWidget(), w.Text9);
    QCOMPARE(QApplication::focusWidget(), w.Text9);

    // "取消" leaves the box as it was; the automatic folder's button opens on its setting.
    w.Check1->setChecked(true);
    w.Command13->click();
    QCOMPARE(chooser->folder(), f.files.directory());
    chooser->Command16->click();
    QVERIFY(!chooser->isVisible());
    QCOMPARE(w.Text8->text(), f.files.directory());
    // Esc closes the chooser and leaves the window open.
    w.Command13->click();
    QTest::keyClick(chooser->Dir1, Qt::Key_Escape);
    QVERIFY(!chooser->isVisible());
    QVERIFY(w.isVisible());
    QCOMPARE(QApplication::focusWidget(), w.Text8);
    QCOMPARE(QApplication::focusWidget(), w.Text8);
    QCOMPARE(f.settings.value(Settings::bakeup), f.folders.filePath("甲"));
}

void SystemManagementTest::folderChooserIgnoresTheClicksThatOpenedIt() {
    Fixture f;
    Frmxtgl& w = *f.window;
    QVERIFY(QDir(f.folders.path()).mkpath("甲"));
    QVERIFY(QDir(f.folders.path()).mkpath("丙"));
    f.settings.setValue(Settings::bakeup, f.folders.filePath("甲"));
    w.TabStrip1->setCurrentIndex(1);
    FolderChooser* chooser = w.Picture2;
    w.Command14->click();
    QTreeWidgetItem* other = chooser->Dir1->currentItem()->parent();
    for (int i = 0; i < other->childCount(); ++i)
        if (other->child(i)->text(0) == "丙")
            other = other->child(i);
    QCOMPARE(other->text(0), QString("丙"));
    const auto onOther = [&] { return chooser->Dir1->visualItemRect(other).center(); };
    QVERIFY(chooser->Dir1->viewport()->rect().contains(onOther()));

    // The second click of a double-click on the folder button lands on the tree.
    QTest::mouseDClick(chooser->Dir1->viewport(), Qt::LeftButton, {}, onOther());
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->folder(), f.folders.filePath("甲"));

    // A click of its own, after that, chooses.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(chooser->Dir1->viewport(), Qt::LeftButton, {}, onOther());
    QCOMPARE(chooser->folder(), f.folders.filePath("丙"));
    chooser->Command15->click();
    QCOMPARE(w.Text9->text(), f.folders.filePath("丙"));
}

void SystemManagementTest::activationNamesTheWindow() {
    Fixture f;
    QTRY_COMPARE(f.host.statusText(MainHost::TitlePanel), QString("系统管理"));
}

QTEST_MAIN(SystemManagementTest)
#include "tst_systemmanagement.moc"
