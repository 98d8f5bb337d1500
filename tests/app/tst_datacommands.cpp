// The data menu's whole-file commands as the main window runs them: the questions and dialogs
// first, then the database released, the progress window over the work, the database taken up
// again at the same record, and the box that says what happened.

#include "app/DataCommands.h"
#include "app/Settings.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "support/FakeHost.h"
#include "support/ReferenceFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A main window that writes down, in order, what a command asks of it and which boxes it
// shows, and whether the reference database was held while the progress moved.
class RecordingHost : public FakeHost {
public:
    // Passes itself to the Prompts member, so each box and dialog is logged here before the
    // scripted prompts answer.
    explicit RecordingHost(const QString& directory) : FakeHost(directory), prompter_(*this) {}

    Prompter& prompter() override { return prompter_; }
    void CloseADO() override {
        log << "CloseADO";
        FakeHost::CloseADO();
    }
    void OpenADO() override {
        log << "OpenADO";
        FakeHost::OpenADO();
    }
    void ProgressBarResite() override {
        log << "progress";
        FakeHost::ProgressBarResite();
    }
    // Each progress step checks whether ms.msf in the program directory still has open
    // connections. None of the expected logs contain that entry, so a command must release the
    // database before reporting progress.
    void setProgress(int percent) override {
        const QString database = programDirectory() + "/ms.msf";
        if (Database::openConnections(database) != 0)
            log << "database held while working";
        FakeHost::setProgress(percent);
    }
    void hideProgress() override {
        log << "progress hidden";
        FakeHost::hideProgress();
    }

    QStringList log;

private:
    // Notes each box and dialog in the log, then answers as the scripted prompter does.
    class Prompts : public Prompter {
    public:
        explicit Prompts(RecordingHost& host) : host_(host) {}
        Answer message(const MessageBoxSpec& request) override {
            host_.log << "box " + request.text;
            return host_.prompts.message(request);
        }
        QString openFile(const FileDialogSpec& request) override {
            host_.log << "dialog " + request.title;
            return host_.prompts.openFile(request);
        }
        // Save dialogs are logged and answered exactly as open dialogs.
        QString saveFile(const FileDialogSpec& request) override { return openFile(request); }

    private:
        RecordingHost& host_;
    };
    Prompts prompter_;
};

// Reads the drug names straight from a database file in row order, using the reference password.
// This does not depend on the host's data control.
QStringList drugNames(const QString& file) {
    Database db(file, schema::referencePassword);
    Statement st(db, "SELECT 名称 FROM 中药学各论 ORDER BY rowid");
    QStringList names;
    while (st.step())
        names << st.value(0).toString();
    return names;
}

const QStringList fixtureNames{"麻黄", "桂枝", "大黄", "当归", "党参", "人参"};

// A program directory with the main window's data control on the drug table, at 当归.
struct Fixture {
    // Opens the host's data control on the drug table and moves it to 当归. Each test can then check
    // that the command returned the control to that same record.
    Fixture() {
        host.adodc1.SetConnectionString(files.connectionString());
        host.adodc1.SetRecordSource(schema::drugTable);
        host.adodc1.Refresh();
        host.adodc1.Recordset()->Find("名称='当归'");
    }
    // Returns an empty string when the control has no recordset.
    QString currentName() {
        Recordset* rs = host.adodc1.Recordset();
        return rs != nullptr ? rs->Fields(1).Text() : QString();
    }

    // Members are built in declaration order. files and folders must come before settings and
    // host, and commands last, since it takes host and settings.
    ReferenceFixture files;
    QTemporaryDir folders;
    Settings settings{folders.filePath("settings.ini")};
    RecordingHost host{files.directory()};
    DataCommands commands{host, settings};
};

// Each command that does its work logs these three in order. Backup then shows its box before
// OpenADO, while restore, compaction and merge reopen first and show the box after.
const QStringList worked{"CloseADO", "progress", "progress hidden"};

} // namespace

class DataCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void backup();
    void restore_data();
    void restore();
    void compaction();
    void merge_data();
    void merge();
    void mergeDialog();
};

// Backup writes ms.msf.bak into a backup folder under the configured bakeup path. It keeps the
// current record and leaves the state panel empty.
void DataCommandsTest::backup() {
    Fixture f;
    f.settings.setValue(Settings::bakeup, f.folders.path());

    f.commands.mnubackup_Click();

    QCOMPARE(f.host.log, (worked + QStringList{"box 备份成功。", "OpenADO"}));
    QCOMPARE(f.host.prompts.messages.first().icon, MessageBoxSpec::Information);
    QCOMPARE(drugNames(f.folders.filePath("backup/ms.msf.bak")), fixtureNames);
    QCOMPARE(f.currentName(), QString("当归"));
    QVERIFY(!f.host.progressVisible);
    QCOMPARE(f.host.statusText(MainHost::StatePanel), QString());
}

// A No answer, or Yes with no backup, stops before the database is released. Only Yes with a
// backup runs the worked steps and replaces the table with the backup's rows.
void DataCommandsTest::restore_data() {
    QTest::addColumn<Prompter::Answer>("answer");
    QTest::addColumn<bool>("backupThere");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QStringList>("namesAfter");
    QTest::addColumn<QString>("current");

    const QString question = "box 你真的确认要恢复到原先备份的数据吗？";
    QTest::newRow("no") << Prompter::AnswerNo << true << QStringList{question} << fixtureNames
                        << "当归";
    QTest::newRow("yes without a backup")
        << Prompter::AnswerYes << false << QStringList{question, "box 无备份数据。"} << fixtureNames
        << "当归";
    // The restored file has no row where 当归 was: its first row is current.
    QTest::newRow("yes") << Prompter::AnswerYes << true
                         << QStringList{question} + worked +
                                QStringList{"OpenADO", "box 巳成功恢复数据。"}
                         << QStringList{"丁香", "当归"} << "丁香";
}

void DataCommandsTest::restore() {
    QFETCH(Prompter::Answer, answer);
    QFETCH(bool, backupThere);
    QFETCH(QStringList, log);
    QFETCH(QStringList, namesAfter);
    QFETCH(QString, current);
    Fixture f;
    f.settings.setValue(Settings::bakeup, f.folders.path());
    // The backup holds its own rows, 丁香 and 当归. After a restore, 当归 is no longer at the old row,
    // so the first row becomes current.
    if (backupThere) {
        QVERIFY(QDir(f.folders.path()).mkdir("backup"));
        ReferenceFixture::createReference(
            f.folders.filePath("backup/ms.msf.bak"),
            {{"丁香", "DX", "2", "温里药"}, {"当归", "DG", "6", "补虚药"}});
    }
    f.host.prompts.answers = {answer};

    f.commands.mnurec_Click();

    QCOMPARE(f.host.log, log);
    // The confirmation is the first box in every row, so its title, buttons and icon are checked
    // in all three cases.
    const MessageBoxSpec& question = f.host.prompts.messages.first();
    QCOMPARE(question.title, QString("保存确认"));
    QCOMPARE(question.buttons, MessageBoxSpec::YesNo);
    QCOMPARE(question.icon, MessageBoxSpec::Question);
    QCOMPARE(drugNames(f.files.referencePath()), namesAfter);
    QCOMPARE(f.currentName(), current);
}

// Compaction reports progress 0, 80 and 100, and must leave the rows and the current record
// unchanged.
void DataCommandsTest::compaction() {
    Fixture f;

    f.commands.mnuzip_Click();

    QCOMPARE(f.host.log, (worked + QStringList{"OpenADO", "box 巳完成数据压缩。"}));
    QCOMPARE(f.host.prompts.messages.first().icon, MessageBoxSpec::Information);
    QCOMPARE(f.host.progressValues, (QList<int>{0, 80, 100}));
    QCOMPARE(drugNames(f.files.referencePath()), fixtureNames);
    QCOMPARE(f.currentName(), QString("当归"));
}

void DataCommandsTest::merge_data() {
    QTest::addColumn<QString>("chosen"); // "other": a database to merge; "self": ms.msf
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<MessageBoxSpec::Icon>("icon");
    QTest::addColumn<QStringList>("namesAfter");

    const QString dialog = "dialog 选择数据来源";
    // An empty choice means the dialog was cancelled. Nothing is released and no box is shown.
    QTest::newRow("cancelled") << "" << QStringList{dialog} << MessageBoxSpec::NoIcon
                               << fixtureNames;
    // The other file holds 丁香 and 麻黄. 麻黄 is already in the reference, so one row is added and one
    // is skipped as a duplicate name.
    QTest::newRow("another database")
        << "other"
        << QStringList{dialog} + worked +
               QStringList{"OpenADO",
                           "box 巳完成数据合并，共加入1条数据。另有1条数据因名称重复未加入。"}
        << MessageBoxSpec::Information << fixtureNames + QStringList{"丁香"};
    // Choosing ms.msf itself still runs the worked steps and reopens, then shows a box with no
    // icon. merge fills %1 with the reference path before comparing.
    QTest::newRow("the database itself")
        << "self"
        << QStringList{dialog} + worked +
               QStringList{"OpenADO", "box 不能把本程序正在使用的数据库“%1”合并到它自身，"
                                      "数据未合并。"}
        << MessageBoxSpec::NoIcon << fixtureNames;
}

void DataCommandsTest::merge() {
    QFETCH(QString, chosen);
    QFETCH(QStringList, log);
    QFETCH(MessageBoxSpec::Icon, icon);
    QFETCH(QStringList, namesAfter);
    Fixture f;
    const QString other = f.folders.filePath("other.msf");
    ReferenceFixture::createReference(
        other, {{"丁香", "DX", "2", "温里药"}, {"麻黄", "MH", "11", "解表药"}});
    if (chosen == "other")
        f.host.prompts.files = {other};
    else if (chosen == "self")
        f.host.prompts.files = {f.files.referencePath()};

    f.commands.mnuadd_Click();

    // The logs are joined into one string so arg() can put the reference path into the self row's
    // %1. Rows without %1 come back from arg() unchanged.
    QCOMPARE(f.host.log.join('\n'), log.join('\n').arg(f.files.referencePath()));
    // The icon is checked only when a box was shown or an icon was expected. The cancelled row
    // shows none.
    if (icon != MessageBoxSpec::NoIcon || !f.host.prompts.messages.isEmpty())
        QCOMPARE(f.host.prompts.messages.last().icon, icon);
    QCOMPARE(drugNames(f.files.referencePath()), namesAfter);
    QCOMPARE(f.currentName(), QString("当归"));
}

// The merge dialog opens in the program directory on ms.msf, with msf as the default extension,
// the msf-then-all-files filter and no overwrite prompt.
void DataCommandsTest::mergeDialog() {
    Fixture f;
    f.commands.mnuadd_Click();
    QCOMPARE(f.host.prompts.dialogs.size(), 1);
    const FileDialogSpec& dialog = f.host.prompts.dialogs.first();
    QCOMPARE(dialog.title, QString("选择数据来源"));
    QCOMPARE(dialog.defaultExtension, QString("msf"));
    QCOMPARE(dialog.folder, f.files.directory());
    QCOMPARE(dialog.fileName, QString("ms.msf"));
    QCOMPARE(dialog.filter, QString("Access file (*.msf)|*.msf|所有文件(*.*)|*.*"));
    QVERIFY(!dialog.promptOverwrite);
}

QTEST_MAIN(DataCommandsTest)
#include "tst_datacommands.moc"
