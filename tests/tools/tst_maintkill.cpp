// herbarix-maint killed (SIGKILL) at random moments of a compaction, a merge and a restore of a
// database of 10,000 drugs: after every kill ms.msf opens with its password and holds either
// the complete old or the complete new contents, and the scratch files that a kill leaves
// behind are never taken for the database: neither by the next start of the program nor by the
// next run of the command.

#include "BenchDatabase.h"
#include "data/ConnectionStrings.h"
#include "data/DataControl.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr int kDrugs = 10000;
constexpr int kAdded = 2000;
constexpr int kKills = 20;

// What a reference database holds, as far as a kill could spoil it.
struct Contents {
    long rows = -1;
    QByteArray names; // a checksum of the sorted names
    bool operator==(const Contents&) const = default;
};

// The contents as the program sees them when it starts: through a data control on the
// program directory's connection string.
Contents contentsAtStart(const QString& programDirectory) {
    DataControl control;
    control.SetConnectionString(connection::referenceConnectionString(programDirectory));
    control.SetCommandType(DataControl::SqlText);
    control.SetRecordSource(QStringLiteral("SELECT 名称 FROM 中药学各论 ORDER BY 名称"));
    control.Refresh();
    Recordset* rs = control.Recordset();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    Contents contents;
    contents.rows = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        hash.addData(rs->Fields(0).Text().toUtf8());
        hash.addData(QByteArrayView("\n"));
        ++contents.rows;
    }
    contents.names = hash.result().toHex();
    return contents;
}

QByteArray fileChecksum(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (file.open(QIODevice::ReadOnly))
        hash.addData(&file);
    return hash.result();
}

void copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    QVERIFY2(QFile::copy(from, to), qPrintable(to));
}

// The scratch files a run may leave in the program directory.
QStringList scratchFiles(const QString& programDirectory) {
    QStringList names = QDir(programDirectory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeAll(schema::referenceFile);
    return names;
}

} // namespace

class MaintKillTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void killedAtRandomMoments_data();
    void killedAtRandomMoments();

private:
    std::unique_ptr<QProcess> startTool(const QStringList& arguments);

    QTemporaryDir work_;
    QString oldDatabase_;  // 10,000 drugs
    QString newDatabase_;  // the same and 2,000 more
    QString mergeSource_;  // 2,000 of the old drugs and the 2,000 new ones
    QString backupFolder_; // holds backup/ms.msf.bak: the new database
    QString settingsHome_;
    QByteArray oldFile_; // a checksum of the old database's bytes
    Contents old_;
    Contents new_;
};

void MaintKillTest::initTestCase() {
    QVERIFY(work_.isValid());
    oldDatabase_ = work_.filePath("old.msf");
    newDatabase_ = work_.filePath("new.msf");
    mergeSource_ = work_.filePath("source.msf");
    BenchDatabase::create(oldDatabase_, kDrugs);
    copyFile(oldDatabase_, newDatabase_);
    {
        Database db(newDatabase_, schema::referencePassword);
        db.exec(QStringLiteral("INSERT INTO 中药学各论 SELECT * FROM 中药学各论 WHERE rowid > %1")
                    .arg(kDrugs - kAdded));
        db.exec(QStringLiteral("UPDATE 中药学各论 SET 名称 = 名称 || '新' WHERE rowid > %1")
                    .arg(kDrugs));
    }
    copyFile(newDatabase_, mergeSource_);
    {
        Database db(mergeSource_, schema::referencePassword);
        db.exec(QStringLiteral("DELETE FROM 中药学各论 WHERE rowid <= %1").arg(kDrugs - kAdded));
    }
    backupFolder_ = work_.filePath("backups");
    QVERIFY(QDir().mkpath(backupFolder_ + "/backup"));
    copyFile(newDatabase_, backupFolder_ + "/backup/ms.msf.bak");
    // The tool reads the user's settings: the manual backup folder is the one above.
    settingsHome_ = work_.filePath("config");
    QSettings settings(settingsHome_ + "/Herbarix/Herbarix.conf", QSettings::IniFormat);
    settings.setValue("QT/bakeup", backupFolder_);
    settings.sync();

    const QString program = work_.filePath("reference");
    QVERIFY(QDir().mkpath(program));
    copyFile(oldDatabase_, program + "/ms.msf");
    old_ = contentsAtStart(program);
    copyFile(newDatabase_, program + "/ms.msf");
    new_ = contentsAtStart(program);
    oldFile_ = fileChecksum(oldDatabase_);
    QCOMPARE(old_.rows, static_cast<long>(kDrugs));
    QCOMPARE(new_.rows, static_cast<long>(kDrugs + kAdded));
}

std::unique_ptr<QProcess> MaintKillTest::startTool(const QStringList& arguments) {
    auto tool = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", settingsHome_);
    tool->setProcessEnvironment(environment);
    tool->start(MAINT_TOOL_PATH, arguments);
    if (!tool->waitForStarted(10000))
        qFatal("herbarix-maint did not start");
    return tool;
}

void MaintKillTest::killedAtRandomMoments_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("changes"); // whether the new contents differ from the old
    QTest::newRow("compact") << "compact" << false;
    QTest::newRow("merge") << "merge" << true;
    QTest::newRow("restore") << "restore" << true;
}

void MaintKillTest::killedAtRandomMoments() {
    QFETCH(QString, command);
    QFETCH(bool, changes);
    const Contents expectedNew = changes ? new_ : old_;
    const QString program = work_.filePath(command);
    QVERIFY(QDir().mkpath(program));
    QStringList arguments{"--dir", program, command};
    if (command == "merge")
        arguments << mergeSource_;

    // One run to the end: how long the command takes, and what it leaves.
    copyFile(oldDatabase_, program + "/ms.msf");
    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<QProcess> whole = startTool(arguments);
    QVERIFY(whole->waitForFinished(600000));
    // The runs to kill fall within this time; a run that ends sooner shortens it.
    qint64 duration = clock.elapsed();
    QCOMPARE(whole->exitCode(), 0);
    QCOMPARE(contentsAtStart(program), expectedNew);
    QCOMPARE(scratchFiles(program), QStringList());

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int kills = 0;
    int killedOld = 0;
    int killedNew = 0;
    int runs = 0;
    QStringList leftBehind;
    while (kills < kKills) {
        QVERIFY2(++runs <= 4 * kKills, "the tool ends before it can be killed");
        // Each run starts from the old contents, amid whatever the last kill left.
        copyFile(oldDatabase_, program + "/ms.msf");
        const auto moment = static_cast<int>(random.bounded(duration));
        clock.restart();
        const std::unique_ptr<QProcess> tool = startTool(arguments);
        if (tool->waitForFinished(moment)) {
            duration = std::min(duration, clock.elapsed());
        } else {
            tool->kill();
            QVERIFY(tool->waitForFinished(60000));
        }
        const bool killed = tool->exitStatus() == QProcess::CrashExit;

        const Contents after = contentsAtStart(program);
        QVERIFY2(after == old_ || after == expectedNew,
                 qPrintable(QString("%1 ms after the start (seed %2): %3 rows")
                                .arg(moment)
                                .arg(seed)
                                .arg(after.rows)));
        if (!killed)
            continue;
        ++kills;
        // The old file is still there, byte for byte, or the new one took its place.
        (fileChecksum(program + "/ms.msf") == oldFile_ ? killedOld : killedNew)++;
        leftBehind << scratchFiles(program);
    }
    leftBehind.removeDuplicates();
    qInfo("%s: %d kills in %d runs of %lld ms (seed %u): %d left the old file, %d the new one; "
          "scratch files left: %s",
          qPrintable(command), kills, runs, duration, seed, killedOld, killedNew,
          qPrintable(leftBehind.join(", ")));

    // The next run finds what the last kill left and still does its work.
    const std::unique_ptr<QProcess> next = startTool(arguments);
    QVERIFY(next->waitForFinished(600000));
    QCOMPARE(next->exitCode(), 0);
    QCOMPARE(contentsAtStart(program), expectedNew);
    QCOMPARE(scratchFiles(program), QStringList());
}

QTEST_GUILESS_MAIN(MaintKillTest)
#include "tst_maintkill.moc"
