// Files that take another file's place in one step: flushed to disk before the rename, the
// folder flushed after it, and the old file intact whenever something fails.

#include "platform/FileReplace.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/SyncJournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// 1300 bytes (13 characters × 100), small enough to fit under any limit used here.
const QByteArray oldContent = QByteArray("the old file ").repeated(100);
// 260000 bytes (13 characters × 20000), so a limit of half that stops the copy midway.
const QByteArray newContent = QByteArray("the new file ").repeated(20000);

} // namespace

class FileReplaceTest : public QObject {
    Q_OBJECT

public:
    enum Failure { MissingSource, SourceIsAFolder, MissingFolder, TargetIsAFolder, FileTooLarge };
    Q_ENUM(Failure)

private slots:
    void finishedFileIsFlushedBeforeTheRename();
    void copyIsFlushedBeforeTheRename();
    void failureKeepsTheTarget_data();
    void failureKeepsTheTarget();
    void checkSeesTheWholeCopyAndMayRefuseIt_data();
    void checkSeesTheWholeCopyAndMayRefuseIt();
};

void FileReplaceTest::finishedFileIsFlushedBeforeTheRename() {
    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    writeFile(folder + "/文档.rtf", oldContent);
    writeFile(folder + "/temp555.tmp", newContent);
    syncjournal::clear();

    // replaceFile renames a file that is already finished; it copies nothing and gives an empty
    // string on success.
    QCOMPARE(replaceFile(folder + "/temp555.tmp", folder + "/文档.rtf"), QString());

    QCOMPARE(syncjournal::events(),
             (QStringList{"sync " + folder + "/temp555.tmp",
                          "rename " + folder + "/temp555.tmp -> " + folder + "/文档.rtf",
                          "sync " + folder}));
    QCOMPARE(readFile(folder + "/文档.rtf"), newContent);
    // The source was moved, not copied, so it no longer exists under its old name.
    QVERIFY(!QFile::exists(folder + "/temp555.tmp"));
}

void FileReplaceTest::copyIsFlushedBeforeTheRename() {
    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    writeFile(folder + "/ms.msf", newContent);
    writeFile(folder + "/ms.msf.bak", oldContent);
    // A stale copy at the scratch name, which replaceWithCopy must overwrite instead of failing or
    // reusing it.
    writeFile(folder + "/ms.msf.bak.tmp", "left by a copy that was cut short");
    syncjournal::clear();

    // replaceWithCopy writes the source to target + ".tmp", flushes it, then renames it over the
    // target.
    QCOMPARE(replaceWithCopy(folder + "/ms.msf", folder + "/ms.msf.bak"), QString());

    QCOMPARE(syncjournal::events(),
             (QStringList{"sync " + folder + "/ms.msf.bak.tmp",
                          "rename " + folder + "/ms.msf.bak.tmp -> " + folder + "/ms.msf.bak",
                          "sync " + folder}));
    QCOMPARE(readFile(folder + "/ms.msf.bak"), newContent);
    // The source stays, and the stale scratch file is gone because it became the new backup.
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"ms.msf", "ms.msf.bak"}));
}

void FileReplaceTest::failureKeepsTheTarget_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("message"); // %1 the folder

    QTest::newRow("missing source")
        << MissingSource << "无法读取文件“%1/ms.msf”（文件或文件夹不存在）";
    QTest::newRow("source is a folder")
        << SourceIsAFolder << "无法读取文件“%1/ms.msf”（这是一个文件夹）";
    QTest::newRow("target folder missing")
        << MissingFolder << "无法写入文件“%1/没有/ms.msf.bak”（文件或文件夹不存在）";
    // A non-empty folder at the target cannot be replaced by a rename.
    QTest::newRow("target is a folder")
        << TargetIsAFolder << "无法替换文件“%1/ms.msf.bak”（这是一个文件夹）";
    QTest::newRow("file grows too large")
        << FileTooLarge << "无法写入文件“%1/ms.msf.bak”（文件超过了系统允许的大小）";
}

void FileReplaceTest::failureKeepsTheTarget() {
    QFETCH(Failure, failure);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString source = folder + "/ms.msf";
    QString target = folder + "/ms.msf.bak";
    if (failure == SourceIsAFolder)
        QVERIFY(QDir(folder).mkdir("ms.msf"));
    else if (failure != MissingSource)
        writeFile(source, newContent);
    if (failure == MissingFolder)
        target = folder + "/没有/ms.msf.bak";
    if (failure == TargetIsAFolder) {
        // The inner folder keeps the target folder non-empty.
        QVERIFY(QDir(folder).mkpath("ms.msf.bak/inner"));
    } else if (failure != MissingFolder) {
        writeFile(target, oldContent);
    }
    // Folders are included, so any entry left or removed by the failure would change this list.
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QString result;
    if (failure == FileTooLarge) {
        // 130000 bytes: the old target (1300) fits, but the 260000-byte copy does not.
        const FileSizeLimit limit(static_cast<rlim_t>(newContent.size() / 2));
        result = replaceWithCopy(source, target);
    } else {
        result = replaceWithCopy(source, target);
    }

    QCOMPARE(result, message.arg(folder));
    // A failure creates nothing and removes nothing, not even a partial scratch copy.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // Where the target is a real file, its contents stay the old ones.
    if (failure != TargetIsAFolder && failure != MissingFolder)
        QCOMPARE(readFile(target), oldContent);
}

void FileReplaceTest::checkSeesTheWholeCopyAndMayRefuseIt_data() {
    QTest::addColumn<QString>("refusal");
    QTest::newRow("accepted") << "";
    QTest::newRow("refused") << "备份文件“x”已损坏";
}

void FileReplaceTest::checkSeesTheWholeCopyAndMayRefuseIt() {
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    writeFile(folder + "/ms.msf.bak", newContent);
    writeFile(folder + "/ms.msf", oldContent);
    QStringList checked;
    QByteArray seen;

    // The callable is given the path of the finished copy and returns a refusal; an empty string
    // accepts the copy.
    const QString result =
        replaceWithCopy(folder + "/ms.msf.bak", folder + "/ms.msf", [&](const QString& copy) {
            checked << copy;
            seen = readFile(copy);
            return refusal;
        });

    QCOMPARE(result, refusal);
    // The check runs exactly once, on ms.msf.tmp beside the target.
    QCOMPARE(checked, QStringList{folder + "/ms.msf.tmp"});
    // The check sees all 260000 bytes, so it runs only after the copy is complete.
    QCOMPARE(seen, newContent);
    // A refusal is returned unchanged, and the target keeps its old contents.
    QCOMPARE(readFile(folder + "/ms.msf"), refusal.isEmpty() ? newContent : oldContent);
    // The scratch copy is removed when the check refuses it, just as it is used up by the rename
    // when accepted.
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"ms.msf", "ms.msf.bak"}));
}

QTEST_GUILESS_MAIN(FileReplaceTest)
#include "tst_filereplace.moc"
