// The real message boxes: their texts read as whole lines.

#include "platform/QtPrompter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

class PrompterTest : public QObject {
    Q_OBJECT

private slots:
    void lineWidth_data();
    void lineWidth();
    void messageLinesLeaveNoCharacterAlone_data();
    void messageLinesLeaveNoCharacterAlone();
    void aShortMessageLeavesRoomForItsTitle();
};

void PrompterTest::lineWidth_data() {
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("width");
    // A text that fits stays on one line.
    QTest::newRow("fits") << 560 << 680 << 575;
    QTest::newRow("exactly fits") << 680 << 680 << 695;
    // 43 characters of 15 pixels against 500: two lines of about 22 characters, not 33 and 10.
    QTest::newRow("a little too long") << 645 << 500 << 383;
    QTest::newRow("three lines") << 1500 << 680 << 560;
}

void PrompterTest::lineWidth() {
    QFETCH(int, text);
    QFETCH(int, limit);
    QFETCH(int, width);
    QCOMPARE(QtPrompter::lineWidth(text, limit, 15), width);
}

void PrompterTest::messageLinesLeaveNoCharacterAlone_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("the missing-folder message")
        << QStringLiteral(
               "备份文件存放路径不存在，自动保存数据失败。请设置好自动保存时文件存放路径！")
        << 1;
    QString longText;
    for (int i = 0; i < 9; ++i)
        longText += QStringLiteral("备份文件存放路径不存在，");
    QTest::newRow("a text of several lines") << longText << 0;
}

void PrompterTest::messageLinesLeaveNoCharacterAlone() {
    QFETCH(QString, text);
    QFETCH(int, lines);
    QtPrompter prompter;
    QList<int> lineLengths;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label != nullptr);
        // The lines as the label lays its text out at the width it got.
        QTextLayout layout(text, label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->contentsRect().width());
            lineLengths << line.textLength();
        }
        layout.endLayout();
        box->buttons().constFirst()->click();
    });
    prompter.plain(text);
    QVERIFY(!lineLengths.isEmpty());
    if (lines > 0) {
        QCOMPARE(lineLengths.size(), lines);
    } else {
        // Several lines, the last at least half as long as the first.
        QVERIFY(lineLengths.size() > 1);
        QVERIFY2(lineLengths.last() * 2 >= lineLengths.first(),
                 qPrintable(QStringLiteral("lines of %1 characters, the last of %2")
                                .arg(lineLengths.first())
                                .arg(lineLengths.last())));
    }
}

void PrompterTest::aShortMessageLeavesRoomForItsTitle() {
    QtPrompter prompter;
    int boxWidth = 0;
    int titleWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        boxWidth = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        box->buttons().constFirst()->click();
    });
    prompter.plain(QStringLiteral("备份成功。"));
    QVERIFY(titleWidth > 0);
    // The title beside the frame's icon and three buttons and the gaps between them, each about
    // a line wide.
    QVERIFY2(boxWidth >= titleWidth + 6 * QFontMetrics(QApplication::font()).height(),
             qPrintable(QStringLiteral("box %1, title %2").arg(boxWidth).arg(titleWidth)));
}

QTEST_MAIN(PrompterTest)
#include "tst_prompter.moc"
