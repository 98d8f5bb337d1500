// What the program sets up before its first window.

#include "app/Application.h"
#include "platform/QtPrompter.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void toolkitTextsAreChinese_data();
    void toolkitTextsAreChinese();
    void messageBoxesCarryTheProgramsIcon();
    void localeIsChinese();
};

void ApplicationTest::initTestCase() {
    QVERIFY(configureApplication(*qApp));
}

void ApplicationTest::toolkitTextsAreChinese_data() {
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("chinese");
    // The text boxes' own context menus, the file dialogs and their overwrite question.
    QTest::newRow("line edit undo")
        << QByteArray("QLineEdit") << QByteArray("&Undo") << QStringLiteral("撤消(&U)");
    QTest::newRow("rich text copy")
        << QByteArray("QWidgetTextControl") << QByteArray("&Copy") << QStringLiteral("复制(&C)");
    QTest::newRow("file dialog open")
        << QByteArray("QFileDialog") << QByteArray("&Open") << QStringLiteral("打开(&O)");
    QTest::newRow("overwrite question")
        << QByteArray("QFileDialog") << QByteArray("%1 already exists.\nDo you want to replace it?")
        << QStringLiteral("%1 已存在。\n您想要替换它吗？");
    QTest::newRow("file dialog cancel")
        << QByteArray("QPlatformTheme") << QByteArray("Cancel") << QStringLiteral("取消");
}

void ApplicationTest::toolkitTextsAreChinese() {
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, text);
    QFETCH(QString, chinese);
    QCOMPARE(QCoreApplication::translate(context.constData(), text.constData()), chinese);
}

void ApplicationTest::messageBoxesCarryTheProgramsIcon() {
    QVERIFY(!QApplication::windowIcon().isNull());
    QtPrompter prompter;
    QIcon shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        shown = box->windowIcon();
        box->buttons().constFirst()->click();
    });
    prompter.plain(QStringLiteral("备份成功。"));
    QCOMPARE(shown.cacheKey(), QApplication::windowIcon().cacheKey());
}

void ApplicationTest::localeIsChinese() {
    QCOMPARE(QLocale().language(), QLocale::Chinese);
    QCOMPARE(QLocale().territory(), QLocale::China);
}

QTEST_MAIN(ApplicationTest)
#include "tst_application.moc"
