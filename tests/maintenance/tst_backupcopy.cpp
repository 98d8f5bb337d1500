// The backup copy shared by the manual backup and the backup on exit: folder texts, the
// directory probe, and writing backup/ms.msf.bak.

#include "base/JoinPath.h"
#include "maintenance/BackupCopy.h"
#include "support/FileBytes.h"
#include "support/SyncJournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Source database content, a 21-byte phrase repeated 500 times for 10,500 bytes; each case
// compares the backup against it byte for byte.
const QByteArray database = QByteArray("keyed database pages ").repeated(500);
// Differs from database, so a test can tell whether ms.msf.bak was replaced or kept.
const QByteArray oldBackup = QByteArray("an older backup");

// Appends the native QDir::separator, so expected paths match on each platform; on Unix "/data"
// becomes "/data/".
QString withSeparator(const QString& folder) {
    return folder + QDir::separator();
}

} // namespace

// Qt Test driver for BackupCopy and joinPath: each _data slot fills a table, and QTest runs every
// row through the slot of the same name, which reads the columns with QFETCH.
class BackupCopyTest : public QObject {
    Q_OBJECT

public:
    // What the backup folder holds before the copy.
    enum Layout {
        NoBackupFolder,
        EmptyBackupFolder,
        OtherFileOnly,
        OldBackup,
        // A stale ms.msf.bak.tmp lies beside the old backup, and the copy is expected to leave it
        // gone.
        OldBackupAndUnfinishedCopy,
        // A plain file named backup sits where the backup folder would be made.
        FileNamedBackup
    };
    // Registers Layout with the meta-object system so it can serve as a column type in
    // addColumn<Layout>.
    Q_ENUM(Layout)

private slots:
    void joinPath_data();
    void joinPath();
    void normalizeFolder_data();
    void normalizeFolder();
    void manualFolder_data();
    void manualFolder();
    void probe_data();
    void probe();
    void copyToBackup_data();
    void copyToBackup();
    void copyIsFlushedBeforeItReplacesTheBackup();
    void canWriteInto_data();
    void canWriteInto();
};

// The rows expect exactly one separator between folder and name, whether or not the folder ends in
// one; an empty name yields the folder with a trailing separator.
void BackupCopyTest::joinPath_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("joined");
    QTest::newRow("without separator") << "/data/备份"
                                       << "ms.msf" << withSeparator("/data/备份") + "ms.msf";
    QTest::newRow("with separator")
        << withSeparator("/data/备份") << "ms.msf" << withSeparator("/data/备份") + "ms.msf";
    // A trailing '/' counts as a separator, so no native separator is added after it.
    QTest::newRow("with forward slash") << "/data/"
                                        << "ms.msf"
                                        << "/data/ms.msf";
    QTest::newRow("nested") << withSeparator("/data") + "backup"
                            << "ms.msf.bak"
                            << withSeparator(withSeparator("/data") + "backup") + "ms.msf.bak";
    QTest::newRow("no name: the folder ready for names") << "/data"
                                                         << "" << withSeparator("/data");
}

void BackupCopyTest::joinPath() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, joined);
    // The leading :: selects the free joinPath rather than this test slot of the same name.
    QCOMPARE(::joinPath(folder, name), joined);
}

// normalizeFolder is expected to add a trailing separator only when one is missing, never a second
// one.
void BackupCopyTest::normalizeFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("without separator") << "/data/备份" << withSeparator("/data/备份");
    QTest::newRow("with separator") << withSeparator("/data/备份") << withSeparator("/data/备份");
    QTest::newRow("with forward slash") << "/data/"
                                        << "/data/";
}

void BackupCopyTest::normalizeFolder() {
    QFETCH(QString, folder);
    QFETCH(QString, normalized);
    QCOMPARE(BackupCopy::normalizeFolder(folder), normalized);
}

// The configured folder is expected only when it names an existing directory; an empty, missing or
// file path falls back to the program folder.
void BackupCopyTest::manualFolder_data() {
    QTest::addColumn<QString>("bakeup"); // relative to a temporary folder; "" stays empty
    QTest::addColumn<QString>("expected");
    QTest::newRow("never set") << ""
                               << "program";
    QTest::newRow("missing folder") << "gone"
                                    << "program";
    QTest::newRow("a file, not a folder") << "file.txt"
                                          << "program";
    QTest::newRow("existing folder without separator") << "chosen"
                                                       << "chosen";
    QTest::newRow("existing folder with separator") << withSeparator("chosen") << "chosen";
}

void BackupCopyTest::manualFolder() {
    QFETCH(QString, bakeup);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir("program"));
    QVERIFY(QDir(root.path()).mkdir("chosen"));
    writeFile(root.filePath("file.txt"), "x");
    // Empty rows stay a null QString so the never-set case is tested, not a path under the
    // temporary root.
    const QString setting = bakeup.isEmpty() ? QString() : root.filePath(bakeup);
    // Both "chosen" rows expect root/chosen plus the native separator, so a trailing separator in
    // the setting is not doubled.
    QCOMPARE(BackupCopy::manualFolder(setting, root.filePath("program")),
             withSeparator(root.filePath(expected)));
}

// With a pattern ending in a separator, probe is expected to return the first non-hidden regular
// file in name order; with a file path, that file's name; otherwise "".
void BackupCopyTest::probe_data() {
    QTest::addColumn<QString>("pattern"); // relative to a temporary folder
    QTest::addColumn<QString>("found");
    QTest::newRow("folder with one file") << withSeparator("one") << "only.txt";
    // b.txt is written before a.txt, so finding a.txt shows the result follows name order, not
    // creation order.
    QTest::newRow("folder with several files") << withSeparator("several") << "a.txt";
    QTest::newRow("empty folder") << withSeparator("empty") << "";
    QTest::newRow("folder of folders") << withSeparator("folders") << "";
    QTest::newRow("hidden file only") << withSeparator("hidden") << "";
    QTest::newRow("missing folder") << withSeparator("missing") << "";
    // Without the trailing separator the path names the folder itself, which is no file, so
    // nothing is found.
    QTest::newRow("folder without separator") << "one"
                                              << "";
    QTest::newRow("file") << "one/only.txt"
                          << "only.txt";
    QTest::newRow("missing file") << "one/none.txt"
                                  << "";
    QTest::newRow("hidden file") << "hidden/.secret"
                                 << "";
}

void BackupCopyTest::probe() {
    QFETCH(QString, pattern);
    QFETCH(QString, found);
    QTemporaryDir root;
    QDir dir(root.path());
    // folders/inner gives "folders" a subfolder and no files, and "empty" gets neither.
    for (const char* folder : {"one", "several", "empty", "folders/inner", "hidden"})
        QVERIFY(dir.mkpath(folder));
    writeFile(root.filePath("one/only.txt"), "1");
    writeFile(root.filePath("several/b.txt"), "b");
    writeFile(root.filePath("several/a.txt"), "a");
    writeFile(root.filePath("hidden/.secret"), "s");
    QCOMPARE(BackupCopy::probe(root.filePath(pattern)), found);
}

// Each row sets up the backup folder, then states the error text copyToBackup returns (empty on
// success), the bytes of ms.msf.bak afterward and the files left in backup.
void BackupCopyTest::copyToBackup_data() {
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<bool>("trailingSeparator");
    QTest::addColumn<bool>("databaseThere");
    QTest::addColumn<QString>("failure");        // %P the program directory, %T the target folder
    QTest::addColumn<QByteArray>("backupAfter"); // empty: no backup copy
    QTest::addColumn<QStringList>("backupFolderAfter");

    const QStringList bak{"ms.msf.bak"};
    // Expected text when ms.msf is absent; %P is replaced with the program path before the
    // comparison.
    const QString missingDatabase = "无法读取文件“%P/ms.msf”（文件或文件夹不存在）";
    QTest::newRow("backup folder made, folder without separator")
        << NoBackupFolder << false << true << "" << database << bak;
    QTest::newRow("backup folder made, folder with separator")
        << NoBackupFolder << true << true << "" << database << bak;
    QTest::newRow("backup folder present but empty")
        << EmptyBackupFolder << true << true << "" << database << bak;
    QTest::newRow("backup folder with another file")
        << OtherFileOnly << false << true << "" << database
        << QStringList{"ms.msf.bak", "notes.txt"};
    QTest::newRow("old backup replaced") << OldBackup << true << true << "" << database << bak;
    QTest::newRow("unfinished copy of an earlier run")
        << OldBackupAndUnfinishedCopy << true << true << "" << database << bak;
    // A failed read is expected to leave the existing ms.msf.bak as it was.
    QTest::newRow("missing database keeps the old backup")
        << OldBackup << true << false << missingDatabase << oldBackup << bak;
    QTest::newRow("missing database, no backup folder")
        << NoBackupFolder << false << false << missingDatabase << QByteArray() << QStringList();
    QTest::newRow("a file in the way of the backup folder")
        << FileNamedBackup << true << true << "无法创建文件夹“%T/backup”（已有同名的文件）"
        << QByteArray() << QStringList();
}

void BackupCopyTest::copyToBackup() {
    QFETCH(Layout, layout);
    QFETCH(bool, trailingSeparator);
    QFETCH(bool, databaseThere);
    QFETCH(QString, failure);
    QFETCH(QByteArray, backupAfter);
    QFETCH(QStringList, backupFolderAfter);

    // Separate temporary folders for program and target, so each case starts from an empty layout.
    QTemporaryDir program;
    QTemporaryDir target;
    if (databaseThere)
        writeFile(program.filePath("ms.msf"), database);
    const QString backupFolder = target.filePath("backup");
    if (layout == FileNamedBackup)
        writeFile(backupFolder, "not a folder");
    else if (layout != NoBackupFolder)
        QVERIFY(QDir(target.path()).mkdir("backup"));
    if (layout == OtherFileOnly)
        writeFile(backupFolder + "/notes.txt", "keep me");
    if (layout == OldBackup || layout == OldBackupAndUnfinishedCopy)
        writeFile(backupFolder + "/ms.msf.bak", oldBackup);
    if (layout == OldBackupAndUnfinishedCopy)
        writeFile(backupFolder + "/ms.msf.bak.tmp", "half a copy");

    // trailingSeparator passes the target folder in both forms to show the result does not depend
    // on it.
    const QString folder = trailingSeparator ? withSeparator(target.path()) : target.path();
    QCOMPARE(BackupCopy::copyToBackup(folder, program.path()),
             failure.replace("%P", program.path()).replace("%T", target.path()));

    // Rows without a backup expect an empty QByteArray here.
    QCOMPARE(readFile(backupFolder + "/ms.msf.bak"), backupAfter);
    // Files only, sorted by name: the stale .tmp must be gone and notes.txt kept.
    QCOMPARE(QDir(backupFolder).entryList(QDir::Files, QDir::Name), backupFolderAfter);
    QCOMPARE(BackupCopy::backupFile(folder), backupFolder + QDir::separator() + "ms.msf.bak");
    if (layout == OtherFileOnly)
        QCOMPARE(readFile(backupFolder + "/notes.txt"), QByteArray("keep me"));
    if (layout == FileNamedBackup)
        QCOMPARE(readFile(backupFolder), QByteArray("not a folder"));
    // The source database must be unchanged, and not created when it was absent.
    QCOMPARE(readFile(program.filePath("ms.msf")), databaseThere ? database : QByteArray());
}

// Checks through syncjournal that the temporary copy is synced, then renamed over ms.msf.bak, then
// the folder synced, so the final name only ever points at a complete, flushed copy.
void BackupCopyTest::copyIsFlushedBeforeItReplacesTheBackup() {
    QTemporaryDir program;
    QTemporaryDir target;
    writeFile(program.filePath("ms.msf"), database);
    QVERIFY(QDir(target.path()).mkdir("backup"));
    writeFile(target.filePath("backup/ms.msf.bak"), oldBackup);
    // The journal is expected to record canonical paths, so the expected events are built from the
    // resolved backup folder.
    const QString backup = QFileInfo(target.filePath("backup")).canonicalFilePath();
    // Drops earlier events so only this copy's syncs and rename are compared.
    syncjournal::clear();

    QCOMPARE(BackupCopy::copyToBackup(target.path(), program.path()), QString());

    QCOMPARE(syncjournal::events(),
             (QStringList{"sync " + backup + "/ms.msf.bak.tmp",
                          "rename " + backup + "/ms.msf.bak.tmp -> " + backup + "/ms.msf.bak",
                          "sync " + backup}));
    QCOMPARE(readFile(backup + "/ms.msf.bak"), database);
}

// canWriteInto is expected to be true only for an existing folder where a file can be created.
void BackupCopyTest::canWriteInto_data() {
    QTest::addColumn<QString>("folder"); // relative to a temporary folder, or absolute
    QTest::addColumn<bool>("writable");
    QTest::newRow("empty folder") << "empty" << true;
    QTest::newRow("folder with a backup folder") << "kept" << true;
    QTest::newRow("missing folder") << "missing" << false;
    // No file can be made there, whoever runs the program.
    QTest::newRow("system folder") << "/proc" << false;
}

void BackupCopyTest::canWriteInto() {
    QFETCH(QString, folder);
    QFETCH(bool, writable);
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath("empty"));
    QVERIFY(QDir(root.path()).mkpath("kept/backup"));
    // Absolute rows such as /proc are used as given; the others resolve under the temporary root.
    const QString path = folder.startsWith('/') ? folder : root.filePath(folder);

    QCOMPARE(BackupCopy::canWriteInto(path), writable);

    // The probe leaves nothing behind.
    QCOMPARE(QDir(root.filePath("empty")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(QDir(root.filePath("kept/backup")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

// Builds main with a QCoreApplication and no GUI, running every private slot; the .moc include
// supplies the meta-object code for Q_OBJECT and Q_ENUM in this .cpp.
QTEST_GUILESS_MAIN(BackupCopyTest)
#include "tst_backupcopy.moc"
