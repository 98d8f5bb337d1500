// The scrambled form of stored passwords.

#include "users/PasswordCodec.h"

#include <QSet>
#include <QtTest>

class PasswordCodecTest : public QObject {
    Q_OBJECT

private slots:
    void alphabetHas94DistinctPrintableCharacters();
    void fixedVectors_data();
    void fixedVectors();
    void roundTrip_data();
    void roundTrip();
    void decodeWrapsBackToTheEnd();
};

void PasswordCodecTest::alphabetHas94DistinctPrintableCharacters() {
    const QString& a = password::alphabet();
    QCOMPARE(a.size(), 94);
    QSet<QChar> seen;
    for (const QChar c : a) {
        QVERIFY(c.unicode() > 32 && c.unicode() < 127);
        seen.insert(c);
    }
    QCOMPARE(seen.size(), 94);
}

void PasswordCodecTest::fixedVectors_data() {
    QTest::addColumn<QString>("clear");
    QTest::addColumn<QString>("stored");
    // Stored passwords depend on these: the shipped accounts were written with them.
    QTest::newRow("administrator default") << "246810"
                                           << "zdJ3f9";
    QTest::newRow("ordinary default") << "123456"
                                      << "+vZZNR";
    QTest::newRow("trailing blanks are dropped") << "246810  "
                                                 << "zdJ3f9";
    QTest::newRow("characters outside the alphabet contribute nothing") << "2中4"
                                                                        << "zm";
    QTest::newRow("inner blank is outside the alphabet") << "2 4"
                                                         << "zm";
    QTest::newRow("empty") << ""
                           << "";
    // The last character of the table steps past place 94 into the repeated places 1 to 12.
    QTest::newRow("past the end of the table") << "CCCCCCCCCCCC"
                                               << "N^]2zvk}$&T:";
}

void PasswordCodecTest::fixedVectors() {
    QFETCH(QString, clear);
    QFETCH(QString, stored);
    QCOMPARE(password::pwdencode(clear), stored);
}

void PasswordCodecTest::roundTrip_data() {
    QTest::addColumn<QString>("clear");
    QTest::newRow("digits") << "246810";
    QTest::newRow("letters and punctuation") << "Ab~!@#$%^&*(";
    QTest::newRow("quotes and backslash") << "'\"\\`|<>?:;,.";
    QTest::newRow("one character") << "z";
    QString all;
    for (int i = 0; i < 12; ++i)
        all += password::alphabet().at(93 - i);
    QTest::newRow("last places of the table") << all;
}

void PasswordCodecTest::roundTrip() {
    QFETCH(QString, clear);
    QCOMPARE(password::pwddecode(password::pwdencode(clear)), clear);
}

void PasswordCodecTest::decodeWrapsBackToTheEnd() {
    // The first character of the table, one place back, is the last one.
    const QString& a = password::alphabet();
    QCOMPARE(password::pwddecode(QString(a.at(0))), QString(a.at(93)));
    QCOMPARE(password::pwddecode(QString(a.at(0)) + a.at(0)), QString(a.at(93)) + a.at(92));
}

QTEST_GUILESS_MAIN(PasswordCodecTest)
#include "tst_passwordcodec.moc"
