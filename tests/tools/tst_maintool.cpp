// herbarix-maint from a shell: each command with the user's settings, its Chinese message on
// stdout (done, exit code 0) or stderr (not done, exit code 1), and its usage for a wrong
// command line (exit code 2).

#include "data/Database.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "maintenance/ProgramLock.h"
#include "support/ReferenceFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString usage =
    "用法：herbarix-maint [--dir 程序目录] backup | restore | compact | merge 文件\n";

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

QStringList drugNames(const QString& file) {
    auto db = Database::shared(file, schema::referencePassword);
    auto rs = Recordset::openQuery(db, "SELECT 名称 FROM 中药学各论 ORDER BY rowid");
    QStringList names;
    for (; !rs->IsEOF(); rs->MoveNext())
        names << rs->Fields(0).Text();
    return names;
}

} // namespace

class MaintToolTest : public QObject {
    Q_OBJECT

public:
    // What the program directory holds besides ms.msf before the command.
    enum Setup { Nothing, ManualBackup, AutomaticBackup, MergeSource };
    Q_ENUM(Setup)

private slots:
    void init();
    void commands_data();
    void commands();
    void wrongCommandLine_data();
    void wrongCommandLine();
    void programDirectoryIsTheToolsFolder();
    void replacingWaitsForTheProgramToClose_data();
    void replacingWaitsForTheProgramToClose();

private:
    Run run(const QStringList& arguments, const QString& tool = MAINT_TOOL_PATH);
    void setting(const QString& key, const QString& value);

    std::unique_ptr<QTemporaryDir> home_;
};

void MaintToolTest::init() {
    home_ = std::make_unique<QTemporaryDir>();
}

void MaintToolTest::setting(const QString& key, const QString& value) {
    QSettings settings(home_->filePath("Herbarix/Herbarix.conf"), QSettings::IniFormat);
    settings.setValue("QT/" + key, value);
}

Run MaintToolTest::run(const QStringList& arguments, const QString& tool) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", home_->path());
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void MaintToolTest::commands_data() {
    QTest::addColumn<QStringList>("arguments"); // after --dir PROGRAMDIR; %S the other file
    QTest::addColumn<QStringList>("settings");  // key=value; %B the backup folder
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // %P the program directory
    QTest::addColumn<QStringList>("namesAfter");

    const QStringList six{"麻黄", "桂枝", "大黄", "当归", "党参", "人参"};
    const QStringList two{"麻黄", "丁香"};
    QTest::newRow("backup into the manual folder")
        << QStringList{"backup"} << QStringList{"bakeup=%B"} << Nothing << 0 << "备份成功。\n"
        << "" << six;
    QTest::newRow("backup that cannot make its folder")
        << QStringList{"backup"} << QStringList{"bakeup=/proc"} << Nothing << 1 << ""
        << "无法创建文件夹“/proc/backup”，备份失败。\n"
        << six;
    QTest::newRow("restore from the manual folder")
        << QStringList{"restore"} << QStringList{"bakeup=%B"} << ManualBackup << 0
        << "巳成功恢复数据。\n"
        << "" << two;
    QTest::newRow("restore from the automatic folder")
        << QStringList{"restore"} << QStringList{"autosave=%B", "autoreview=autosave"}
        << AutomaticBackup << 0 << "巳成功恢复数据。\n"
        << "" << two;
    QTest::newRow("restore reads the folder autoreview names")
        << QStringList{"restore"} << QStringList{"autosave=%B", "autoreview=bakeup"}
        << AutomaticBackup << 1 << ""
        << "无备份数据。\n"
        << six;
    QTest::newRow("restore without a backup")
        << QStringList{"restore"} << QStringList{"bakeup=%B"} << Nothing << 1 << ""
        << "无备份数据。\n"
        << six;
    QTest::newRow("compact") << QStringList{"compact"} << QStringList{} << Nothing << 0
                             << "巳完成数据压缩。\n"
                             << "" << six;
    QTest::newRow("merge") << QStringList{"merge", "%S"} << QStringList{} << MergeSource << 0
                           << "巳完成数据合并，共加入1条数据。另有1条数据因名称重复未加入。\n"
                           << "" << (six + QStringList{"丁香"});
    QTest::newRow("merge of the database into itself")
        << QStringList{"merge", "%P/ms.msf"} << QStringList{} << Nothing << 1 << ""
        << "不能把本程序正在使用的数据库“%P/ms.msf”合并到它自身，数据未合并。\n"
        << six;
}

void MaintToolTest::commands() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, settings);
    QFETCH(Setup, setup);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QStringList, namesAfter);

    ReferenceFixture program;
    QTemporaryDir backups;
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath("other.msf");
    ReferenceFixture::createReference(
        other, {{"麻黄", "MH", "11", "解表药"}, {"丁香", "DX", "2", "温里药"}});
    if (setup == ManualBackup || setup == AutomaticBackup) {
        QVERIFY(QDir(backups.path()).mkdir("backup"));
        QVERIFY(QFile::copy(other, backups.filePath("backup/ms.msf.bak")));
    }
    for (const QString& pair : settings) {
        const QString value = pair.section('=', 1).replace("%B", backups.path());
        setting(pair.section('=', 0, 0), value);
    }
    QStringList line{"--dir", program.directory()};
    for (const QString& argument : arguments)
        line << QString(argument).replace("%S", other).replace("%P", program.directory());

    const Run result = run(line);

    QCOMPARE(result.err, err.replace("%P", program.directory()));
    QCOMPARE(result.out, out);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(drugNames(program.referencePath()), namesAfter);
    if (arguments.first() == "backup" && exitCode == 0)
        QCOMPARE(drugNames(backups.filePath("backup/ms.msf.bak")), namesAfter);
    QCOMPARE(QDir(program.directory()).entryList(QDir::Files), QStringList{"ms.msf"});
}

void MaintToolTest::wrongCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("nothing") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"vacuum"};
    QTest::newRow("merge without a file") << QStringList{"merge"};
    QTest::newRow("backup with a file") << QStringList{"backup", "x.msf"};
    QTest::newRow("folder without a command") << QStringList{"--dir", "/tmp"};
}

void MaintToolTest::wrongCommandLine() {
    QFETCH(QStringList, arguments);
    const Run result = run(arguments);
    QCOMPARE(result.exitCode, 2);
    QCOMPARE(result.err, usage);
    QCOMPARE(result.out, QString());
}

void MaintToolTest::programDirectoryIsTheToolsFolder() {
    // Without --dir the tool works on the folder it was started from.
    ReferenceFixture program;
    const QString tool = program.directory() + "/herbarix-maint";
    QVERIFY(QFile::copy(MAINT_TOOL_PATH, tool));
    setting("bakeup", program.directory());

    const Run result = run({"backup"}, tool);

    QCOMPARE(result.out, QString("备份成功。\n"));
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(drugNames(program.directory() + "/backup/ms.msf.bak"),
             drugNames(program.referencePath()));
}

void MaintToolTest::replacingWaitsForTheProgramToClose_data() {
    QTest::addColumn<QStringList>("arguments"); // %S the other file
    QTest::addColumn<bool>("refused");
    QTest::newRow("backup goes on") << QStringList{"backup"} << false;
    QTest::newRow("restore") << QStringList{"restore"} << true;
    QTest::newRow("compact") << QStringList{"compact"} << true;
    QTest::newRow("merge") << QStringList{"merge", "%S"} << true;
}

void MaintToolTest::replacingWaitsForTheProgramToClose() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, refused);
    ReferenceFixture program;
    QTemporaryDir backups;
    QVERIFY(QDir(backups.path()).mkdir("backup"));
    const QString other = backups.filePath("backup/ms.msf.bak");
    ReferenceFixture::createReference(other, {{"丁香", "DX", "2", "温里药"}});
    setting("bakeup", backups.path());
    QFile database(program.referencePath());
    QVERIFY(database.open(QIODevice::ReadOnly));
    const QByteArray before = database.readAll();
    database.close();
    // The program is open on the folder.
    ProgramLock running(program.directory());
    QVERIFY(running.take());

    QStringList line{"--dir", program.directory()};
    for (const QString& argument : arguments)
        line << QString(argument).replace("%S", other);
    const Run result = run(line);

    QCOMPARE(result.exitCode, refused ? 1 : 0);
    QCOMPARE(result.err,
             refused
                 ? QString("Herbarix 正在使用这个数据库，请先退出程序，再恢复、压缩或合并数据。\n")
                 : QString());
    QCOMPARE(result.out, refused ? QString() : QString("备份成功。\n"));
    QVERIFY(database.open(QIODevice::ReadOnly));
    QCOMPARE(database.readAll(), before);
}

QTEST_GUILESS_MAIN(MaintToolTest)
#include "tst_maintool.moc"
