// The per-user options: defaults, seeding of the backup folders, and where they are kept.

#include "app/Settings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void keyNeverWrittenReadsEmpty_data();
    void keyNeverWrittenReadsEmpty();
    void seedFillsOnlyEmptyFolders_data();
    void seedFillsOnlyEmptyFolders();
    void valuesAreKeptAcrossStores();
    void userStoreUsesTheApplicationName();

private:
    QString file() const { return dir_->filePath(QStringLiteral("herbarix.ini")); }

    std::unique_ptr<QTemporaryDir> dir_;
};

void SettingsTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void SettingsTest::keyNeverWrittenReadsEmpty_data() {
    QTest::addColumn<QString>("key");
    for (const QString& key :
         {Settings::autosave, Settings::bakeup, Settings::autobool, Settings::autoreview})
        QTest::newRow(key.toUtf8().constData()) << key;
}

void SettingsTest::keyNeverWrittenReadsEmpty() {
    QFETCH(QString, key);
    Settings settings(file());
    settings.setValue(QStringLiteral("other"), QStringLiteral("x"));
    QCOMPARE(settings.value(key), QString(""));
}

void SettingsTest::seedFillsOnlyEmptyFolders_data() {
    QTest::addColumn<QString>("autosaveBefore");
    QTest::addColumn<QString>("bakeupBefore");
    QTest::addColumn<QString>("autosaveAfter");
    QTest::addColumn<QString>("bakeupAfter");

    const QString program = QStringLiteral("/opt/herbarix");
    QTest::newRow("both empty") << ""
                                << "" << program << program;
    QTest::newRow("autosave chosen") << "/data/auto"
                                     << ""
                                     << "/data/auto" << program;
    QTest::newRow("bakeup chosen") << ""
                                   << "/data/manual" << program << "/data/manual";
    QTest::newRow("both chosen") << "/data/auto/"
                                 << "/data/manual"
                                 << "/data/auto/"
                                 << "/data/manual";
}

void SettingsTest::seedFillsOnlyEmptyFolders() {
    QFETCH(QString, autosaveBefore);
    QFETCH(QString, bakeupBefore);
    QFETCH(QString, autosaveAfter);
    QFETCH(QString, bakeupAfter);

    Settings settings(file());
    // An empty value that was written counts as empty as well.
    settings.setValue(Settings::autosave, autosaveBefore);
    if (!bakeupBefore.isEmpty())
        settings.setValue(Settings::bakeup, bakeupBefore);
    settings.seed(QStringLiteral("/opt/herbarix"));

    QCOMPARE(settings.value(Settings::autosave), autosaveAfter);
    QCOMPARE(settings.value(Settings::bakeup), bakeupAfter);
    QCOMPARE(settings.value(Settings::autobool), QString());
    QCOMPARE(settings.value(Settings::autoreview), QString());
}

void SettingsTest::valuesAreKeptAcrossStores() {
    {
        Settings writer(file());
        writer.setValue(Settings::autobool, QStringLiteral("true"));
        writer.setValue(Settings::autosave, QStringLiteral("/备份/自动"));
        Settings reader(file());
        QCOMPARE(reader.value(Settings::autobool), QString("true"));
    }
    Settings later(file());
    QCOMPARE(later.value(Settings::autobool), QString("true"));
    QCOMPARE(later.value(Settings::autosave), QString("/备份/自动"));
    later.seed(QStringLiteral("/opt/herbarix"));
    QCOMPARE(later.value(Settings::autosave), QString("/备份/自动"));

    // The values live in the section "QT".
    QSettings raw(file(), QSettings::IniFormat);
    QCOMPARE(raw.childGroups(), QStringList{"QT"});
    QCOMPARE(raw.value("QT/autosave").toString(), QString("/备份/自动"));
    QCOMPARE(raw.value("QT/bakeup").toString(), QString("/opt/herbarix"));
}

void SettingsTest::userStoreUsesTheApplicationName() {
    // The user's store, moved into the temporary folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_->path());
    {
        Settings settings;
        QCOMPARE(settings.value(Settings::autoreview), QString());
        settings.setValue(Settings::autoreview, QStringLiteral("autosave"));
    }
    QCOMPARE(Settings().value(Settings::autoreview), QString("autosave"));
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Herbarix", "Herbarix");
    QVERIFY(raw.fileName().startsWith(dir_->path()));
    QCOMPARE(raw.value("QT/autoreview").toString(), QString("autosave"));
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
