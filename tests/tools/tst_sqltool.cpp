// The statement runner herbarix-sql on files that are no database of this program: it says why
// in Chinese on stderr, exits with 1 and leaves the file as it was.

#include "data/Schema.h"
#include "support/FileBytes.h"
#include "support/ReferenceFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

class SqlToolTest : public QObject {
    Q_OBJECT

public:
    enum BadFile { EmptyFile, RandomBytes, TruncatedDatabase, Folder, WrongPassword, MissingFile };
    Q_ENUM(BadFile)

private slots:
    void readsAGoodFile();
    void badFileIsReportedInChinese_data();
    void badFileIsReportedInChinese();
    void failedStatementIsReportedInChinese();
};

void SqlToolTest::readsAGoodFile() {
    ReferenceFixture fixture;
    QProcess tool;
    tool.start(SQL_TOOL_PATH,
               {fixture.referencePath(), "select 名称 from 中药学各论 where 编号 < 3"});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), QString("名称\n麻黄\n桂枝\n"));
}

void SqlToolTest::badFileIsReportedInChinese_data() {
    QTest::addColumn<BadFile>("bad");
    QTest::addColumn<QString>("message"); // %1: the file

    QTest::newRow("zero bytes") << EmptyFile
                                << "不可识别的数据库格式“%1”：文件是空的。（错误号 26）";
    QTest::newRow("random bytes") << RandomBytes
                                  << "不可识别的数据库格式“%1”：文件已损坏，或者不是用本程序的"
                                     "密码保护的数据库。（错误号 26）";
    QTest::newRow("truncated database")
        << TruncatedDatabase << "数据库文件“%1”已损坏。（错误号 11）";
    QTest::newRow("a folder") << Folder
                              << "无法打开数据库文件：“%1”是文件夹，不是文件。（错误号 14）";
    QTest::newRow("wrong password") << WrongPassword
                                    << "不可识别的数据库格式“%1”：文件已损坏，或者不是用本程序"
                                       "的密码保护的数据库。（错误号 26）";
    QTest::newRow("missing file") << MissingFile << "找不到文件“%1”。";
}

void SqlToolTest::badFileIsReportedInChinese() {
    QFETCH(BadFile, bad);
    QFETCH(QString, message);

    ReferenceFixture fixture;
    const QString path = fixture.referencePath();
    const QByteArray database = readFile(path);
    QVERIFY(QFile::remove(path));
    if (bad == Folder) {
        QVERIFY(QDir(fixture.directory()).mkdir(schema::referenceFile));
    } else if (bad != MissingFile) {
        QByteArray bytes = bad == WrongPassword ? database : QByteArray();
        if (bad == TruncatedDatabase)
            bytes = database.left(database.size() / 2);
        for (int i = 0; bad == RandomBytes && i < 50000; ++i)
            bytes.append(static_cast<char>(QRandomGenerator::global()->bounded(256)));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)),
                                 QFileDevice::FileModificationTime));
    }
    const QByteArray before = readFile(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    const QStringList folder = QDir(fixture.directory()).entryList(QDir::AllEntries | QDir::Hidden);
    QStringList arguments{path, "select * from 中药学各论"};
    if (bad == WrongPassword)
        arguments << "--password"
                  << "wrong";

    QProcess tool;
    tool.start(SQL_TOOL_PATH, arguments);
    QVERIFY(tool.waitForFinished(60000));

    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(tool.readAllStandardError()), message.arg(path) + "\n");
    QCOMPARE(tool.readAllStandardOutput(), QByteArray());
    QCOMPARE(readFile(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    QCOMPARE(QDir(fixture.directory()).entryList(QDir::AllEntries | QDir::Hidden), folder);
}

void SqlToolTest::failedStatementIsReportedInChinese() {
    ReferenceFixture fixture;
    const QString target = fixture.directory() + "/导出.msf";
    QProcess tool;
    tool.start(SQL_TOOL_PATH, {fixture.referencePath(),
                               "Select * into [;database=" + target + ";pwd=x].t FROM 没有的表"});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(tool.readAllStandardError()),
             QString("找不到表“没有的表”。（错误号 1）\n"));
    QVERIFY(!QFile::exists(target));
}

QTEST_GUILESS_MAIN(SqlToolTest)
#include "tst_sqltool.moc"
