// What the four whole-file commands tell the user, shared by the data menu and herbarix-maint:
// the texts of success and failure, which backup a restore reads, and the progress reported.

#include "data/Database.h"
#include "data/Schema.h"
#include "maintenance/MaintenanceCommands.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/ReferenceFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Appends the native separator, so a folder given as "…/" must be treated the same as one without
// the trailing separator.
QString withSeparator(const QString& folder) {
    return folder + QDir::separator();
}

} // namespace

class MaintenanceCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void backup_data();
    void backup();
    void backupThatFailsKeepsTheOldCopy();
    void restoreSource_data();
    void restoreSource();
    void restore();
    void compact();
    void merge_data();
    void merge();
};

void MaintenanceCommandsTest::backup_data() {
    // %F and %P are replaced with real paths in backup() before the command runs.
    QTest::addColumn<QString>("bakeup"); // %F an existing folder, %P the program directory
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("copy"); // where the backup copy is then, if anywhere

    QTest::newRow("manual folder") << "%F" << true << "备份成功。"
                                   << "%F/backup/ms.msf.bak";
    QTest::newRow("manual folder with separator") << withSeparator("%F") << true << "备份成功。"
                                                  << "%F/backup/ms.msf.bak";
    // An empty folder setting falls back to the program directory, and the backup still succeeds.
    QTest::newRow("never set") << "" << true << "备份成功。"
                               << "%P/backup/ms.msf.bak";
    // A folder that does not exist also falls back to the program directory instead of failing.
    QTest::newRow("missing folder") << "%F/没有" << true << "备份成功。"
                                    << "%P/backup/ms.msf.bak";
    // The backup subfolder cannot be created under /proc, so the command fails and names that
    // subfolder; the empty copy column skips the content check.
    QTest::newRow("folder without write permission")
        << "/proc" << false << "无法创建文件夹“/proc/backup”，备份失败。"
        << "";
}

void MaintenanceCommandsTest::backup() {
    QFETCH(QString, bakeup);
    QFETCH(bool, done);
    QFETCH(QString, text);
    QFETCH(QString, copy);
    ReferenceFixture fixture;
    QTemporaryDir folder;
    // The parameter is taken by value, so replace works on a copy and the fetched strings stay
    // unchanged.
    const auto place = [&](QString s) {
        return s.replace("%F", folder.path()).replace("%P", fixture.directory());
    };
    QList<int> progress;
    const MaintenanceCommands commands(fixture.directory(),
                                       [&progress](int percent) { progress << percent; });

    const CommandReport report = commands.backup(place(bakeup));

    QCOMPARE(report.text, text);
    QCOMPARE(report.done, done);
    // A backup reports progress once, at 100, whether it succeeds or fails.
    QCOMPARE(progress, QList<int>{100});
    // Byte-for-byte equality with ms.msf shows the backup is a plain copy of the whole file.
    if (!copy.isEmpty())
        QCOMPARE(readFile(place(copy)), readFile(fixture.referencePath()));
}

// The old backup must survive a new copy that cannot be finished.
void MaintenanceCommandsTest::backupThatFailsKeepsTheOldCopy() {
    ReferenceFixture fixture;
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("backup"));
    writeFile(folder.filePath("backup/ms.msf.bak"), "the copy of last week");

    CommandReport report;
    {
        // The disk fills up while the new copy is written.
        const FileSizeLimit limit(4096);
        report = MaintenanceCommands(fixture.directory()).backup(folder.path());
    }

    // The message names the backup file itself, not the scratch copy being written beside it.
    QCOMPARE(report.text, QString("无法写入文件“%1”（文件超过了系统允许的大小），备份失败。")
                              .arg(folder.filePath("backup/ms.msf.bak")));
    QVERIFY(!report.done);
    QCOMPARE(readFile(folder.filePath("backup/ms.msf.bak")), QByteArray("the copy of last week"));
    // No partial or scratch file is left in the backup folder, only the old copy.
    QCOMPARE(QDir(folder.filePath("backup")).entryList(QDir::Files), QStringList{"ms.msf.bak"});
}

void MaintenanceCommandsTest::restoreSource_data() {
    // Which folder a restore reads is chosen by comparing this text exactly with "autosave"; any
    // other value, including "" and "AUTOSAVE", picks the manual folder.
    QTest::addColumn<QString>("autoreview");
    QTest::addColumn<QString>("autosave"); // A, M: folders with a backup; E: one without
    QTest::addColumn<QString>("bakeup");
    QTest::addColumn<QString>("found"); // A, M or P (program directory); "" nothing

    QTest::newRow("autosave reads the automatic folder") << "autosave"
                                                         << "A"
                                                         << "M"
                                                         << "A";
    QTest::newRow("bakeup reads the manual folder") << "bakeup"
                                                    << "A"
                                                    << "M"
                                                    << "M";
    QTest::newRow("never set reads the manual folder") << ""
                                                       << "A"
                                                       << "M"
                                                       << "M";
    QTest::newRow("other text reads the manual folder") << "AUTOSAVE"
                                                        << "A"
                                                        << "M"
                                                        << "M";
    // When the chosen folder holds no backup, restoreSource gives an empty string instead of
    // looking in the other folder.
    QTest::newRow("no backup in the chosen folder") << "autosave"
                                                    << "E"
                                                    << "M"
                                                    << "";
    QTest::newRow("folder never set stands for the program directory") << "bakeup"
                                                                       << "A"
                                                                       << ""
                                                                       << "P";
    // A manual folder that does not exist gives no source rather than falling back to the program
    // directory.
    QTest::newRow("missing folder") << "bakeup"
                                    << "A"
                                    << "X"
                                    << "";
}

void MaintenanceCommandsTest::restoreSource() {
    QFETCH(QString, autoreview);
    QFETCH(QString, autosave);
    QFETCH(QString, bakeup);
    QFETCH(QString, found);
    ReferenceFixture fixture;
    QTemporaryDir root;
    const QHash<QString, QString> folders = {{"A", root.filePath("auto")},
                                             {"M", root.filePath("manual")},
                                             {"E", root.filePath("empty")},
                                             {"X", root.filePath("missing")},
                                             {"P", fixture.directory()}};
    // Each backup holds its own key as content, so a wrong choice of folder would be visible in
    // the file.
    for (const QString key : {"A", "M", "P"}) {
        QVERIFY(QDir().mkpath(folders[key] + "/backup"));
        writeFile(folders[key] + "/backup/ms.msf.bak", key.toUtf8());
    }
    // This folder exists but has no backup subfolder and no copy.
    QVERIFY(QDir().mkpath(folders["E"]));

    // folders.value of a key missing from the hash, such as "", returns an empty string, which
    // stands for a folder that was never set.
    const QString source =
        MaintenanceCommands(fixture.directory())
            .restoreSource(autoreview, folders.value(autosave), folders.value(bakeup));

    // Expected path: the folder, a separator, then backup/ms.msf.bak; an empty found means an
    // empty result.
    QCOMPARE(source,
             found.isEmpty() ? QString() : withSeparator(folders[found]) + "backup/ms.msf.bak");
}

void MaintenanceCommandsTest::restore() {
    ReferenceFixture fixture;
    QTemporaryDir folder;
    const QString good = folder.filePath("good.bak");
    // A valid reference database with a single drug, so it is clearly different from the fixture's
    // own file.
    ReferenceFixture::createReference(good, {{"丁香", "DX", "2", "温里药"}});
    const QString bad = folder.filePath("bad.bak");
    writeFile(bad, QByteArray(9000, 'x'));

    const MaintenanceCommands commands(fixture.directory());
    // 9000 bytes of 'x' are no database, so the restore is refused and the report names the
    // rejected file.
    const CommandReport refused = commands.restore(bad);
    QCOMPARE(refused.text, QString("备份文件“%1”已损坏，或者不是用本程序的密码保护的数据库，"
                                   "数据未恢复。")
                               .arg(bad));
    QVERIFY(!refused.done);
    const CommandReport restored = commands.restore(good);
    QCOMPARE(restored.text, QString("巳成功恢复数据。"));
    QVERIFY(restored.done);
    // After a successful restore, ms.msf matches the backup byte for byte.
    QCOMPARE(readFile(fixture.referencePath()), readFile(good));
    // noBackup is a fixed failure report for when no backup file was found, and it needs no
    // instance.
    QCOMPARE(MaintenanceCommands::noBackup().text, QString("无备份数据。"));
    QVERIFY(!MaintenanceCommands::noBackup().done);
}

void MaintenanceCommandsTest::compact() {
    ReferenceFixture fixture;
    QList<int> progress;
    const MaintenanceCommands commands(fixture.directory(),
                                       [&progress](int percent) { progress << percent; });
    const CommandReport compacted = commands.compact();
    QCOMPARE(compacted.text, QString("巳完成数据压缩。"));
    QVERIFY(compacted.done);
    // Compaction reports progress twice, at 80 and then at 100.
    QCOMPARE(progress, (QList<int>{80, 100}));

    // Overwriting ms.msf with bytes the engine cannot read makes the second compaction fail.
    writeFile(fixture.referencePath(), QByteArray(8192, 'x'));
    const CommandReport failed = commands.compact();
    // The failure text combines the engine's message with its error number.
    QCOMPARE(failed.text, QString("不可识别的数据库格式“%1”：文件已损坏，或者不是用本程序的密码"
                                  "保护的数据库。（错误号 26）")
                              .arg(fixture.referencePath()));
    QVERIFY(!failed.done);
    // The failed compaction leaves the damaged file exactly as it was.
    QCOMPARE(readFile(fixture.referencePath()), QByteArray(8192, 'x'));
}

void MaintenanceCommandsTest::merge_data() {
    // An empty string in the list still creates a database but adds no drug, which gives an empty
    // drug table.
    QTest::addColumn<QStringList>("other"); // names of the other file; empty: no database
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("text"); // %1 the other file

    QTest::newRow("new names only")
        << QStringList{"丁香", "檀香"} << true << "巳完成数据合并，共加入2条数据。";
    // 丁香 is added once; the known 麻黄 and the second 丁香 count as the two skipped rows.
    QTest::newRow("some names known")
        << QStringList{"丁香", "麻黄", "丁香"} << true
        << "巳完成数据合并，共加入1条数据。另有2条数据因名称重复未加入。";
    QTest::newRow("empty drug table")
        << QStringList{""} << true << "巳完成数据合并，共加入0条数据。";
    QTest::newRow("no database")
        << QStringList{} << false
        << "文件“%1”已损坏，或者不是用本程序的密码保护的数据库，数据未合并。";
}

void MaintenanceCommandsTest::merge() {
    QFETCH(QStringList, other);
    QFETCH(bool, done);
    QFETCH(QString, text);
    ReferenceFixture fixture;
    QTemporaryDir folder;
    const QString source = folder.filePath("other.msf");
    // An empty list stands for "not a database": 9000 bytes of 'x' are written instead.
    if (other.isEmpty()) {
        writeFile(source, QByteArray(9000, 'x'));
    } else {
        QList<FixtureDrug> drugs;
        for (const QString& name : other) {
            if (!name.isEmpty())
                drugs << FixtureDrug{name, "X", "1", "温里药"};
        }
        ReferenceFixture::createReference(source, drugs);
    }
    QList<int> progress;
    const MaintenanceCommands commands(fixture.directory(),
                                       [&progress](int percent) { progress << percent; });

    const CommandReport report = commands.merge(source);

    QCOMPARE(report.text, text.arg(source));
    QCOMPARE(report.done, done);
    // Progress runs 60, 85, 100 on success; a refused merge reports nothing, because it stops
    // before any step.
    QCOMPARE(progress, done ? (QList<int>{60, 85, 100}) : QList<int>{});
    // Merging the reference database into itself is refused with its own message and never
    // attempted.
    const CommandReport itself = commands.merge(fixture.referencePath());
    QCOMPARE(itself.text, QString("不能把本程序正在使用的数据库“%1”合并到它自身，数据未合并。")
                              .arg(fixture.referencePath()));
    QVERIFY(!itself.done);
}

QTEST_GUILESS_MAIN(MaintenanceCommandsTest)
#include "tst_maintenancecommands.moc"
