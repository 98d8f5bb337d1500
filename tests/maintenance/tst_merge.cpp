// Merging another database file of this program into the reference database: names already
// present are skipped, the database itself and files of another kind are refused, and a merge
// that fails at any step leaves ms.msf exactly as it was.

#include "data/Database.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "maintenance/Merge.h"
#include "support/FileBytes.h"
#include "support/FileSizeLimit.h"
#include "support/ReferenceFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// A column of the drug table in table order, with nulls as "-".
QStringList column(const QString& file, const QString& name) {
    // The reference password is used, so this helper only reads files of this program.
    Database db(file, schema::referencePassword);
    // Ordering by rowid keeps insertion order, so merged rows follow the fixture's rows.
    Statement st(db, QString("SELECT %1 FROM 中药学各论 ORDER BY rowid").arg(name));
    QStringList values;
    while (st.step())
        values << (st.isNull(0) ? QString("-") : st.value(0).toString());
    return values;
}

QStringList tables(const QString& file) {
    Database db(file, schema::referencePassword);
    return db.tableNames();
}

// Pages that deleted rows left unused; a compacted file has none.
qlonglong freePages(const QString& file) {
    Database db(file, schema::referencePassword);
    // freelist_count is the engine's count of unused pages in the file.
    Statement st(db, "PRAGMA freelist_count");
    st.step();
    return st.integer(0);
}

QList<FixtureDrug> fixtureDrugs(const QStringList& names) {
    QList<FixtureDrug> list;
    for (const QString& name : names)
        list << FixtureDrug{name, "X", "1", "解表药", name + "的功效"};
    return list;
}

// The fixture's drug names in table order; the tests compare the database's 名称 column against this
// list.
const QStringList fixtureNames{"麻黄", "桂枝", "大黄", "当归", "党参", "人参"};

} // namespace

class MergeTest : public QObject {
    Q_OBJECT

public:
    // How the other file is not a database of this program, or is the database itself.
    enum Refused {
        SamePath,
        SamePathSpelledOtherwise,
        SymbolicLink,
        HardLink,
        OtherPassword,
        RandomBytes,
        EmptyFile,
        Missing,
        Folder,
        NoDrugTable,
        ExtraColumn,
        MissingColumn
    };
    Q_ENUM(Refused)

private slots:
    void newNamesAreAdded_data();
    void newNamesAreAdded();
    void refused_data();
    void refused();
    void failureLeavesTheDatabaseAsItWas_data();
    void failureLeavesTheDatabaseAsItWas();
    void leftoversOfAnInterruptedMergeGo();
};

void MergeTest::newNamesAreAdded_data() {
    QTest::addColumn<QStringList>("other");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<long>("skipped");

    QTest::newRow("new and known names")
        << QStringList{"麻黄", "丁香", "桂枝", "檀香"} << QStringList{"丁香", "檀香"} << 2L;
    QTest::newRow("a name twice in the other file")
        << QStringList{"丁香", "丁香", "丁香"} << QStringList{"丁香"} << 2L;
    // A variant character, leading or trailing spaces and different letter case each make a new
    // name: nothing is trimmed or folded.
    QTest::newRow("names compare exactly")
        << QStringList{"麻黃", "麻黄 ", " 麻黄", "Rhei", "rhei"}
        << QStringList{"麻黃", "麻黄 ", " 麻黄", "Rhei", "rhei"} << 0L;
    // All six fixture names are already present, so all six are skipped and nothing is added.
    QTest::newRow("every name known") << fixtureNames << QStringList{} << 6L;
    QTest::newRow("empty drug table") << QStringList{} << QStringList{} << 0L;
}

void MergeTest::newNamesAreAdded() {
    QFETCH(QStringList, other);
    QFETCH(QStringList, added);
    QFETCH(long, skipped);
    ReferenceFixture fixture;
    {
        // Rows deleted earlier leave free pages, which the merge gives back.
        auto db = fixture.open();
        db->exec("INSERT INTO 中药学各论 (名称, 备注) SELECT 名称 || 'x', hex(randomblob(3000)) "
                 "FROM 中药学各论");
        db->exec("DELETE FROM 中药学各论 WHERE 名称 LIKE '%x'");
    }
    // Precondition: without free pages to begin with, the later check for zero would prove
    // nothing.
    QVERIFY(freePages(fixture.referencePath()) > 0);
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath("colleague.msf");
    ReferenceFixture::createReference(source, fixtureDrugs(other));
    const QByteArray sourceBefore = readFile(source);

    // An empty refusal means the other file is accepted for merging.
    QCOMPARE(Merge::refusal(source, fixture.directory()), QString());
    const Merge::Count count = Merge::mergeIntoReferenceDatabase(source, fixture.directory());

    QCOMPARE(count.added, static_cast<long>(added.size()));
    QCOMPARE(count.skipped, skipped);
    QCOMPARE(column(fixture.referencePath(), "名称"), fixtureNames + added);
    // Drops the fixture's rows, leaving the 功效 values of the added rows in order.
    QStringList efficacy = column(fixture.referencePath(), "功效").mid(fixtureNames.size());
    for (const QString& name : added)
        QCOMPARE(efficacy.takeFirst(), name + "的功效");
    QVERIFY(!tables(fixture.referencePath()).contains(schema::mergeTable));
    // No free pages are left, so the merge also compacts the database.
    QCOMPARE(freePages(fixture.referencePath()), 0);
    // Neither scratch files nor journals are left beside ms.msf.
    QCOMPARE(QDir(fixture.directory()).entryList(QDir::Files), QStringList{"ms.msf"});
    // The other file is only read: its bytes are unchanged after the merge.
    QCOMPARE(readFile(source), sourceBefore);
}

void MergeTest::refused_data() {
    QTest::addColumn<Refused>("refused");
    QTest::addColumn<QString>("reason"); // %1 the other file

    const QString foreign = "文件“%1”已损坏，或者不是用本程序的密码保护的数据库";
    const QString itself = "不能把本程序正在使用的数据库“%1”合并到它自身";
    const QString columns = "文件“%1”中药物表“中药学各论”的列与本程序的不同";
    QTest::newRow("the database itself") << SamePath << itself;
    QTest::newRow("the database by another spelling") << SamePathSpelledOtherwise << itself;
    QTest::newRow("a link to the database") << SymbolicLink << itself;
    QTest::newRow("a hard link to the database") << HardLink << itself;
    QTest::newRow("another password") << OtherPassword << foreign;
    QTest::newRow("random bytes") << RandomBytes << foreign;
    QTest::newRow("an empty file") << EmptyFile << foreign;
    QTest::newRow("a missing file") << Missing << "找不到文件“%1”";
    QTest::newRow("a folder") << Folder << "找不到文件“%1”";
    QTest::newRow("no drug table") << NoDrugTable << "文件“%1”中没有药物表“中药学各论”";
    QTest::newRow("an extra column") << ExtraColumn << columns;
    QTest::newRow("a column missing") << MissingColumn << columns;
}

void MergeTest::refused() {
    QFETCH(Refused, refused);
    QFETCH(QString, reason);
    ReferenceFixture fixture;
    QTemporaryDir elsewhere;
    QString source = elsewhere.filePath("other.msf");
    switch (refused) {
    case SamePath:
        source = fixture.referencePath();
        break;
    case SamePathSpelledOtherwise:
        // A path through "." and ".." that leads back to ms.msf in the same folder.
        source =
            fixture.directory() + "/./../" + QFileInfo(fixture.directory()).fileName() + "/ms.msf";
        break;
    case SymbolicLink:
        QVERIFY(QFile::link(fixture.referencePath(), source));
        break;
    case HardLink:
        // ::link makes a POSIX hard link and returns 0 on success; the path differs but the file
        // is the same.
        QCOMPARE(::link(qPrintable(fixture.referencePath()), qPrintable(source)), 0);
        break;
    case OtherPassword: {
        // A valid database with the expected table, but it opens only with another password.
        Database db(source, "另一个密码", Database::Mode::Create);
        db.exec("CREATE TABLE 中药学各论 (名称 TEXT)");
        break;
    }
    case RandomBytes:
        writeFile(source, QByteArray(20000, '\x5a'));
        break;
    case EmptyFile:
        writeFile(source, QByteArray());
        break;
    // Nothing is created, so the path does not exist at all.
    case Missing:
        break;
    case Folder:
        QVERIFY(QDir().mkdir(source));
        break;
    case NoDrugTable: {
        Database db(source, schema::referencePassword, Database::Mode::Create);
        db.exec("CREATE TABLE 药物 (名称 TEXT)");
        break;
    }
    case ExtraColumn:
    case MissingColumn:
        // A proper reference file, changed next so that its drug table has one column more or
        // fewer than the program's.
        ReferenceFixture::createReference(source, fixtureDrugs({"丁香"}));
        Database db(source, schema::referencePassword);
        db.exec(refused == ExtraColumn ? "ALTER TABLE 中药学各论 ADD COLUMN 产地 TEXT"
                                       : "ALTER TABLE 中药学各论 RENAME TO 旧表");
        // The renamed original keeps its columns, but the new 中药学各论 holds only 编号 and 名称.
        if (refused == MissingColumn)
            db.exec("CREATE TABLE 中药学各论 AS SELECT 编号, 名称 FROM 旧表");
        break;
    }
    // Both files are read before the check so the test can show that refusal changes neither of
    // them.
    const QByteArray database = readFile(fixture.referencePath());
    const QByteArray other = readFile(source);

    // The reason names the other file by its absolute path.
    QCOMPARE(Merge::refusal(source, fixture.directory()),
             reason.arg(QFileInfo(source).absoluteFilePath()));
    QCOMPARE(readFile(fixture.referencePath()), database);
    QCOMPARE(readFile(source), other);
}

void MergeTest::failureLeavesTheDatabaseAsItWas_data() {
    QTest::addColumn<qint64>("room"); // how far files may grow beyond the database's size
    QTest::addColumn<QList<int>>("progress");
    // The compacted copy itself cannot be written; then the added rows do not fit.
    QTest::newRow("copy fails") << qint64(-8192) << QList<int>{};
    // 16384 bytes of room let the copy be written and 60 be reported, but 400 rows with
    // 2000-character hex notes (about 800000 characters) cannot fit.
    QTest::newRow("adding fails") << qint64(16384) << QList<int>{60};
}

void MergeTest::failureLeavesTheDatabaseAsItWas() {
    QFETCH(qint64, room);
    QFETCH(QList<int>, progress);
    ReferenceFixture fixture;
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath("big.msf");
    QStringList many;
    for (int i = 0; i < 400; ++i)
        many << QString("新药%1").arg(i);
    ReferenceFixture::createReference(source, fixtureDrugs(many));
    {
        Database db(source, schema::referencePassword);
        // Random notes are not compressible padding: they make the merged rows large enough to hit
        // the limit.
        db.exec("UPDATE 中药学各论 SET 备注 = hex(randomblob(1000))");
    }
    const QByteArray database = readFile(fixture.referencePath());
    QCOMPARE(Merge::refusal(source, fixture.directory()), QString());

    QList<int> steps;
    {
        // Scoped so the limit is lifted before the files are read back.
        const FileSizeLimit limit(static_cast<rlim_t>(database.size() + room));
        QVERIFY_THROWS_EXCEPTION(
            EngineError, Merge::mergeIntoReferenceDatabase(source, fixture.directory(),
                                                           [&steps](int p) { steps << p; }));
    }
    // The progress shows how far the merge got before it failed.
    QCOMPARE(steps, progress);

    // A failure at either step leaves ms.msf byte for byte as it was, with no leftovers.
    QCOMPARE(readFile(fixture.referencePath()), database);
    QCOMPARE(QDir(fixture.directory()).entryList(QDir::Files), QStringList{"ms.msf"});
    QCOMPARE(column(fixture.referencePath(), "名称"), fixtureNames);
}

void MergeTest::leftoversOfAnInterruptedMergeGo() {
    ReferenceFixture fixture;
    // A scratch file and its journal from a run that was cut short, and a transient table
    // that an interrupted merge left in the other file.
    writeFile(fixture.directory() + "/temp.mdb", QByteArray(8192, '\x11'));
    writeFile(fixture.directory() + "/temp.mdb-journal", QByteArray(4096, '\x22'));
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath("other.msf");
    ReferenceFixture::createReference(source, fixtureDrugs({"丁香"}));
    {
        Database db(source, schema::referencePassword);
        // A copy of the drug table under another name; the merge must still count the drug table's
        // one row only once.
        db.exec("CREATE TABLE t中药学各论 AS SELECT * FROM 中药学各论");
    }

    const Merge::Count count = Merge::mergeIntoReferenceDatabase(source, fixture.directory());

    QCOMPARE(count.added, 1L);
    QCOMPARE(column(fixture.referencePath(), "名称"), fixtureNames + QStringList{"丁香"});
    QCOMPARE(QDir(fixture.directory()).entryList(QDir::Files), QStringList{"ms.msf"});
    // The merge's transient table is not in the other file afterwards, and the other file's drug
    // table still holds its single row.
    QVERIFY(!tables(source).contains(schema::mergeTable));
    QCOMPARE(column(source, "名称"), QStringList{"丁香"});
}

QTEST_GUILESS_MAIN(MergeTest)
#include "tst_merge.moc"
