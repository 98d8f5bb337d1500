// The login window against a real user database.

#include "data/Database.h"
#include "data/EngineError.h"
#include "data/Schema.h"
#include "support/ReferenceFixture.h"
#include "support/ScriptedPrompter.h"
#include "users/Frmdl.h"
#include "users/PasswordCodec.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString administrators = QStringLiteral("管理员");
const QString ordinaryUsers = QStringLiteral("普通");

// Accounts in table order. The first administrator is not the first row, and one ordinary
// row has no name.
QList<QStringList> accounts() {
    using password::pwdencode;
    return {
        {ordinaryUsers, QStringLiteral("用户"), pwdencode(QStringLiteral("123456"))},
        {administrators, QStringLiteral("管理员"), pwdencode(QStringLiteral("246810"))},
        {ordinaryUsers, QStringLiteral("张三"), pwdencode(QStringLiteral("abc"))},
        {administrators, QStringLiteral("王五"), pwdencode(QStringLiteral("root1"))},
        {ordinaryUsers, QString(), pwdencode(QStringLiteral("nobody"))},
        {ordinaryUsers, QStringLiteral("甲'乙"), pwdencode(QStringLiteral("pass"))},
        {ordinaryUsers, QStringLiteral("李四"), pwdencode(QStringLiteral("ab cd"))},
    };
}

QString notFound(const QString& category, const QString& user) {
    return QStringLiteral("在“%1”中，用户名为“%2”的用户不存在，请重新输入。").arg(category, user);
}

const QString wrongPassword = QStringLiteral("你输入的密码不正确，请重新输入。");

// Types text into a box as an input method commits it.
void commitText(QWidget* box, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(box, &commit);
}

} // namespace

class LoginTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadOffersTheFirstAdministratorAndTheDefaultPassword();
    void loadWithoutAnAdministratorStopsWithAPlainBox();
    void categoryChoiceListsNamesFromTheLastRowToTheFirst();
    void typingAnotherUserNameEmptiesThePassword();
    void focusMovesThroughTheBoxes();
    void login_data();
    void login();
    void loginStatementDoublesApostrophes();
    void enterInThePasswordBoxLogsIn_data();
    void enterInThePasswordBoxLogsIn();
    void passwordKeys_data();
    void passwordKeys();
    void passwordBoxMasksAndLimits();
    void refillEmptiesThePassword();
    void cancelClosesWithoutLogin();
    void keysOnTheButtons_data();
    void keysOnTheButtons();
    void aSecondEnterAfterTheLoginDoesNothing();
    void missingUserDatabase();

private:
    Frmdl* openWindow(const ReferenceFixture& fixture);
    Frmdl* openWindow() { return openWindow(*fixture_); }
    void chooseCategory(const QString& category);
    void verifyClosed();

    std::unique_ptr<ReferenceFixture> fixture_;
    ScriptedPrompter prompts_;
    QPointer<Frmdl> window_;
};

// The accounts are only read, so every test shares one program directory.
void LoginTest::initTestCase() {
    fixture_ = std::make_unique<ReferenceFixture>();
    fixture_->createUsers(accounts());
}

void LoginTest::init() {
    prompts_.messages.clear();
}

void LoginTest::cleanup() {
    delete window_.data();
}

Frmdl* LoginTest::openWindow(const ReferenceFixture& fixture) {
    window_ = new Frmdl(fixture.directory(), prompts_);
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_))
        qWarning("the login window did not become active");
    return window_;
}

// Picks a category from the list as the user does, with the arrow keys.
void LoginTest::chooseCategory(const QString& category) {
    const int wanted = window_->Combo1->findText(category);
    QVERIFY(wanted >= 0);
    while (window_->Combo1->currentIndex() != wanted)
        QTest::keyClick(window_->Combo1,
                        window_->Combo1->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
}

void LoginTest::verifyClosed() {
    QTRY_VERIFY(window_.isNull());
}

void LoginTest::loadOffersTheFirstAdministratorAndTheDefaultPassword() {
    Frmdl* w = openWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("登录"));
    QVERIFY(prompts_.messages.isEmpty());
    QCOMPARE(w->Combo1->currentText(), administrators);
    QCOMPARE(w->Combo2->count(), 1);
    QCOMPARE(w->Combo2->currentText(), QStringLiteral("管理员"));
    QCOMPARE(w->Text1->text(), QStringLiteral("246810"));
    QCOMPARE(w->Text1->selectedText(), QStringLiteral("246810"));
    QCOMPARE(w->Text1->selectionStart(), 0);
    QCOMPARE(QApplication::focusWidget(), w->Text1);

    // Typing replaces the default.
    QTest::keyClicks(w->Text1, "13");
    QCOMPARE(w->Text1->text(), QStringLiteral("13"));
}

void LoginTest::loadWithoutAnAdministratorStopsWithAPlainBox() {
    ReferenceFixture fixture;
    fixture.createUsers({{ordinaryUsers, QStringLiteral("用户"), QStringLiteral("x")}});
    Frmdl* w = openWindow(fixture);
    QCOMPARE(prompts_.messages.size(), 1);
    const MessageBoxSpec box = prompts_.messages.first();
    QCOMPARE(box.title, Prompter::applicationTitle());
    QCOMPARE(box.icon, MessageBoxSpec::NoIcon);
    QVERIFY(!box.text.isEmpty());
    QVERIFY(!window_.isNull());
    QCOMPARE(w->Combo2->count(), 0);
    QVERIFY(w->Text1->text().isEmpty());
    delete w; // before its program directory goes
}

void LoginTest::categoryChoiceListsNamesFromTheLastRowToTheFirst() {
    Frmdl* w = openWindow();
    w->Combo1->setFocus();
    chooseCategory(ordinaryUsers);
    QStringList names;
    for (int i = 0; i < w->Combo2->count(); ++i)
        names << w->Combo2->itemText(i);
    QCOMPARE(names, QStringList({QStringLiteral("李四"), QStringLiteral("甲'乙"),
                                 QStringLiteral("张三"), QStringLiteral("用户")}));
    QCOMPARE(w->Combo2->currentText(), QStringLiteral("李四"));
    QVERIFY(w->Text1->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), w->Text1);

    chooseCategory(administrators);
    QCOMPARE(w->Combo2->count(), 2);
    QCOMPARE(w->Combo2->itemText(0), QStringLiteral("王五"));
    QCOMPARE(w->Combo2->itemText(1), QStringLiteral("管理员"));
    QCOMPARE(w->Combo2->currentText(), QStringLiteral("王五"));
    QVERIFY(prompts_.messages.isEmpty());
}

void LoginTest::typingAnotherUserNameEmptiesThePassword() {
    Frmdl* w = openWindow();
    w->Combo2->setFocus();
    w->Combo2->lineEdit()->selectAll();
    commitText(w->Combo2->lineEdit(), QStringLiteral("张"));
    QCOMPARE(w->Combo2->currentText(), QStringLiteral("张"));
    QVERIFY(w->Text1->text().isEmpty());

    w->Text1->setText(QStringLiteral("abc"));
    commitText(w->Combo2->lineEdit(), QStringLiteral("三"));
    QCOMPARE(w->Combo2->currentText(), QStringLiteral("张三"));
    QVERIFY(w->Text1->text().isEmpty());
}

void LoginTest::focusMovesThroughTheBoxes() {
    Frmdl* w = openWindow();
    w->Combo1->setFocus();
    QTest::keyClick(w->Combo1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->Combo2);
    QVERIFY(!w->Text1->hasSelectedText());
    QTest::keyClick(w->Combo2, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), w->Text1);
    // The password box selects its whole text whenever it gets the focus.
    QCOMPARE(w->Text1->selectedText(), QStringLiteral("246810"));
    // Enter adds nothing to the user list.
    QCOMPARE(w->Combo2->count(), 1);

    // Picking a name from the list empties the password box and focuses it.
    chooseCategory(ordinaryUsers);
    w->Text1->setText(QStringLiteral("abc"));
    w->Command2->setFocus();
    w->Combo2->showPopup();
    QAbstractItemView* list = w->Combo2->view();
    QTRY_VERIFY(list->isVisible());
    const QRect item = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(w->Combo2->currentText(), QStringLiteral("张三"));
    QVERIFY(w->Text1->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), w->Text1);
    QVERIFY(prompts_.messages.isEmpty());
}

void LoginTest::login_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("message");

    QTest::newRow("right password") << administrators << "管理员"
                                    << "246810" << true << QString();
    QTest::newRow("right password, ordinary user") << ordinaryUsers << "用户"
                                                   << "123456" << true << QString();
    QTest::newRow("wrong password") << administrators << "管理员"
                                    << "123456" << false << wrongPassword;
    // The statement asks for the category too, so a user of the other category is not found.
    QTest::newRow("wrong category") << ordinaryUsers << "管理员"
                                    << "246810" << false << notFound(ordinaryUsers, "管理员");
    QTest::newRow("unknown user") << administrators << "赵六"
                                  << "246810" << false << notFound(administrators, "赵六");
    QTest::newRow("trailing blanks in the password box") << administrators << "管理员"
                                                         << "246810   " << true << QString();
    QTest::newRow("characters outside the alphabet are ignored") << ordinaryUsers << "李四"
                                                                 << "ab中cd" << true << QString();
    QTest::newRow("an ignored character still takes its place") << ordinaryUsers << "李四"
                                                                << "abcd" << false << wrongPassword;
    QTest::newRow("apostrophe in the user name") << ordinaryUsers << "甲'乙"
                                                 << "pass" << true << QString();
    QTest::newRow("apostrophes cannot widen the search")
        << administrators << "' or ''='"
        << "246810" << false << notFound(administrators, "' or ''='");
}

void LoginTest::login() {
    QFETCH(QString, category);
    QFETCH(QString, user);
    QFETCH(QString, typed);
    QFETCH(bool, succeeds);
    QFETCH(QString, message);

    Frmdl* w = openWindow();
    QSignalSpy loggedIn(w, &Frmdl::loggedIn);
    chooseCategory(category);
    w->Combo2->setEditText(user);
    w->Text1->setText(typed);
    QTest::mouseClick(w->Command1, Qt::LeftButton);

    QCOMPARE(loggedIn.size(), succeeds ? 1 : 0);
    if (succeeds) {
        QVERIFY(prompts_.messages.isEmpty());
        verifyClosed();
        return;
    }
    QCOMPARE(prompts_.messages.size(), 1);
    const MessageBoxSpec box = prompts_.messages.first();
    QCOMPARE(box.title, QStringLiteral("登录"));
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, MessageBoxSpec::Exclamation);
    QCOMPARE(box.buttons, MessageBoxSpec::Ok);
    QVERIFY(w->isVisible());
    if (message == wrongPassword)
        QCOMPARE(QApplication::focusWidget(), w->Text1);
}

void LoginTest::loginStatementDoublesApostrophes() {
    Frmdl* w = openWindow();
    w->Combo2->setEditText(QStringLiteral("O'Neil"));
    w->Command1->click();
    QCOMPARE(w->Data1.RecordSource(),
             QStringLiteral("select * from dbdlzpt where 用户='O''Neil' And 类别='管理员'"));
    QCOMPARE(prompts_.texts(), QStringList{notFound(administrators, QStringLiteral("O'Neil"))});
}

void LoginTest::enterInThePasswordBoxLogsIn_data() {
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("right password") << QByteArray("246810") << true;
    QTest::newRow("wrong password") << QByteArray("24681") << false;
}

void LoginTest::enterInThePasswordBoxLogsIn() {
    QFETCH(QByteArray, typed);
    QFETCH(bool, succeeds);

    Frmdl* w = openWindow();
    QSignalSpy loggedIn(w, &Frmdl::loggedIn);
    QTest::keyClicks(w->Text1, typed.constData());
    QCOMPARE(w->Text1->text(), QString::fromLatin1(typed));
    QTest::keyClick(w->Text1, Qt::Key_Return);
    QCOMPARE(loggedIn.size(), succeeds ? 1 : 0);
    if (succeeds) {
        QVERIFY(prompts_.messages.isEmpty());
        verifyClosed();
    } else {
        QCOMPARE(prompts_.texts(), QStringList{wrongPassword});
        QVERIFY(!window_.isNull());
    }
}

void LoginTest::passwordKeys_data() {
    QTest::addColumn<QString>("character");
    QTest::addColumn<bool>("accepted");
    for (const QChar c : QStringLiteral("09azAZ \"~!@#$%^&*()_+|`-=\\;',./<>?:"))
        QTest::addRow("%s accepted", qPrintable(QString(c))) << QString(c) << true;
    for (const QChar c : QStringLiteral("[]{}中é€\x1b"))
        QTest::addRow("U+%04X refused", c.unicode()) << QString(c) << false;
}

void LoginTest::passwordKeys() {
    QFETCH(QString, character);
    QFETCH(bool, accepted);

    Frmdl* w = openWindow();
    w->Text1->setText(QStringLiteral("1"));
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
    QCoreApplication::sendEvent(w->Text1, &press);
    QCOMPARE(w->Text1->text(), accepted ? QStringLiteral("1") + character : QStringLiteral("1"));

    // Editing keys still work.
    QTest::keyClick(w->Text1, Qt::Key_Backspace);
    QCOMPARE(w->Text1->text(), accepted ? QStringLiteral("1") : QString());
    QVERIFY(prompts_.messages.isEmpty());
}

void LoginTest::passwordBoxMasksAndLimits() {
    Frmdl* w = openWindow();
    QCOMPARE(w->Text1->displayText(), QStringLiteral("******"));
    w->Text1->clear();
    QTest::keyClicks(w->Text1, "abcdefghijklmn");
    QCOMPARE(w->Text1->text(), QStringLiteral("abcdefghijkl"));
    QCOMPARE(w->Text1->displayText(), QString(12, QLatin1Char('*')));
}

void LoginTest::refillEmptiesThePassword() {
    Frmdl* w = openWindow();
    w->Command2->setFocus();
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    QVERIFY(w->Text1->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), w->Text1);
    QCOMPARE(w->Combo2->currentText(), QStringLiteral("管理员"));
    QVERIFY(!window_.isNull());
}

void LoginTest::cancelClosesWithoutLogin() {
    Frmdl* w = openWindow();
    QSignalSpy loggedIn(w, &Frmdl::loggedIn);
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    verifyClosed();
    QCOMPARE(loggedIn.size(), 0);
    QVERIFY(prompts_.messages.isEmpty());
}

void LoginTest::keysOnTheButtons_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("Enter on 确定") << "Command1" << int(Qt::Key_Return) << "logged in";
    QTest::newRow("keypad Enter on 确定") << "Command1" << int(Qt::Key_Enter) << "logged in";
    QTest::newRow("Enter on 重填") << "Command2" << int(Qt::Key_Return) << "refilled";
    QTest::newRow("Enter on 取消") << "Command3" << int(Qt::Key_Return) << "closed";
    QTest::newRow("Esc in the password box") << "Text1" << int(Qt::Key_Escape) << "closed";
    QTest::newRow("Esc in the user box") << "Combo2" << int(Qt::Key_Escape) << "closed";
    QTest::newRow("Esc on 确定") << "Command1" << int(Qt::Key_Escape) << "closed";
}

void LoginTest::keysOnTheButtons() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, outcome);
    Frmdl* w = openWindow();
    QSignalSpy loggedIn(w, &Frmdl::loggedIn);
    auto* target = w->findChild<QWidget*>(focus);
    QVERIFY(target != nullptr);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(loggedIn.size(), outcome == "logged in" ? 1 : 0);
    QVERIFY(prompts_.messages.isEmpty());
    if (outcome == "refilled") {
        QVERIFY(!window_.isNull());
        QVERIFY(w->Text1->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), w->Text1);
    } else {
        verifyClosed();
    }
}

void LoginTest::aSecondEnterAfterTheLoginDoesNothing() {
    // The main window is built while the login window still exists; keys that arrive then
    // must not log in again.
    Frmdl* w = openWindow();
    int logins = 0;
    connect(w, &Frmdl::loggedIn, w, [&logins, w] {
        ++logins;
        QVERIFY(!w->isVisible());
        QTest::keyClick(w->Text1, Qt::Key_Return);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    });
    QTest::keyClick(w->Text1, Qt::Key_Return);
    QCOMPARE(logins, 1);
    QVERIFY(prompts_.messages.isEmpty());
    verifyClosed();
}

void LoginTest::missingUserDatabase() {
    const ReferenceFixture fixture;
    QString description;
    try {
        Database missing(fixture.userPath(), schema::userPassword);
    } catch (const EngineError& e) {
        QCOMPARE(e.number(), EngineError::FileNotFound);
        description = e.description();
    }
    QVERIFY(!description.isEmpty());

    // The load reports the failure and leaves the window up.
    Frmdl* w = openWindow(fixture);
    QCOMPARE(prompts_.messages.size(), 1);
    QCOMPARE(prompts_.messages.at(0).title, Prompter::applicationTitle());
    QCOMPARE(prompts_.messages.at(0).text, description);
    QCOMPARE(prompts_.messages.at(0).icon, MessageBoxSpec::NoIcon);
    QVERIFY(!window_.isNull());

    // A login attempt reports it again and closes the window.
    QSignalSpy loggedIn(w, &Frmdl::loggedIn);
    w->Combo2->setEditText(QStringLiteral("管理员"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QCOMPARE(prompts_.messages.size(), 2);
    QCOMPARE(prompts_.messages.at(1).title, Prompter::applicationTitle());
    QCOMPARE(prompts_.messages.at(1).text, description);
    QCOMPARE(prompts_.messages.at(1).icon, MessageBoxSpec::NoIcon);
    verifyClosed();
    QCOMPARE(loggedIn.size(), 0);
    QVERIFY(!QFileInfo::exists(fixture.userPath()));
}

QTEST_MAIN(LoginTest)
#include "tst_login.moc"
