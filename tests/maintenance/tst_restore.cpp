// Restoring the reference database from a backup copy: the copy is written beside ms.msf,
// flushed, checked and renamed over it; a damaged or foreign backup, or a copy that fails,
// leaves ms.msf as it was.

#include "data/Database.h"
#include "data/Schema.h"
#include "maintenance/Restore.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/ReferenceFixture.h"
#include "support/SyncJournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class RestoreTest : public QObject {
    Q_OBJECT

public:
    // Each value is a way of preparing the backup file at the same path before the restore.
    enum Backup { Good, RandomBytes, Empty, Truncated, OtherPassword, NoDrugTable, Missing };
    Q_ENUM(Backup)

private slots:
    void restore_data();
    void restore();
    void copyIsFlushedCheckedAndRenamed();
    void copyThatFailsKeepsTheDatabase();
};

void RestoreTest::restore_data() {
    QTest::addColumn<Backup>("backup");
    QTest::addColumn<QString>("failure"); // %1 the backup file, %2 the program directory

    const QString foreign = "备份文件“%1”已损坏，或者不是用本程序的密码保护的数据库";
    QTest::newRow("good backup") << Good << "";
    QTest::newRow("random bytes") << RandomBytes << foreign;
    QTest::newRow("empty file") << Empty << foreign;
    QTest::newRow("cut short") << Truncated << foreign;
    QTest::newRow("another password") << OtherPassword << foreign;
    // The password is right but the table is not there, which gives its own message.
    QTest::newRow("no drug table") << NoDrugTable << "备份文件“%1”中没有药物表“中药学各论”";
    // A missing file fails when read, so the message is about reading rather than about the
    // database format.
    QTest::newRow("missing") << Missing << "无法读取文件“%1”（文件或文件夹不存在）";
}

void RestoreTest::restore() {
    QFETCH(Backup, backup);
    QFETCH(QString, failure);
    ReferenceFixture fixture;
    QTemporaryDir folder;
    const QString file = folder.filePath("ms.msf.bak");
    ReferenceFixture::createReference(file, {{"丁香", "DX", "2", "温里药"}});
    // The good bytes are saved before any damage, for comparison after a successful restore.
    const QByteArray good = readFile(file);
    switch (backup) {
    case Good:
    case Missing:
        break;
    case RandomBytes:
        writeFile(file, QByteArray(30000, '\x33'));
        break;
    case Empty:
        writeFile(file, QByteArray());
        break;
    case Truncated:
        // The first half of a valid file, so the header is readable but the file is incomplete.
        writeFile(file, good.left(good.size() / 2));
        break;
    case OtherPassword: {
        // Removed first, so the new database is created from nothing rather than on top of the
        // good backup.
        QFile::remove(file);
        Database db(file, "另一个密码", Database::Mode::Create);
        db.exec("CREATE TABLE 中药学各论 (名称 TEXT)");
        break;
    }
    case NoDrugTable: {
        QFile::remove(file);
        Database db(file, schema::referencePassword, Database::Mode::Create);
        db.exec("CREATE TABLE 其他 (名称 TEXT)");
        break;
    }
    }
    // Removed after the switch, so the Missing case still starts from a created file.
    if (backup == Missing)
        QFile::remove(file);
    const QByteArray database = readFile(fixture.referencePath());

    // An empty string means success; on failure the text names the backup file.
    QCOMPARE(Restore::restoreReferenceDatabase(file, fixture.directory()), failure.arg(file));

    // Only a good backup changes ms.msf, and then to exactly the backup's bytes.
    QCOMPARE(readFile(fixture.referencePath()), backup == Good ? good : database);
    // ms.msf.tmp does not stay behind, whether the restore succeeds or fails.
    QCOMPARE(QDir(fixture.directory()).entryList(QDir::Files), QStringList{"ms.msf"});
}

void RestoreTest::copyIsFlushedCheckedAndRenamed() {
    ReferenceFixture fixture;
    const QString program = QFileInfo(fixture.directory()).canonicalFilePath();
    QTemporaryDir folder;
    const QString file = folder.filePath("ms.msf.bak");
    ReferenceFixture::createReference(file, {{"丁香", "DX", "2", "温里药"}});
    syncjournal::clear();

    QCOMPARE(Restore::restoreReferenceDatabase(file, fixture.directory()), QString());

    // The exact list: the copy ms.msf.tmp is flushed, renamed over ms.msf, and then the program
    // folder is flushed, with nothing else journaled.
    QCOMPARE(syncjournal::events(),
             (QStringList{"sync " + program + "/ms.msf.tmp",
                          "rename " + program + "/ms.msf.tmp -> " + program + "/ms.msf",
                          "sync " + program}));
}

void RestoreTest::copyThatFailsKeepsTheDatabase() {
    ReferenceFixture fixture;
    QTemporaryDir folder;
    const QString file = folder.filePath("ms.msf.bak");
    ReferenceFixture::createReference(file, {{"丁香", "DX", "2", "温里药"}});
    const QByteArray database = readFile(fixture.referencePath());

    QString failure;
    {
        // 4096 bytes cannot hold the copy, so writing ms.msf.tmp fails partway through.
        const FileSizeLimit limit(4096);
        failure = Restore::restoreReferenceDatabase(file, fixture.directory());
    }

    // The message names ms.msf, the file being replaced, not the scratch copy.
    QCOMPARE(failure,
             QString("无法写入文件“%1”（文件超过了系统允许的大小）").arg(fixture.referencePath()));
    QCOMPARE(readFile(fixture.referencePath()), database);
    QCOMPARE(QDir(fixture.directory()).entryList(QDir::Files), QStringList{"ms.msf"});
}

QTEST_GUILESS_MAIN(RestoreTest)
#include "tst_restore.moc"
