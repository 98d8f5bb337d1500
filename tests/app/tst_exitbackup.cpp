// The automatic backup when the main window closes.

#include "app/ExitBackup.h"
#include "app/Settings.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/ReferenceFixture.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Shown both for a missing backup folder and for a file where the folder should be.
const QString missingFolderMessage =
    QStringLiteral("备份文件存放路径不存在，自动保存数据失败。请设置好自动保存时文件存放路径！");

// Opens the backup as a database with the reference password and counts its drugs, which proves
// the copy is usable, not just byte-equal.
qlonglong drugCount(const QString& path) {
    Database db(path, schema::referencePassword);
    Statement count(db, QStringLiteral("SELECT COUNT(*) FROM 中药学各论"));
    count.step();
    return count.integer(0);
}

} // namespace

class ExitBackupTest : public QObject {
    Q_OBJECT

public:
    // Q_ENUM registers these enums so they can be used as test data columns.
    enum Folder { ExistingEmptyFolder, MissingFolder, AFile };
    Q_ENUM(Folder)
    enum Failure { MissingDatabase, FileInTheWayOfTheBackupFolder, DiskFull };
    Q_ENUM(Failure)

private slots:
    void backupFolder_data();
    void backupFolder();
    void programDirectoryIsTheDefaultFolder();
    void failedCopyIsReported_data();
    void failedCopyIsReported();
};

void ExitBackupTest::backupFolder_data() {
    QTest::addColumn<QString>("autobool");
    QTest::addColumn<Folder>("folder");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("backedUp");

    // An unset switch counts as off: no backup and no message.
    QTest::newRow("switch never set") << "" << ExistingEmptyFolder << QStringList() << false;
    QTest::newRow("switched off") << "false" << ExistingEmptyFolder << QStringList() << false;
    // With the switch off, the folder is not checked, so even a missing folder gives no message.
    QTest::newRow("switched off, missing folder")
        << "false" << MissingFolder << QStringList() << false;
    QTest::newRow("existing empty folder")
        << "true" << ExistingEmptyFolder << QStringList() << true;
    QTest::newRow("missing folder")
        << "true" << MissingFolder << QStringList{missingFolderMessage} << false;
    QTest::newRow("a file, not a folder")
        << "true" << AFile << QStringList{missingFolderMessage} << false;
}

void ExitBackupTest::backupFolder() {
    QFETCH(QString, autobool);
    QFETCH(Folder, folder);
    QFETCH(QStringList, messages);
    QFETCH(bool, backedUp);

    ReferenceFixture program;
    QTemporaryDir place;
    const QString target = place.filePath("自动备份");
    if (folder == ExistingEmptyFolder)
        QVERIFY(QDir(place.path()).mkdir("自动备份"));
    // An empty file is created where the backup folder should be.
    if (folder == AFile) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Settings settings(place.filePath("settings.ini"));
    settings.setValue(Settings::autobool, autobool);
    settings.setValue(Settings::autosave, target);
    ScriptedPrompter prompter;

    ExitBackup::run(settings, program.directory(), prompter);

    QCOMPARE(prompter.texts(), messages);
    for (const MessageBoxSpec& box : std::as_const(prompter.messages)) {
        QCOMPARE(box.title, QString("Herbarix"));
        QCOMPARE(box.icon, MessageBoxSpec::NoIcon);
        QCOMPARE(box.buttons, MessageBoxSpec::Ok);
    }
    // The backup goes into a backup subfolder of the target, as a byte-for-byte copy of the
    // program's database.
    const QString backup = target + "/backup/ms.msf.bak";
    QCOMPARE(QFile::exists(backup), backedUp);
    if (backedUp)
        QCOMPARE(readFile(backup), readFile(program.referencePath()));
    else
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // The target is a folder only if the test made it: the run never creates the chosen folder
    // itself.
    QCOMPARE(QFileInfo(target).isDir(), folder == ExistingEmptyFolder);
}

void ExitBackupTest::programDirectoryIsTheDefaultFolder() {
    ReferenceFixture program;
    QTemporaryDir place;
    Settings settings(place.filePath("settings.ini"));
    // The seeded settings point the backup at the program directory.
    settings.seed(program.directory());
    settings.setValue(Settings::autobool, QStringLiteral("true"));
    ScriptedPrompter prompter;
    const QString backup = program.directory() + "/backup/ms.msf.bak";

    ExitBackup::run(settings, program.directory(), prompter);
    QCOMPARE(readFile(backup), readFile(program.referencePath()));
    QCOMPARE(drugCount(backup), 6LL);

    // A second run after deleting one drug overwrites the backup: the copy drops from 6 drugs to
    // 5, and no second file appears.
    program.open()->exec("DELETE FROM 中药学各论 WHERE 名称 = '人参'");
    ExitBackup::run(settings, program.directory(), prompter);
    QCOMPARE(readFile(backup), readFile(program.referencePath()));
    QCOMPARE(drugCount(backup), 5LL);
    QCOMPARE(QDir(program.directory() + "/backup").entryList(QDir::Files),
             QStringList{"ms.msf.bak"});
    QCOMPARE(prompter.texts(), QStringList());
}

void ExitBackupTest::failedCopyIsReported_data() {
    QTest::addColumn<Failure>("failure");
    // The placeholders are replaced in the test before comparing.
    QTest::addColumn<QString>("message"); // %P the program directory, %F the backup folder

    QTest::newRow("database missing")
        << MissingDatabase << "无法读取文件“%P/ms.msf”（文件或文件夹不存在），自动保存数据失败。";
    QTest::newRow("a file in the way of the backup folder")
        << FileInTheWayOfTheBackupFolder
        << "无法创建文件夹“%F/backup”（已有同名的文件），自动保存数据失败。";
    QTest::newRow("no room for the copy")
        << DiskFull
        << "无法写入文件“%F/backup/ms.msf.bak”（文件超过了系统允许的大小），自动保存数据失败。";
}

void ExitBackupTest::failedCopyIsReported() {
    QFETCH(Failure, failure);
    QFETCH(QString, message);

    ReferenceFixture program;
    QTemporaryDir place;
    const QString folder = place.filePath("自动备份");
    // In the blocking row only the target folder is made, so a file can take the place of the
    // backup subfolder; otherwise the subfolder exists too.
    QVERIFY(QDir(place.path())
                .mkpath(failure == FileInTheWayOfTheBackupFolder ? "自动备份" : "自动备份/backup"));
    const QString backup = folder + "/backup/ms.msf.bak";
    {
        // Either an earlier backup or the blocking file, with contents that must survive the
        // failure.
        QFile old(failure == FileInTheWayOfTheBackupFolder ? folder + "/backup" : backup);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the previous backup");
    }
    if (failure == MissingDatabase)
        QVERIFY(QFile::remove(program.referencePath()));
    Settings settings(place.filePath("settings.ini"));
    settings.setValue(Settings::autobool, "true");
    settings.setValue(Settings::autosave, folder);
    ScriptedPrompter prompter;

    if (failure == DiskFull) {
        // The size limit object exists only in this block, so the fixture's own files are
        // unaffected and only the copy runs over the limit.
        const FileSizeLimit limit(4096);
        ExitBackup::run(settings, program.directory(), prompter);
    } else {
        ExitBackup::run(settings, program.directory(), prompter);
    }

    QCOMPARE(prompter.texts(),
             QStringList{message.replace("%P", program.directory()).replace("%F", folder)});
    QCOMPARE(prompter.messages.first().title, QString("Herbarix"));
    QCOMPARE(prompter.messages.first().icon, MessageBoxSpec::NoIcon);
    // The earlier backup or blocking file keeps its contents.
    QCOMPARE(readFile(failure == FileInTheWayOfTheBackupFolder ? folder + "/backup" : backup),
             QByteArray("the previous backup"));
    // A failed copy leaves no partial or extra file next to the old backup.
    if (failure != FileInTheWayOfTheBackupFolder)
        QCOMPARE(QDir(folder + "/backup").entryList(QDir::Files), QStringList{"ms.msf.bak"});
}

QTEST_GUILESS_MAIN(ExitBackupTest)
#include "tst_exitbackup.moc"
