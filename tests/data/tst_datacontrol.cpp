// The data control: connection strings, refreshing, bound controls, and releasing and
// re-acquiring the database around whole-file work.

#include "data/ConnectionStrings.h"
#include "data/DataControl.h"
#include "data/DataRelease.h"
#include "data/Database.h"
#include "data/EngineError.h"
#include "data/FieldBinding.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "support/ReferenceFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

// A bound control as the windows have it, minus the widget.
class FakeBox : public FieldBinding {
public:
    void showValue(const QVariant& value) override {
        text_ = value.isValid() ? value.toString() : QString();
        modified_ = false;
    }
    bool isModified() const override { return modified_; }
    QString text() const override { return text_; }
    void setLocked(bool locked) override { locked_ = locked; }
    void type(const QString& text) {
        text_ = text;
        modified_ = true;
    }
    bool locked() const { return locked_; }

private:
    QString text_;
    bool modified_ = false;
    bool locked_ = false;
};

// A bound control that fails when it is shown a value.
class FailingBox : public FakeBox {
public:
    explicit FailingBox(std::function<void()> failure) : failure_(std::move(failure)) {}
    void showValue(const QVariant&) override { failure_(); }

private:
    std::function<void()> failure_;
};

} // namespace

class DataControlTest : public QObject {
    Q_OBJECT

private slots:
    void connectionStringsAreBuiltExactly();
    void fileAndPasswordComeBackOut();
    void connectionStringStandsForAnAddress();
    void refreshOpensTablesAndStatements();
    void refreshWithoutConnectionOrSourceFails();
    void boundControlsFollowTheCurrentRow();
    void updateWritesWhatWasTyped();
    void releaseKeepsConnectionSourceAndRecord();
    void releaseOfAnEmptyResultKeepsNoBookmark();
    void releaseWithoutSourceRestoresOnlyTheConnection();
    void editorIsReleasedOnlyWhenGiven();
    void releasedFileCanBeReplaced();
    void refreshLetsOnlyEngineErrorsOut_data();
    void refreshLetsOnlyEngineErrorsOut();
};

void DataControlTest::connectionStringsAreBuiltExactly() {
    const QString dir = QDir::toNativeSeparators("/opt/herbarix");
    const QString sep = QDir::separator();
    QCOMPARE(connection::referenceConnectionString("/opt/herbarix"),
             "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dir + sep +
                 "ms.msf;Mode=ReadWrite;Persist Security Info=False;Jet OLEDB:Database "
                 "Password=￥ㄅ青山绿水白云红日书院编ǎ明月清风ぃж");
    QCOMPARE(connection::userConnectionString("/opt/herbarix/"),
             "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dir + sep +
                 "db.zpt;Mode=ReadWrite;Persist Security Info=False;Jet OLEDB:Database "
                 "Password=j02022558");
    QCOMPARE(schema::referencePassword.size(), 20);
    QCOMPARE(connection::connectString("pw"), QString(";pwd=pw"));
    QCOMPARE(connection::compactLocale("pw"), QString(";LANGID=0x0804;CP=936;COUNTRY=0;pwd=pw"));
}

void DataControlTest::fileAndPasswordComeBackOut() {
    const QString cs = connection::referenceConnectionString("/data/药库");
    QCOMPARE(connection::dataSource(cs), QDir::toNativeSeparators("/data/药库/ms.msf"));
    QCOMPARE(connection::password(cs), schema::referencePassword);
    QCOMPARE(connection::password(";pwd=abc"), QString("abc"));
    QCOMPARE(connection::password(connection::compactLocale("x=y")), QString("x=y"));
}

void DataControlTest::connectionStringStandsForAnAddress() {
    // The control keeps the file and password a connection string names; it gives them back
    // in the one form it writes, and only another database releases the connection.
    DataControl control;
    QSignalSpy released(&control, &DataControl::connectionReleased);
    control.SetConnectionString(";pwd=密码;Data Source=/data/ms.msf");
    QCOMPARE(control.address(), (DatabaseAddress{"/data/ms.msf", "密码"}));
    QCOMPARE(control.ConnectionString(),
             QString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/ms.msf;Mode=ReadWrite;"
                     "Persist Security Info=False;Jet OLEDB:Database Password=密码"));
    QCOMPARE(released.count(), 1);
    control.SetConnectionString(control.ConnectionString());
    QCOMPARE(released.count(), 1);
    control.setAddress({"/data/db.zpt", "密码"});
    QCOMPARE(released.count(), 2);
    control.SetConnectionString(QString());
    QVERIFY(control.address().isEmpty());
    QVERIFY(control.ConnectionString().isEmpty());
    QCOMPARE(released.count(), 3);
    control.SetRecordSource("中药学各论");
    try {
        control.Refresh();
        QFAIL("refreshed without a database");
    } catch (const EngineError& e) {
        QCOMPARE(e.number(), 3709);
        QCOMPARE(e.description(),
                 QString("连接无法用于执行此操作。在此上下文中它可能已被关闭或无效。"));
    }
}

void DataControlTest::refreshOpensTablesAndStatements() {
    ReferenceFixture fixture;
    DataControl control;
    QSignalSpy moves(&control, &DataControl::moveComplete);
    control.SetConnectionString(fixture.connectionString());
    control.SetCommandType(DataControl::TableName);
    control.SetRecordSource("中药学各论");
    control.Refresh();
    QCOMPARE(moves.count(), 1);
    QCOMPARE(control.Recordset()->RecordCount(), 6L);
    control.Recordset()->MoveNext();
    QCOMPARE(moves.count(), 2);

    control.SetCommandType(DataControl::SqlText);
    control.SetRecordSource("select 名称 from 中药学各论 where 拼音 like  'rs%%'");
    control.Refresh();
    QCOMPARE(control.Recordset()->Fields(0).Text(), QString("人参"));
    control.ReleaseRecordset();
    QVERIFY(control.Recordset() == nullptr);
}

void DataControlTest::refreshWithoutConnectionOrSourceFails() {
    ReferenceFixture fixture;
    DataControl control;
    control.SetRecordSource("中药学各论");
    QVERIFY_THROWS_EXCEPTION(EngineError, control.Refresh());
    control.SetConnectionString(fixture.connectionString());
    control.SetRecordSource("");
    QVERIFY_THROWS_EXCEPTION(EngineError, control.Refresh());
    control.SetRecordSource("没有的表");
    QVERIFY_THROWS_EXCEPTION(EngineError, control.Refresh());
    QVERIFY(control.Recordset() == nullptr);
}

void DataControlTest::boundControlsFollowTheCurrentRow() {
    ReferenceFixture fixture;
    DataControl control;
    FakeBox name, pinyin, missing;
    control.Bind(&name, 1);
    control.Bind(&pinyin, "拼音");
    control.Bind(&missing, "没有的列");
    control.SetConnectionString(fixture.connectionString());
    control.SetRecordSource("中药学各论");
    control.Refresh();
    QCOMPARE(name.text(), QString("麻黄"));
    QCOMPARE(pinyin.text(), QString("MH"));
    QCOMPARE(missing.text(), QString());
    control.Recordset()->MoveLast();
    QCOMPARE(name.text(), QString("人参"));
    control.Recordset()->MoveNext();
    QCOMPARE(name.text(), QString()); // at EOF the boxes are empty
    control.SetLocked(true);
    QVERIFY(name.locked() && pinyin.locked());
    control.SetLocked(false);
    QVERIFY(!name.locked());
    control.Unbind(&name);
    control.Recordset()->MoveFirst();
    QCOMPARE(name.text(), QString());
    QCOMPARE(pinyin.text(), QString("MH"));
}

void DataControlTest::updateWritesWhatWasTyped() {
    ReferenceFixture fixture;
    DataControl control;
    FakeBox name, pinyin;
    control.Bind(&name, 1);
    control.Bind(&pinyin, 8);
    control.SetConnectionString(fixture.connectionString());
    control.SetRecordSource("中药学各论");
    control.Refresh();
    pinyin.type("MAHUANG");
    control.Recordset()->Update();
    control.Recordset()->AddNew();
    QCOMPARE(name.text(), QString());
    name.type("黄芪");
    pinyin.type("HQ");
    control.Recordset()->Update();

    DataControl reader;
    reader.SetConnectionString(fixture.connectionString());
    reader.SetCommandType(DataControl::SqlText);
    reader.SetRecordSource(
        "select 名称, 拼音 from 中药学各论 where 拼音 in ('MAHUANG', 'HQ') order by 拼音 desc");
    reader.Refresh();
    QCOMPARE(reader.Recordset()->RecordCount(), 2L);
    QCOMPARE(reader.Recordset()->Fields(0).Text(), QString("麻黄"));
    reader.Recordset()->MoveNext();
    QCOMPARE(reader.Recordset()->Fields(0).Text(), QString("黄芪"));
}

void DataControlTest::releaseKeepsConnectionSourceAndRecord() {
    ReferenceFixture fixture;
    DataControl main;
    main.SetConnectionString(fixture.connectionString());
    main.SetCommandType(DataControl::SqlText);
    main.SetRecordSource("select * from 中药学各论 order by 编号");
    main.Refresh();
    main.Recordset()->SetAbsolutePosition(4);
    DataRelease release;
    release.CloseADO(main, nullptr);
    QCOMPARE(connection::connectionString(release.set1.database), fixture.connectionString());
    QCOMPARE(release.set1.strRSSource, QString("select * from 中药学各论 order by 编号"));
    QVERIFY(main.ConnectionString().isEmpty());
    QVERIFY(main.RecordSource().isEmpty());
    QVERIFY(main.Recordset() == nullptr);
    release.OpenADO(main, nullptr);
    QCOMPARE(main.ConnectionString(), fixture.connectionString());
    QCOMPARE(main.Recordset()->Fields("名称").Text(), QString("当归"));
}

void DataControlTest::releaseOfAnEmptyResultKeepsNoBookmark() {
    ReferenceFixture fixture;
    DataControl main;
    main.SetConnectionString(fixture.connectionString());
    main.SetCommandType(DataControl::SqlText);
    main.SetRecordSource("select * from 中药学各论 where 名称='没有'");
    main.Refresh();
    DataRelease release;
    release.CloseADO(main, nullptr);
    QCOMPARE(release.set1.bookmark, QVariant(QString()));
    main.SetConnectionString(fixture.connectionString());
    main.SetRecordSource("中药学各论");
    main.SetCommandType(DataControl::TableName);
    release.set1.strRSSource = "中药学各论";
    release.OpenADO(main, nullptr);
    QCOMPARE(main.Recordset()->AbsolutePosition(), 1L);
    QCOMPARE(main.Recordset()->Fields("名称").Text(), QString("麻黄"));
}

void DataControlTest::releaseWithoutSourceRestoresOnlyTheConnection() {
    ReferenceFixture fixture;
    DataControl main;
    main.SetConnectionString(fixture.connectionString());
    DataRelease release;
    release.CloseADO(main, nullptr);
    QCOMPARE(release.set1.strRSSource, QString());
    QCOMPARE(release.set1.bookmark, QVariant(QString()));
    release.OpenADO(main, nullptr);
    QCOMPARE(main.ConnectionString(), fixture.connectionString());
    QVERIFY(main.RecordSource().isEmpty());
    QVERIFY(main.Recordset() == nullptr);
}

void DataControlTest::editorIsReleasedOnlyWhenGiven() {
    ReferenceFixture fixture;
    DataControl main, editor;
    for (DataControl* c : {&main, &editor}) {
        c->SetConnectionString(fixture.connectionString());
        c->SetRecordSource("中药学各论");
        c->Refresh();
    }
    editor.Recordset()->SetAbsolutePosition(3);
    DataRelease release;
    release.CloseADO(main, nullptr);
    QCOMPARE(editor.ConnectionString(), fixture.connectionString());
    QVERIFY(editor.Recordset() != nullptr);
    QCOMPARE(Database::openConnections(fixture.referencePath()), 1);
    release.OpenADO(main, nullptr);

    release.CloseADO(main, &editor);
    QVERIFY(editor.ConnectionString().isEmpty());
    QVERIFY(editor.Recordset() == nullptr);
    QCOMPARE(Database::openConnections(fixture.referencePath()), 0);
    release.OpenADO(main, &editor);
    QCOMPARE(editor.Recordset()->Fields("名称").Text(), QString("大黄"));
    QCOMPARE(main.Recordset()->Fields("名称").Text(), QString("麻黄"));
}

void DataControlTest::releasedFileCanBeReplaced() {
    // Between release and re-acquisition nothing holds the file: it can be swapped for
    // another, and re-acquiring opens whatever is there then.
    ReferenceFixture fixture;
    DataControl main;
    main.SetConnectionString(fixture.connectionString());
    main.SetRecordSource("中药学各论");
    main.Refresh();
    QCOMPARE(Database::openConnections(fixture.referencePath()), 1);
    DataRelease release;
    release.CloseADO(main, nullptr);
    QCOMPARE(Database::openConnections(fixture.referencePath()), 0);
    const QString other = fixture.directory() + "/other.msf";
    ReferenceFixture::createReference(other, {{"黄芪", "HQ", "11", "补虚药"}});
    QVERIFY(QFile::remove(fixture.referencePath()));
    QVERIFY(QFile::rename(other, fixture.referencePath()));
    release.OpenADO(main, nullptr);
    QCOMPARE(main.Recordset()->Fields("名称").Text(), QString("黄芪"));
}

void DataControlTest::refreshLetsOnlyEngineErrorsOut_data() {
    QTest::addColumn<std::function<void()>>("failure");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");

    QTest::newRow("out of memory")
        << std::function<void()>([] { throw std::bad_alloc(); }) << 7 << "内存不足。（错误号 7）";
    QTest::newRow("a standard exception")
        << std::function<void()>([] { throw std::runtime_error("broken"); }) << 51
        << "程序内部出错，操作没有完成。（错误号 51）";
    QTest::newRow("anything else") << std::function<void()>([] { throw 42; }) << 51
                                   << "程序内部出错，操作没有完成。（错误号 51）";
    QTest::newRow("an engine error passes as it is")
        << std::function<void()>([] { throw EngineError(3021, "没有当前记录。"); }) << 3021
        << "没有当前记录。";
}

void DataControlTest::refreshLetsOnlyEngineErrorsOut() {
    // A window's handler that fails must not take the program down: the window's error
    // handler for EngineError shows the message.
    QFETCH(std::function<void()>, failure);
    QFETCH(int, number);
    QFETCH(QString, description);
    ReferenceFixture fixture;
    DataControl control;
    FailingBox box(failure);
    control.Bind(&box, 1);
    control.SetConnectionString(fixture.connectionString());
    control.SetRecordSource("中药学各论");
    try {
        control.Refresh();
        QFAIL("the failure was lost");
    } catch (const EngineError& e) {
        QCOMPARE(e.number(), number);
        QCOMPARE(e.description(), description);
    }
}

QTEST_GUILESS_MAIN(DataControlTest)
#include "tst_datacontrol.moc"
