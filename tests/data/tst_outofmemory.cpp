// Memory that runs out where a statement runs: every allocation of an operation is made to fail
// in turn, and each time the operation must end in the engine's "内存不足。" and nothing else,
// and leave no half-written file behind.

#include "data/ConnectionStrings.h"
#include "data/DataControl.h"
#include "data/Database.h"
#include "data/Engine.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "support/ReferenceFixture.h"

#include <QFile>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <new>

namespace {

// The number of the allocation that fails; 0 while none is to fail.
long failingAllocation = 0;
long allocationsMade = 0;

void* allocate(std::size_t size) {
    if (failingAllocation > 0 && ++allocationsMade == failingAllocation)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

class OutOfMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void openingADatabase();
    void refreshingADataControl();
    void selectIntoANewFile();
    void compactingADatabase();

private:
    // Runs operation once for every allocation it makes, that allocation failing; after each
    // run that met the failure, check looks at what was left. Ends with a run that meets none.
    void everyAllocationFails(const std::function<void()>& operation,
                              const std::function<void()>& check);
};

void OutOfMemoryTest::everyAllocationFails(const std::function<void()>& operation,
                                           const std::function<void()>& check) {
    int failures = 0;
    for (long n = 1;; ++n) {
        allocationsMade = 0;
        failingAllocation = n;
        QString escaped;
        try {
            operation();
        } catch (const EngineError& e) {
            if (e.number() != EngineError::OutOfMemory ||
                e.description() != QString("内存不足。（错误号 7）"))
                escaped = e.description();
            ++failures;
        } catch (...) {
            escaped = "an exception other than EngineError";
        }
        const bool met = allocationsMade >= n;
        failingAllocation = 0;
        QVERIFY2(escaped.isEmpty(), qPrintable(QString("allocation %1: %2").arg(n).arg(escaped)));
        if (!met)
            break;
        check();
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY(failures > 0);
}

// Everything an operation is given is made before its allocations fail.

void OutOfMemoryTest::openingADatabase() {
    ReferenceFixture fixture;
    const QString path = fixture.referencePath();
    everyAllocationFails([&] { Database::shared(path, schema::referencePassword); },
                         [&] { QCOMPARE(Database::openConnections(path), 0); });
}

void OutOfMemoryTest::refreshingADataControl() {
    ReferenceFixture fixture;
    auto held = fixture.open(); // one keyed connection for every run
    DataControl control;
    control.SetConnectionString(fixture.connectionString());
    control.SetCommandType(DataControl::SqlText);
    control.SetRecordSource("select 名称 from 中药学各论 where 功效 like '%%补%%'");
    everyAllocationFails([&] { control.Refresh(); },
                         [&] { QVERIFY(control.Recordset() == nullptr); });
    QCOMPARE(control.Recordset()->RecordCount(), 3L);
}

void OutOfMemoryTest::selectIntoANewFile() {
    ReferenceFixture fixture;
    const QString target = fixture.directory() + "/导出.msf";
    const QString password = schema::referencePassword;
    const QString statement = "Select * into [;database=" + target + ";pwd=" + password +
                              "].t中药学各论 FROM [中药学各论]";
    auto db = Engine().OpenDatabase(fixture.referencePath(), false, false,
                                    connection::connectString(password));
    everyAllocationFails([&] { db->Execute(statement); },
                         [&] {
                             QVERIFY(!QFile::exists(target));
                             QCOMPARE(db->TableDefs().Count(), 8);
                         });
    QVERIFY(Database(target, password).hasTable("t中药学各论"));
}

void OutOfMemoryTest::compactingADatabase() {
    ReferenceFixture fixture;
    const QString source = fixture.referencePath();
    const QString scratch = fixture.directory() + "/temp.mdb";
    const QString password = schema::referencePassword;
    const QString locale = connection::compactLocale(password);
    const QString connect = connection::connectString(password);
    everyAllocationFails([&] { Engine().CompactDatabase(source, scratch, locale, connect); },
                         [&] { QVERIFY(!QFile::exists(scratch)); });
    QVERIFY(Database(scratch, password).hasTable("中药学各论"));
}

QTEST_GUILESS_MAIN(OutOfMemoryTest)
#include "tst_outofmemory.moc"
