// The start-up sequence and the main window: splash, working sets, the edit menu's
// arrangements, the progress window and closing.

#include "app/EditMenu.h"
#include "app/FrmProBar.h"
#include "app/Frmwelcom.h"
#include "app/MDIForm1.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "browse/FrmTvw.h"
#include "browse/NameListModel.h"
#include "browse/SmartLookup.h"
#include "data/ConnectionStrings.h"
#include "data/Database.h"
#include "editor/Frmedit.h"
#include "editor/Frmfindgrid.h"
#include "editor/Frmfindtj.h"
#include "editor/Frmview.h"
#include "platform/Twips.h"
#include "query/ClearMenu.h"
#include "query/frmfind.h"
#include "support/FileBytes.h"
#include "support/ReferenceFixture.h"
#include "support/ScriptedPrompter.h"
#include "users/Frmdl.h"
#include "users/Frmxtgl.h"
#include "users/PasswordCodec.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// A child window that is asked before it closes and answers as told.
class AskingWindow : public QWidget {
public:
    // The flag is fixed when the window is built and decides the answer to every close request it
    // receives; each data row of the closing test builds its own window with one answer.
    explicit AskingWindow(bool agrees) : agrees_(agrees) {}
    // Counts the close requests this window has received; the closing test expects exactly one
    // after a refusal, so the main window asking the child twice would show up here.
    int asked = 0;

protected:
    // Counts the request before answering it. Accepting lets the sub-window close and be deleted;
    // ignoring keeps it open, which the closing test expects to keep the main window open as well.
    void closeEvent(QCloseEvent* event) override {
        ++asked;
        event->setAccepted(agrees_);
    }

private:
    bool agrees_;
};

// Counts only visible top-level main windows, so a main window that was hidden by closing is not
// counted. The double-Enter login test uses it to prove that exactly one main window stands.
int mainWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<MDIForm1*>(w) != nullptr && w->isVisible())
            ++count;
    return count;
}

// How many child windows of each window class are open.
QMap<QString, int> openChildren(MDIForm1& window) {
    // Keys are the class names from the meta-object of each sub-window's widget, so a class opened
    // twice counts 2. The burst test compares the result against maps of 1s, so both leftovers
    // from an earlier set and duplicates fail the comparison.
    QMap<QString, int> counts;
    for (QMdiSubWindow* sub : window.mdiArea()->subWindowList())
        ++counts[sub->widget()->metaObject()->className()];
    return counts;
}

// A menu item or tool button of the main window by its name.
QAction* action(const MDIForm1& window, const QString& name) {
    // findChild searches all descendants by object name. qFatal ends the whole test run, so a
    // misspelled name in a data table stops at once instead of causing a null dereference later.
    auto* found = window.findChild<QAction*>(name);
    if (found == nullptr)
        qFatal("no action %s", qPrintable(name));
    return found;
}

// A child window of the main window by its class name, or nullptr while it is not loaded.
QWidget* child(const MDIForm1& window, const QString& className) {
    // The table is rebuilt on every call from the window's accessors, so it reflects what is
    // loaded at that moment. A class name missing from the table gives nullptr from value(), the
    // same as an unloaded window.
    const QHash<QString, QWidget*> children = {
        {"FrmTvw", static_cast<QWidget*>(window.catalogue())},
        {"Frmview", static_cast<QWidget*>(window.entryViewer())},
        {"Frmfindtj", static_cast<QWidget*>(window.report())},
        {"Frmfindgrid", static_cast<QWidget*>(window.resultGrid())},
        {"Frmedit", static_cast<QWidget*>(window.editor())},
        {"frmfind", static_cast<QWidget*>(window.queryBuilder())}};
    return children.value(className);
}

// Counts visible top-level login windows; the splash test needs exactly one both when the splash
// finishes and 50 ms later.
int loginWindows() {
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Frmdl*>(w) != nullptr && w->isVisible())
            ++count;
    return count;
}

// A main window over a fixture, its settings in a file of the fixture's folder.
struct MainFixture {
    // Members are built in declaration order, so the fixture folder exists before the settings
    // path and the window use it. They are destroyed in reverse order, so the window goes first,
    // while the prompter and the settings it was given still exist.
    ReferenceFixture files;
    ScriptedPrompter prompter;
    Settings settings{files.directory() + "/settings.ini"};
    MDIForm1 window{files.directory(), prompter, settings};
};

} // namespace

// Qt Test runs each private slot once per row of its matching _data slot, with a fresh MainFixture
// in every test, so no window state carries between rows.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void splashGivesWayToOneLoginWindow_data();
    void splashGivesWayToOneLoginWindow();
    void loadEntersTheBrowseSet();
    void workingSets_data();
    void workingSets();
    void choosingTheActiveSetDoesNothing();
    void conditionBarFollowsTheWorkingSet();
    void editMenuArrangements_data();
    void editMenuArrangements();
    void editMenuCommandsActOnTheWorkingSetsPane();
    void findTextWindowClosesOnASwitch();
    void progressWindowAndResize();
    void closeAsksFirst_data();
    void closeAsksFirst();
    void loginWithADoubleEnterOpensOneMainWindow();
    void switchesArrivingDuringASwitch_data();
    void switchesArrivingDuringASwitch();
    void statusPanelsFollowTheActiveWindow_data();
    void statusPanelsFollowTheActiveWindow();
    void panelOneAfterAnotherWindow_data();
    void panelOneAfterAnotherWindow();
    void closingAsksTheChildWindows_data();
    void closingAsksTheChildWindows();
    void toolBarsOfferNoMenuOfTheirOwn();
    void theUserGuideOpensOnce();
    void releasedMeansReleased();
    void editKeysWorkAfterAnyArrangement_data();
    void editKeysWorkAfterAnyArrangement();
    void queryWindowsStandSideBySide();
    void leavingTheQuerySetOffersToSaveTheReport_data();
    void leavingTheQuerySetOffersToSaveTheReport();
    void maintenanceFromTheMenuAndTheToolBar_data();
    void maintenanceFromTheMenuAndTheToolBar();
};

// Two rows reach the same end by different paths: a mouse click on the splash, or its timer
// running out.
void MainWindowTest::splashGivesWayToOneLoginWindow_data() {
    QTest::addColumn<bool>("click");
    QTest::newRow("click before the timer") << true;
    QTest::newRow("timer") << false;
}

void MainWindowTest::splashGivesWayToOneLoginWindow() {
    QFETCH(bool, click);
    ReferenceFixture files;
    // The fixture needs one user in its user table; the password is stored in the form that
    // password::pwdencode produces.
    files.createUsers({{"管理员", "管理员", password::pwdencode("246810")}});
    ScriptedPrompter prompter;
    Settings settings(files.directory() + "/settings.ini");
    Startup startup(files.directory(), prompter, settings);
    startup.start();
    QPointer<Frmwelcom> splash = startup.splash();
    QVERIFY(splash);
    // 3000 ms is checked before the timer row shortens the interval, so the default delay is
    // checked in both rows.
    QCOMPARE(splash->Timer1->interval(), 3000);
    // No login window may exist while the splash is still up.
    QCOMPARE(loginWindows(), 0);
    bool splashGoneFirst = false;
    // The check runs at the moment finished is emitted: by then the login window must already be
    // showing and the splash hidden. This pins the order of the hand-over, and the later counts
    // then show it happened only once.
    connect(splash, &Frmwelcom::finished, this,
            [&] { splashGoneFirst = loginWindows() == 1 && !splash->isVisible(); });
    if (click) {
        QTest::mouseClick(splash, Qt::LeftButton);
    } else {
        // Restarting the timer with a 1 ms interval takes the timer path without waiting the full
        // three seconds.
        splash->Timer1->start(1);
    }
    // QPointer clears itself when the splash is destroyed, so this waits for deletion rather than
    // for hiding. QTRY polls with the event loop running until the default timeout.
    QTRY_VERIFY(!splash);
    QVERIFY(splashGoneFirst);
    QCOMPARE(loginWindows(), 1);
    QTest::qWait(50); // nothing else fires a second one
    QCOMPARE(loginWindows(), 1);
    // Deleting the login window keeps it out of the top-level widgets that later tests in the same
    // process count.
    delete startup.login();
}

void MainWindowTest::loadEntersTheBrowseSet() {
    MainFixture f;
    QCOMPARE(f.window.windowTitle(), QString("Herbarix"));
    QVERIFY(f.window.state().browseMode());
    QVERIFY(!f.window.state().editMode() && !f.window.state().queryMode());
    // The data control must point at the fixture's reference database, through the same connection
    // string builder the program uses for that folder.
    QCOMPARE(f.window.Adodc1.ConnectionString(),
             connection::referenceConnectionString(f.files.directory()));
    QVERIFY(child(f.window, "Frmview") != nullptr);
    QVERIFY(action(f.window, "mnuview")->isChecked());
    QVERIFY(action(f.window, "tll")->isChecked());
    QVERIFY(f.window.conditionBar()->isHidden());
    QVERIFY(!f.window.progressWindow()->isVisible());
    // On load, the autosave and bakeup settings both default to the fixture folder.
    QCOMPARE(f.settings.value(Settings::autosave), f.files.directory());
    QCOMPARE(f.settings.value(Settings::bakeup), f.files.directory());
}

// Each row gives the set to enter, the menu item that enters it, the tool button that must follow
// it, the child windows that must be loaded and those that must be unloaded.
void MainWindowTest::workingSets_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("gone");
    QTest::newRow("edit") << int(WorkingSet::Edit) << "mnudbedit"
                          << "tbj" << QStringList{"Frmedit"}
                          << QStringList{"Frmview", "frmfind", "Frmfindtj", "Frmfindgrid"};
    QTest::newRow("query") << int(WorkingSet::Query) << "mnusearch"
                           << "twj" << QStringList{"frmfind", "Frmfindtj", "Frmfindgrid"}
                           << QStringList{"Frmview", "Frmedit"};
    // Loading already enters browse, so this row first moves to query, and the menu item then has
    // a real switch to perform.
    QTest::newRow("browse again") << int(WorkingSet::Browse) << "mnuview"
                                  << "tll" << QStringList{"Frmview"}
                                  << QStringList{"frmfind", "Frmfindtj", "Frmfindgrid", "Frmedit"};
}

void MainWindowTest::workingSets() {
    QFETCH(int, set);
    QFETCH(QString, menu);
    QFETCH(QString, button);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, gone);
    MainFixture f;
    f.window.show();
    if (WorkingSet(set) == WorkingSet::Browse)
        f.window.switchTo(WorkingSet::Query);
    // Only the menu item is triggered; the tool button is checked afterwards to prove the two stay
    // in step.
    action(f.window, menu)->trigger();
    const AppState& s = f.window.state();
    QCOMPARE(s.browseMode(), WorkingSet(set) == WorkingSet::Browse);
    QCOMPARE(s.editMode(), WorkingSet(set) == WorkingSet::Edit);
    QCOMPARE(s.queryMode(), WorkingSet(set) == WorkingSet::Query);
    for (const QString& name : shown)
        QVERIFY2(child(f.window, name) != nullptr, qPrintable(name));
    for (const QString& name : gone)
        QVERIFY2(child(f.window, name) == nullptr, qPrintable(name));
    // Exactly one of the three menu items and one of the three buttons may be checked, so they
    // behave as a radio group over the working sets.
    for (const QString& m : QStringList{"mnuview", "mnudbedit", "mnusearch"})
        QCOMPARE(action(f.window, m)->isChecked(), m == menu);
    for (const QString& b : QStringList{"tll", "tbj", "twj"})
        QCOMPARE(action(f.window, b)->isChecked(), b == button);
}

// Re-choosing the active set must keep the very same query windows. Pointer identity is compared,
// so rebuilding the windows would be caught.
void MainWindowTest::choosingTheActiveSetDoesNothing() {
    MainFixture f;
    f.window.switchTo(WorkingSet::Query);
    QWidget* report = child(f.window, "Frmfindtj");
    QWidget* grid = child(f.window, "Frmfindgrid");
    // Triggering a checkable action toggles its check, so triggering the active set's button and
    // then its item would leave them unchecked unless the window restores the check.
    action(f.window, "twj")->trigger();
    action(f.window, "mnusearch")->trigger();
    QCOMPARE(child(f.window, "Frmfindtj"), report);
    QCOMPARE(child(f.window, "Frmfindgrid"), grid);
    QVERIFY(action(f.window, "twj")->isChecked());
    QVERIFY(action(f.window, "mnusearch")->isChecked());
    QVERIFY(f.window.state().queryMode());
}

// The condition bar is toggled from the menu item mnufind and the button tcz, which share one
// checked state.
void MainWindowTest::conditionBarFollowsTheWorkingSet() {
    MainFixture f;
    f.window.show();
    QAction* find = action(f.window, "mnufind");
    QAction* button = action(f.window, "tcz");
    find->trigger();
    QVERIFY(f.window.conditionBar()->isVisible());
    QVERIFY(find->isChecked() && button->isChecked());
    button->trigger();
    QVERIFY(f.window.conditionBar()->isHidden());
    QVERIFY(!find->isChecked() && !button->isChecked());
    // The bar is shown again before the switch, to prove that entering edit hides it and clears
    // both checks.
    find->trigger();
    // The record editor shows the drug table, which the bar searches: the command stays usable
    // while the bar itself is hidden.
    f.window.switchTo(WorkingSet::Edit);
    QVERIFY(f.window.conditionBar()->isHidden());
    QVERIFY(find->isEnabled() && button->isEnabled());
    QVERIFY(!find->isChecked() && !button->isChecked());
    // In the edit set the bar can still be shown on request.
    find->trigger();
    QVERIFY(f.window.conditionBar()->isVisible());
    // In the query set the bar is hidden and both commands are disabled, so it cannot be shown
    // there.
    f.window.switchTo(WorkingSet::Query);
    QVERIFY(f.window.conditionBar()->isHidden());
    QVERIFY(!find->isEnabled() && !button->isEnabled());
    QVERIFY(!find->isChecked() && !button->isChecked());
    // Returning to browse enables the commands again but does not bring the bar back.
    f.window.switchTo(WorkingSet::Browse);
    QVERIFY(find->isEnabled() && button->isEnabled());
    QVERIFY(f.window.conditionBar()->isHidden());
}

// Each row gives a menu arrangement, the find-drug flag and the visible item names in menu order,
// separators such as sp7 included, with submenu items flattened in after their parent.
void MainWindowTest::editMenuArrangements_data() {
    QTest::addColumn<int>("layout");
    QTest::addColumn<bool>("findDrug");
    QTest::addColumn<QStringList>("visible");
    const QStringList viewer = {"mnuEditUndo",  "mnuEditBar0", "mnuEditCut", "mnuEditCopy",
                                "mnuEditPaste", "mnudelete",   "sp7",        "mnuEditAll",
                                "sp6",          "mnueditopen", "sp8",        "mnueditsearch",
                                "mnuwz"};
    QTest::newRow("entry viewer") << int(MainHost::EntryViewerMenu) << true << viewer;
    // The result grid arrangement leaves only the two search items.
    QTest::newRow("result grid") << int(MainHost::ResultGridMenu) << true
                                 << QStringList{"mnueditsearch", "mnuwz"};
    QStringList report = {
        "mnuEditUndo", "mnuEditBar0", "mnuEditCut",    "mnuEditCopy", "mnuEditPaste", "mnudelete",
        "sp7",         "mnuEditAll",  "sp6",           "mnueditopen", "sp10",         "mnueditsave",
        "mnusaveas",   "sp8",         "mnueditsearch", "mnuym",       "mnuwz"};
    QTest::newRow("report with a selection") << int(MainHost::ReportMenu) << true << report;
    // With the flag false, only mnuym drops out of the report arrangement; every other item keeps
    // its place.
    report.removeAll("mnuym");
    QTest::newRow("report without one") << int(MainHost::ReportMenu) << false << report;
}

void MainWindowTest::editMenuArrangements() {
    QFETCH(int, layout);
    QFETCH(bool, findDrug);
    QFETCH(QStringList, visible);
    EditMenu menu;
    menu.setFindDrugVisible(findDrug);
    // arrange hides items in the returned popup according to the layout; the names shown are then
    // read back from that popup.
    QMenu* popup = menu.arrange(MainHost::EditMenuLayout(layout));
    QStringList shown;
    // Only one level of submenus is walked: a visible item is listed, then the visible items of
    // its submenu, if it has one.
    for (QAction* item : popup->actions()) {
        if (item->isVisible())
            shown << item->objectName();
        if (item->menu() != nullptr)
            for (QAction* inner : item->menu()->actions())
                if (inner->isVisible())
                    shown << inner->objectName();
    }
    QCOMPARE(shown, visible);
    // The items themselves stay visible, so that their keys keep working.
    for (QAction* item : menu.items().all())
        QVERIFY2(item->isVisible(), qPrintable(item->objectName()));
    // The undo item keeps its text with the &U mnemonic.
    QCOMPARE(menu.items().mnuEditUndo->text(), QString("撤消(&U)"));
    QCOMPARE(menu.items().mnuwz->shortcut(), QKeySequence(Qt::Key_F3));
}

// Edit menu commands act on the document pane of the current working set, not on whichever widget
// happens to have focus.
void MainWindowTest::editMenuCommandsActOnTheWorkingSetsPane() {
    MainFixture f;
    const AppState& state = f.window.state();
    QTextEdit* viewer = state.panes.pane(DocumentState::EntryViewer);
    QVERIFY(viewer != nullptr);
    // In browse, the entry viewer is the document pane.
    QCOMPARE(state.panes.documentPane(state.workingSet), viewer);
    viewer->setPlainText("麻黄");
    // Select all, then delete, empties the viewer; this proves the menu items reach the pane.
    f.window.editMenu()->items().mnuEditAll->trigger();
    QCOMPARE(viewer->textCursor().selectedText(), QString("麻黄"));
    f.window.editMenu()->items().mnudelete->trigger();
    QCOMPARE(viewer->toPlainText(), QString());
    f.window.switchTo(WorkingSet::Query);
    QCOMPARE(state.panes.documentPane(state.workingSet), state.panes.pane(DocumentState::Report));
    f.window.switchTo(WorkingSet::Edit);
    QCOMPARE(state.panes.documentPane(state.workingSet),
             state.panes.pane(DocumentState::EditorPreview));
    // The check is non-null, so the comparison above cannot pass by comparing two null panes.
    QVERIFY(state.panes.pane(DocumentState::EditorPreview) != nullptr);
}

void MainWindowTest::findTextWindowClosesOnASwitch() {
    MainFixture f;
    f.window.show();
    // Making the entry viewer the active text gives mnuwz a target to search.
    f.window.state().panes.setActiveText(DocumentState::EntryViewer);
    f.window.editMenu()->items().mnuwz->trigger();
    QPointer<QWidget> find = f.window.findTextWindow();
    QVERIFY(find && find->isVisible());
    // A second trigger reuses the open find window instead of opening another.
    f.window.editMenu()->items().mnuwz->trigger();
    QCOMPARE(f.window.findTextWindow(), find.data());
    // The QPointer becomes null, so the switch destroys the find window rather than only hiding
    // it.
    f.window.switchTo(WorkingSet::Query);
    QVERIFY(!find);
}

void MainWindowTest::progressWindowAndResize() {
    MainFixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // ProgressBarResite shows the progress window at 0 and writes the import message in the state
    // panel.
    f.window.ProgressBarResite();
    QVERIFY(f.window.progressWindow()->isVisible());
    QCOMPARE(f.window.progressWindow()->ProgressBar1->value(), 0);
    QCOMPARE(f.window.statusText(MainHost::StatePanel), QString("正在导入数据..."));
    f.window.setProgress(40);
    QCOMPARE(f.window.progressWindow()->ProgressBar1->value(), 40);
    // Widening the window by 40 px hides the progress window; QTRY waits because the resize is
    // handled through the event loop.
    f.window.resize(f.window.width() + 40, f.window.height());
    QTRY_VERIFY(!f.window.progressWindow()->isVisible());
}

// Cancel must leave everything open; Ok closes the main window.
void MainWindowTest::closeAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("cancel") << int(Prompter::AnswerCancel) << false;
    QTest::newRow("ok") << int(Prompter::AnswerOk) << true;
}

void MainWindowTest::closeAsksFirst() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    MainFixture f;
    f.window.show();
    // Starting from query lets the cancel row prove that the query set and its report survive a
    // refused close.
    f.window.switchTo(WorkingSet::Query);
    // The scripted prompter hands out these answers in order, one per question, and records each
    // message box.
    f.prompter.answers = {Prompter::Answer(answer)};
    action(f.window, "mnuexit")->trigger();
    // Exactly one question is asked, with the program's name as title, a stop icon and OK/Cancel
    // buttons.
    QCOMPARE(f.prompter.messages.size(), 1);
    const MessageBoxSpec box = f.prompter.messages.first();
    QCOMPARE(box.title, QString("Herbarix"));
    QCOMPARE(box.text, QString("确定要关闭“Herbarix”吗？"));
    QCOMPARE(box.icon, MessageBoxSpec::Stop);
    QCOMPARE(box.buttons, MessageBoxSpec::OkCancel);
    QCOMPARE(f.window.isVisible(), !closed);
    if (!closed) {
        QVERIFY(f.window.state().queryMode());
        QVERIFY(child(f.window, "Frmfindtj") != nullptr);
    }
}

// A double Enter on the login must give one main window, with no gap in which the program had no
// window at all.
void MainWindowTest::loginWithADoubleEnterOpensOneMainWindow() {
    ReferenceFixture files;
    files.createUsers({{"管理员", "管理员", password::pwdencode("246810")}});
    ScriptedPrompter prompter;
    Settings settings(files.directory() + "/settings.ini");
    Startup startup(files.directory(), prompter, settings);
    startup.start();
    // The click hands over from the splash at once; QTRY then waits for the login window to
    // appear.
    QTest::mouseClick(startup.splash(), Qt::LeftButton);
    QTRY_VERIFY(startup.login() != nullptr);
    QPointer<Frmdl> login = startup.login();
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    // Both presses are queued before the first is handled: the second arrives while the main
    // window builds its windows.
    for (int i = 0; i < 2; ++i) {
        // postEvent only queues the events; the two press/release pairs run once the QTRY loop
        // below processes events, and the second pair reaches the login field while the first is
        // still being handled.
        QCoreApplication::postEvent(
            login->Text1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
        QCoreApplication::postEvent(
            login->Text1, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
    }
    // The login window must be destroyed, not just hidden, and the wait of 50 ms gives a stray
    // second main window time to appear.
    QTRY_VERIFY(startup.mainWindow() != nullptr);
    QTRY_VERIFY(login.isNull());
    QTest::qWait(50);
    QCOMPARE(mainWindows(), 1);
    // The program never stood without a window, which would have ended it.
    QCOMPARE(lastWindowClosed.size(), 0);
    // No message box may be raised, so neither Enter produced an error or warning.
    QVERIFY(prompter.messages.isEmpty());
    QVERIFY(startup.mainWindow()->state().browseMode());
}

// The first set of each burst is switched to directly; the rest are queued to arrive while it
// runs. Repeats and returns to an earlier set are included.
void MainWindowTest::switchesArrivingDuringASwitch_data() {
    QTest::addColumn<QList<int>>("burst");
    const int browse = int(WorkingSet::Browse);
    const int edit = int(WorkingSet::Edit);
    const int query = int(WorkingSet::Query);
    QTest::newRow("browse, edit, query") << QList<int>{browse, edit, query};
    QTest::newRow("browse, query, browse") << QList<int>{browse, query, browse};
    QTest::newRow("browse, edit") << QList<int>{browse, edit};
    QTest::newRow("browse, browse, browse") << QList<int>{browse, browse, browse};
    QTest::newRow("edit, browse, query, browse") << QList<int>{edit, browse, query, browse};
}

void MainWindowTest::switchesArrivingDuringASwitch() {
    QFETCH(QList<int>, burst);
    MainFixture f;
    f.window.show();
    // Starting from query means the first switch of every burst has windows to tear down and
    // build.
    f.window.switchTo(WorkingSet::Query);
    // The first switch of the burst builds windows with progress; the others arrive while it
    // runs, as keys pressed in a burst are delivered.
    for (int i = 1; i < burst.size(); ++i)
        QTimer::singleShot(0, &f.window,
                           [&f, set = burst.at(i)] { f.window.switchTo(WorkingSet(set)); });
    f.window.switchTo(WorkingSet(burst.first()));
    // qWait runs the event loop, so every queued switch has been delivered before the checks.
    QTest::qWait(100);

    const auto last = WorkingSet(burst.last());
    QMap<QString, int> expected;
    // Only the last set's child windows may remain, each exactly once; anything left from an
    // earlier set in the burst makes the map differ.
    if (last == WorkingSet::Browse)
        expected = {{"FrmTvw", 1}, {"Frmview", 1}};
    else if (last == WorkingSet::Query)
        expected = {{"frmfind", 1}, {"Frmfindtj", 1}, {"Frmfindgrid", 1}};
    else
        expected = {{"Frmedit", 1}};
    QCOMPARE(openChildren(f.window), expected);
    QCOMPARE(f.window.state().browseMode(), last == WorkingSet::Browse);
    QCOMPARE(f.window.state().editMode(), last == WorkingSet::Edit);
    QCOMPARE(f.window.state().queryMode(), last == WorkingSet::Query);
    const QString menu = last == WorkingSet::Browse ? "mnuview"
                         : last == WorkingSet::Edit ? "mnudbedit"
                                                    : "mnusearch";
    const QString button = last == WorkingSet::Browse ? "tll"
                           : last == WorkingSet::Edit ? "tbj"
                                                      : "twj";
    for (const QString& m : QStringList{"mnuview", "mnudbedit", "mnusearch"})
        QCOMPARE(action(f.window, m)->isChecked(), m == menu);
    for (const QString& b : QStringList{"tll", "tbj", "twj"})
        QCOMPARE(action(f.window, b)->isChecked(), b == button);
    // The condition bar commands are disabled only when the burst ends in query.
    QCOMPARE(action(f.window, "tcz")->isEnabled(), last != WorkingSet::Query);
    QCOMPARE(action(f.window, "mnufind")->isEnabled(), last != WorkingSet::Query);
}

// Each row gives a set and the title that its active child writes into the title panel.
void MainWindowTest::statusPanelsFollowTheActiveWindow_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("title");
    QTest::newRow("edit") << int(WorkingSet::Edit) << "数据编辑";
    QTest::newRow("query") << int(WorkingSet::Query) << "数据查询";
}

void MainWindowTest::statusPanelsFollowTheActiveWindow() {
    QFETCH(int, set);
    QFETCH(QString, title);
    MainFixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // Browse's title and a hint are written first, so the switch is seen to replace the title and
    // clear the hint.
    f.window.setStatusText(MainHost::TitlePanel, "数据浏览");
    f.window.setStatusText(MainHost::HintPanel, "显示完整的资料");
    f.window.switchTo(WorkingSet(set));
    // QTRY because activation of the new child window arrives through the event loop.
    QTRY_COMPARE(f.window.statusText(MainHost::TitlePanel), title);
    QCOMPARE(f.window.statusText(MainHost::HintPanel), QString());
    // Returning to browse writes browse's title back.
    f.window.switchTo(WorkingSet::Browse);
    QTRY_COMPARE(f.window.statusText(MainHost::TitlePanel), QString("数据浏览"));
}

void MainWindowTest::panelOneAfterAnotherWindow_data() {
    QTest::addColumn<bool>("messageBox");
    QTest::addColumn<QString>("title");
    // A message box belonging to the main window leaves the title panel as it was.
    QTest::newRow("a message box keeps the active window's title") << true << "数据编辑";
    // Any other window of the program writes the program's name into the panel.
    QTest::newRow("another window of the program writes the program's name") << false << "Herbarix";
}

void MainWindowTest::panelOneAfterAnotherWindow() {
    QFETCH(bool, messageBox);
    QFETCH(QString, title);
    MainFixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.window.setStatusText(MainHost::TitlePanel, "数据编辑");
    std::unique_ptr<QWidget> other;
    // The message box is parented to the main window; the plain widget has no parent. unique_ptr
    // deletes either at the end.
    if (messageBox)
        other = std::make_unique<QMessageBox>(QMessageBox::NoIcon, "Herbarix", "已保存。",
                                              QMessageBox::Ok, &f.window);
    else
        other = std::make_unique<QWidget>();
    other->show();
    // Activation moves as the window system moves it: to the other window, then back.
    QApplication::setActiveWindow(other.get());
    QVERIFY(!f.window.isActiveWindow());
    other->close();
    QApplication::setActiveWindow(&f.window);
    QVERIFY(f.window.isActiveWindow());
    // The title panel is read after the main window is active again.
    QCOMPARE(f.window.statusText(MainHost::TitlePanel), title);
}

void MainWindowTest::closingAsksTheChildWindows_data() {
    QTest::addColumn<bool>("agrees");
    QTest::newRow("the child agrees") << true;
    QTest::newRow("the child refuses") << false;
}

void MainWindowTest::closingAsksTheChildWindows() {
    QFETCH(bool, agrees);
    MainFixture f;
    f.window.show();
    // The QPointer shows whether the child was deleted after closing.
    QPointer<AskingWindow> child = new AskingWindow(agrees);
    f.window.mdiArea()->addSubWindow(child)->show();
    // The close question is answered Ok, so the close goes on to ask the child windows.
    f.prompter.answers = {Prompter::AnswerOk};
    action(f.window, "mnuexit")->trigger();
    QCOMPARE(f.prompter.messages.size(), 1);
    // The main window closes only if the child agrees.
    QCOMPARE(f.window.isVisible(), !agrees);
    if (agrees) {
        // QTRY because the sub-window may be deleted after the close event returns.
        QTRY_VERIFY(child.isNull());
    } else {
        QVERIFY(child);
        // A refusing child is asked only once, and the main window stays in its working set.
        QCOMPARE(child->asked, 1);
        QVERIFY(f.window.state().browseMode());
    }
}

void MainWindowTest::theUserGuideOpensOnce() {
    MainFixture f;
    f.window.show();
    // The first trigger opens the guide window.
    action(f.window, "tbz")->trigger();
    QPointer<QWidget> help = f.window.helpWindow();
    QVERIFY(help && help->isVisible());
    // A second button press and the menu item both reuse the same window.
    action(f.window, "tbz")->trigger();
    action(f.window, "mnuhandbook")->trigger();
    QCOMPARE(f.window.helpWindow(), help.data());
    // Visible top-level windows are counted by class name, so a second guide window would be
    // caught even if the window no longer points to it.
    int guides = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        guides += w->isVisible() && w->metaObject()->className() == QByteArray("HelpWindow");
    QCOMPARE(guides, 1);
}

void MainWindowTest::toolBarsOfferNoMenuOfTheirOwn() {
    MainFixture f;
    // createPopupMenu returning nullptr means QMainWindow shows no context menu for the tool bars;
    // unique_ptr would delete a menu if one were returned.
    std::unique_ptr<QMenu> menu(f.window.createPopupMenu());
    QVERIFY(menu == nullptr);
}

void MainWindowTest::releasedMeansReleased() {
    MainFixture f;
    f.window.show();
    auto* catalogue = qobject_cast<FrmTvw*>(child(f.window, "FrmTvw"));
    QVERIFY(catalogue != nullptr);
    // Clearing before setText makes each lookup a change, even when its text repeats the last one,
    // so the match list is filled again.
    const auto lookUp = [catalogue](const QString& text) {
        catalogue->Text1->clear();
        catalogue->Text1->setText(text);
        QStringList names;
        for (int row = 0; row < catalogue->matches()->rowCount(); ++row)
            names << catalogue->matches()->text(row);
        return names;
    };
    // The match list keeps its rows, and with them the file, while it is shown.
    QCOMPARE(lookUp("D"), (QStringList{"大黄", "当归", "党参"}));

    // No connection to the reference file may stay open, since the file is then removed and
    // replaced on disk.
    f.window.CloseADO();
    QCOMPARE(Database::openConnections(f.files.referencePath()), 0);
    const QString replacement = f.files.directory() + "/replacement.msf";
    // The replacement holds two rows, and only 丁香 of them matches D.
    ReferenceFixture::createReference(replacement, {{"麻黄", "MH", "11", "解表药", "新的功效"},
                                                    {"丁香", "DX", "2", "温里药", "温中降逆"}});
    QVERIFY(QFile::remove(f.files.referencePath()));
    QVERIFY(QFile::rename(replacement, f.files.referencePath()));
    // After reopening, the lookup must see the replacement's rows rather than rows kept from the
    // old file.
    f.window.OpenADO();

    QCOMPARE(lookUp("D"), QStringList{"丁香"});
    // Showing 麻黄 from the new file must give its new text.
    catalogue->showtext(smartlookup::entryStatement("麻黄"));
    QVERIFY(f.window.state()
                .panes.pane(DocumentState::EntryViewer)
                ->toPlainText()
                .contains("新的功效"));
}

void MainWindowTest::editKeysWorkAfterAnyArrangement_data() {
    QTest::addColumn<int>("layout");
    QTest::newRow("entry viewer") << int(MainHost::EntryViewerMenu);
    QTest::newRow("result grid") << int(MainHost::ResultGridMenu);
    QTest::newRow("report") << int(MainHost::ReportMenu);
}

// For each arrangement, the menu pops up once, and then every key is checked on the entry viewer.
void MainWindowTest::editKeysWorkAfterAnyArrangement() {
    QFETCH(int, layout);
    MainFixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTextEdit* viewer = f.window.state().panes.pane(DocumentState::EntryViewer);
    const QString file = f.files.directory() + "/记录.txt";
    DocumentState& doc = f.window.state().document;
    // A named document file lets Ctrl+S write to it directly, and the test then reads the bytes
    // back.
    doc.documentFile = file;
    doc.documentNamed = true;
    viewer->setPlainText("麻黄");
    // Focus on the viewer, so the key clicks reach the window's shortcuts through it.
    viewer->setFocus();

    // A right-click pops the menu up in one arrangement; the keys of every item still work
    // once it is gone.
    f.window.popupEditMenu(MainHost::EditMenuLayout(layout), viewer->mapToGlobal(QPoint(5, 5)));
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    // Closing the popup leaves the items hidden in that arrangement, which is the state whose keys
    // are checked.
    QApplication::activePopupWidget()->close();
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);

    // Ctrl+S saves, Ctrl+A selects all, Ctrl+X cuts and Ctrl+U undoes the cut; each step depends
    // on the one before.
    QTest::keyClick(viewer, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFile(file), QByteArray("麻黄"));
    QTest::keyClick(viewer, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(viewer->textCursor().selectedText(), QString("麻黄"));
    QTest::keyClick(viewer, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(viewer->toPlainText(), QString());
    QTest::keyClick(viewer, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(viewer->toPlainText(), QString("麻黄"));
}

void MainWindowTest::queryWindowsStandSideBySide() {
    MainFixture f;
    f.window.show();
    f.window.switchTo(WorkingSet::Query);
    // Each query child sits in a sub-window frame, its parent, so frame geometry is in the
    // coordinates of the MDI area's viewport.
    const auto frameOf = [](QWidget* w) { return w->parentWidget()->geometry(); };
    const QRect builder = frameOf(f.window.queryBuilder());
    const QRect report = frameOf(f.window.report());
    const QRect grid = frameOf(f.window.resultGrid());
    const QSize inner = f.window.mdiArea()->viewport()->size();
    QCOMPARE(builder.topLeft(), QPoint(0, 0));
    // The builder starts at the top left and fills the viewport's height less 10 twips, converted
    // for the window's screen.
    QCOMPARE(builder.height(), inner.height() - twipsToPixels(10, &f.window));
    // The builder's frame holds its controls and no more.
    const QRect inside = f.window.queryBuilder()->geometry();
    // The frame's width equals the builder's width plus its left offset twice.
    QCOMPARE(builder.width(), inside.width() + 2 * inside.x());
    QCOMPARE(report.topLeft(), QPoint(builder.width(), 0));
    // The report stands right of the builder and leaves 20 twips at the right; the grid sits below
    // the report and leaves 10 twips.
    QCOMPARE(report.width(), inner.width() - builder.width() - twipsToPixels(20, &f.window));
    QCOMPARE(grid.topLeft(), QPoint(builder.width(), report.height()));
    QCOMPARE(grid.width(), inner.width() - builder.width() - twipsToPixels(10, &f.window));
    // The result windows close the builder's clear menu.
    frmfind* b = f.window.queryBuilder();
    // Command7 shows the builder's clear menu in Picture1; a request from either result window
    // must hide it again.
    b->Command7->click();
    QVERIFY(!b->Picture1->isHidden());
    emit f.window.report()->clearMenuHideRequested();
    QVERIFY(b->Picture1->isHidden());
    b->Command7->click();
    emit f.window.resultGrid()->clearMenuHideRequested();
    QVERIFY(b->Picture1->isHidden());
}

// Each row: whether the query set is left by exit or by a switch, the answer to the save question,
// and whether the set is left.
void MainWindowTest::leavingTheQuerySetOffersToSaveTheReport_data() {
    QTest::addColumn<bool>("exit");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("left");
    QTest::newRow("switch, no") << false << int(Prompter::AnswerNo) << true;
    QTest::newRow("switch, yes, dialog cancelled") << false << int(Prompter::AnswerYes) << false;
    QTest::newRow("exit, no") << true << int(Prompter::AnswerNo) << true;
    QTest::newRow("exit, yes, dialog cancelled") << true << int(Prompter::AnswerYes) << false;
}

void MainWindowTest::leavingTheQuerySetOffersToSaveTheReport() {
    QFETCH(bool, exit);
    QFETCH(int, answer);
    QFETCH(bool, left);
    MainFixture f;
    f.window.show();
    f.window.switchTo(WorkingSet::Query);
    frmfind* builder = f.window.queryBuilder();
    // Running a query fills the report; it must not raise any message.
    builder->Text2->setPlainText("SELECT 名称 FROM 中药学各论");
    builder->Command5->click();
    QVERIFY(f.prompter.messages.isEmpty());
    if (exit) {
        // The first answer, Ok, confirms the close; the second answers the save question.
        f.prompter.answers = {Prompter::AnswerOk, Prompter::Answer(answer)};
        action(f.window, "mnuexit")->trigger();
    } else {
        f.prompter.answers = {Prompter::Answer(answer)};
        f.window.switchTo(WorkingSet::Browse);
    }
    // The save question must be the last message asked, in either path.
    QCOMPARE(f.prompter.texts().last(), QString("是否保存查询记录？"));
    if (left) {
        // After No, an exit closes the window and a switch lands in browse.
        QVERIFY(exit ? !f.window.isVisible() : f.window.state().browseMode());
        return;
    }
    // The report is kept: the builder, the report and the query set stay, without the
    // condition bar.
    QVERIFY(f.window.isVisible());
    QVERIFY(f.window.state().queryMode());
    QVERIFY(!action(f.window, "mnufind")->isEnabled());
    QVERIFY(action(f.window, "twj")->isChecked());
    QVERIFY(f.window.queryBuilder() != nullptr);
    QVERIFY(f.window.report()->RichTextBox1->toPlainText().contains("[详细内容：]麻黄"));
}

// Each row pairs a maintenance menu item with its tool button; only the button is triggered, and
// the item's expected feedback checks it.
void MainWindowTest::maintenanceFromTheMenuAndTheToolBar_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("button");
    QTest::newRow("backup") << "mnubackup"
                            << "tbf";
    QTest::newRow("merge") << "mnuadd"
                           << "thb";
    QTest::newRow("restore") << "mnurec"
                             << "thf";
    QTest::newRow("compaction") << "mnuzip"
                                << "tys";
    QTest::newRow("system management") << "mnugl"
                                       << "tgl";
}

void MainWindowTest::maintenanceFromTheMenuAndTheToolBar() {
    QFETCH(QString, item);
    QFETCH(QString, button);
    MainFixture f;
    f.window.show();
    QVERIFY(action(f.window, item)->isEnabled());
    QVERIFY(action(f.window, button)->isEnabled());
    // The restore is answered No; the merge dialog is cancelled; the system management window
    // is closed as soon as it shows.
    f.prompter.answers = {Prompter::AnswerNo};
    QString modal;
    // Queued with a zero delay, this runs inside the first event loop that turns, including a
    // modal window's own loop. It records and rejects the management window only if that window is
    // the active modal one.
    QTimer::singleShot(0, [&modal] {
        if (auto* management = qobject_cast<Frmxtgl*>(QApplication::activeModalWidget())) {
            modal = management->windowTitle();
            management->reject();
        }
    });

    action(f.window, button)->trigger();

    // The expected first feedback for each item: a message text, a dialog title prefixed with
    // "dialog ", or a modal window's title prefixed with "window ".
    const QHash<QString, QString> asked = {{"mnubackup", "备份成功。"},
                                           {"mnuadd", "dialog 选择数据来源"},
                                           {"mnurec", "你真的确认要恢复到原先备份的数据吗？"},
                                           {"mnuzip", "巳完成数据压缩。"},
                                           {"mnugl", "window 系统管理"}};
    // value(0) gives an empty string when nothing was said. A dialog then overrides the text, and
    // a modal window overrides both.
    QString shown = f.prompter.texts().value(0);
    if (!f.prompter.dialogs.isEmpty())
        shown = "dialog " + f.prompter.dialogs.first().title;
    if (!modal.isEmpty())
        shown = "window " + modal;
    QCOMPARE(shown, asked.value(item));
    if (item == "mnubackup")
        QVERIFY(QFile::exists(f.files.directory() + "/backup/ms.msf.bak"));
    // The catalogue reads the database again afterwards.
    QVERIFY(f.window.catalogue() != nullptr);
    // A non-null recordset shows the data control is open again once the command is done.
    QVERIFY(f.window.dataControl().Recordset() != nullptr);
}

// QTEST_MAIN provides main: it creates the QApplication that the widgets need and runs every test
// slot in turn.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
