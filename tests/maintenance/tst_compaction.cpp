// Compacting the reference database in place.

#include "data/ConnectionStrings.h"
#include "data/Database.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "maintenance/Compaction.h"
#include "support/ReferenceFixture.h"
#include "support/SyncJournal.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class CompactionTest : public QObject {
    Q_OBJECT

private slots:
    void compactedFileTakesThePlaceOfTheDatabase();
    void failureLeavesTheDatabaseUntouched();
    void compactedFileIsFlushedBeforeItTakesThePlace();
};

// Passes only if compaction does three things: it removes what an interrupted run left, it shrinks
// the reference file, and it keeps both the rows and the password.
void CompactionTest::compactedFileTakesThePlaceOfTheDatabase() {
    ReferenceFixture fixture;
    {
        // Deleted rows leave free pages behind, which compaction gives back.
        auto db = fixture.open();
        // Adds a copy of every drug with a 6000-character hex note (3000 random bytes), and the
        // next statement deletes those copies again, so the file ends up larger than its rows
        // need.
        db->exec("INSERT INTO 中药学各论 (名称, 备注) SELECT 名称 || 'x', hex(randomblob(3000)) "
                 "FROM 中药学各论");
        db->exec("DELETE FROM 中药学各论 WHERE 名称 LIKE '%x'");
    }
    // What an interrupted run left: the scratch file and its journal.
    for (const char* name : {"/temp.mdb", "/temp.mdb-journal"}) {
        // Each leftover gets 4096 bytes of filler, so compaction has to deal with files that
        // already exist at its scratch names.
        QFile stale(fixture.directory() + name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray(4096, '\x11'));
    }
    // The size is taken after the leftovers are written and before compaction; the reference file
    // on its own must end up smaller than this.
    const qint64 before = QFileInfo(fixture.referencePath()).size();

    Compaction::compactReferenceDatabase(fixture.directory());

    // Both the scratch file and its journal are gone afterwards, and only the database remains in
    // the folder.
    QCOMPARE(QDir(fixture.directory()).entryList(QDir::Files), QStringList{"ms.msf"});
    QVERIFY(QFileInfo(fixture.referencePath()).size() < before);
    Database db(fixture.referencePath(), schema::referencePassword);
    // The no-op deleter stops the shared pointer from deleting a stack object; rs is declared
    // after db, so it is destroyed first.
    auto rs = Recordset::openQuery(std::shared_ptr<Database>(&db, [](Database*) {}),
                                   "SELECT 名称 FROM 中药学各论 ORDER BY 编号");
    // Six rows: the deleted copies stay deleted and all of the fixture's own rows survive, with 麻黄
    // first by 编号.
    QCOMPARE(rs->RecordCount(), 6L);
    QCOMPARE(rs->Fields(0).Text(), QString("麻黄"));
    // The compacted file still demands the reference password and refuses any other.
    QVERIFY_THROWS_EXCEPTION(EngineError, Database(fixture.referencePath(), "wrong"));
}

void CompactionTest::failureLeavesTheDatabaseUntouched() {
    ReferenceFixture fixture;
    // A file that is no database of ours: the engine refuses it and nothing is replaced.
    QFile file(fixture.referencePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(8192, 'x'));
    file.close();
    QVERIFY_THROWS_EXCEPTION(EngineError,
                             Compaction::compactReferenceDatabase(fixture.directory()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(8192, 'x'));
    QVERIFY(!QFile::exists(fixture.directory() + "/temp.mdb"));
}

void CompactionTest::compactedFileIsFlushedBeforeItTakesThePlace() {
    ReferenceFixture fixture;
    // Expected paths are built from the canonical folder, so they match the journal even when the
    // temporary folder is reached through a symbolic link.
    const QString folder = QFileInfo(fixture.directory()).canonicalFilePath();
    // Cleared right before the call so that only events of this compaction are counted.
    syncjournal::clear();

    Compaction::compactReferenceDatabase(fixture.directory());

    const QStringList events = syncjournal::events();
    const QString rename = "rename " + folder + "/temp.mdb -> " + folder + "/ms.msf";
    QCOMPARE(events.count(rename), 1);
    // Takes the event just before the rename and everything after it: the scratch file must be
    // flushed immediately before the rename, and the folder sync must be the last event.
    QCOMPARE(events.mid(events.indexOf(rename) - 1),
             (QStringList{"sync " + folder + "/temp.mdb", rename, "sync " + folder}));
}

QTEST_GUILESS_MAIN(CompactionTest)
#include "tst_compaction.moc"
