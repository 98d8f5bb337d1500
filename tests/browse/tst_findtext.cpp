// The find-text window on document panes of a stand-in main window, and the text search it
// runs.

#include "browse/Frmsearchwz.h"
#include "browse/TextFinder.h"
#include "support/FakeHost.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

const QString noPaneText =
    QStringLiteral("没有可查找的文档窗口。请先在要查找的文档窗口中单击一下。");
const QString doneText = QStringLiteral("巳完成指定的搜索！");
const QString notFoundText = QStringLiteral("巳完成指定的搜索！但未找到匹配的内容。");

// A main window with the entry viewer's pane loaded and named by activeText.
struct Bench {
    explicit Bench(const QString& text = QString()) {
        pane.setPlainText(text);
        host.appState.panes.add(DocumentState::EntryViewer, &pane);
        host.appState.panes.setActiveText(DocumentState::EntryViewer);
    }
    Frmsearchwz& open() {
        window = std::make_unique<Frmsearchwz>(host);
        return *window;
    }
    // Types a search text into the box and clicks a button.
    void search(const QString& text, QPushButton* button) {
        window->Combo1->setEditText(text);
        button->click();
    }

    FakeHost host;
    QTextEdit pane;
    std::unique_ptr<Frmsearchwz> window;
};

QStringList items(const QComboBox& combo) {
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

// Picks an entry of the box's list as a user does: opens the list, moves to it, presses Enter.
void pick(QComboBox& combo, int index) {
    combo.showPopup();
    QAbstractItemView* list = combo.view();
    list->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Return);
}

QTextCharFormat formatOf(QTextDocument& document, int position) {
    QTextCursor cursor(&document);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

bool isMarked(const QTextCharFormat& format) {
    return format.fontWeight() == QFont::Bold && format.foreground().color() == QColor(255, 0, 0);
}

bool isPlain(const QTextCharFormat& format) {
    return format.fontWeight() == QFont::Normal && format.foreground().color() == Qt::black;
}

} // namespace

Q_DECLARE_METATYPE(TextFinder::Options)

class FindTextTest : public QObject {
    Q_OBJECT

private slots:
    void finderMatches_data();
    void finderMatches();

    void windowIsAFloatingToolWithItsControls();
    void loadTakesTheSelectedText_data();
    void loadTakesTheSelectedText();
    void droppingOnTheBoxTakesThePaneSelection();

    void findNextWalksTheMatchesAndStartsOver();
    void findNextStartsAfterTheSelection();
    void checkBoxesDecideWhatMatches_data();
    void checkBoxesDecideWhatMatches();

    void findAllMarksEveryMatch_data();
    void findAllMarksEveryMatch();
    void findAllWithoutMatchLeavesTheText();
    void restoreClearsEveryMark();

    void historyKeepsEachTextOnceNewestFirst_data();
    void historyKeepsEachTextOnceNewestFirst();
    void typedTextKeepsItsLetterCase();

    void targetFollowsActiveText();
    void withoutPaneEveryCommandSaysSo_data();
    void withoutPaneEveryCommandSaysSo();
};

void FindTextTest::finderMatches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<TextFinder::Options>("options");
    QTest::addColumn<int>("expected");

    const TextFinder::Options none;
    const TextFinder::Options word = TextFinder::WholeWord;
    const TextFinder::Options cased = TextFinder::MatchCase;
    QTest::newRow("any case") << "xxAByy"
                              << "ab" << 0 << 6 << none << 2;
    QTest::newRow("match case skips other case") << "AB ab"
                                                 << "ab" << 0 << 5 << cased << 3;
    QTest::newRow("match case, other case only") << "AB"
                                                 << "ab" << 0 << 2 << cased << -1;
    QTest::newRow("inside a word") << "abc"
                                   << "ab" << 0 << 3 << none << 0;
    QTest::newRow("whole word skips part of a word") << "abc ab"
                                                     << "ab" << 0 << 6 << word << 4;
    QTest::newRow("whole word, part of a word only") << "xabc"
                                                     << "ab" << 0 << 4 << word << -1;
    QTest::newRow("digit continues a word") << "1ab"
                                            << "ab" << 0 << 3 << word << -1;
    QTest::newRow("underscore continues a word") << "ab_"
                                                 << "ab" << 0 << 3 << word << -1;
    QTest::newRow("accented letter continues a word") << "éab"
                                                      << "ab" << 0 << 3 << word << -1;
    QTest::newRow("letter beyond the basic plane") << "𝐀ab"
                                                   << "ab" << 0 << 4 << word << -1;
    QTest::newRow("punctuation ends a word") << "[ab]"
                                             << "ab" << 0 << 4 << word << 1;
    QTest::newRow("Chinese term in running text") << "麻黄发汗"
                                                  << "麻黄" << 0 << 4 << word << 0;
    QTest::newRow("Chinese term after Chinese") << "生麻黄"
                                                << "麻黄" << 0 << 3 << word << 1;
    QTest::newRow("Latin between Chinese") << "中ab文"
                                           << "ab" << 0 << 4 << word << 1;
    QTest::newRow("Chinese beyond the basic plane") << "𠀀ab"
                                                    << "ab" << 0 << 4 << word << 2;
    QTest::newRow("from skips earlier matches") << "ab ab"
                                                << "ab" << 1 << 5 << none << 3;
    QTest::newRow("match must end by to") << "ab ab"
                                          << "ab" << 1 << 4 << none << -1;
    QTest::newRow("to beyond the text") << "ab"
                                        << "ab" << 0 << 99 << none << 0;
    QTest::newRow("paragraph break is one position") << "x\nab"
                                                     << "ab" << 1 << 4 << word << 2;
    QTest::newRow("empty text matches nowhere") << "ab"
                                                << "" << 0 << 2 << none << -1;
}

void FindTextTest::finderMatches() {
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(TextFinder::Options, options);
    QFETCH(int, expected);
    QTextDocument document;
    document.setPlainText(text);

    const TextFinder finder(document);
    QCOMPARE(finder.length(), text.size());
    QCOMPARE(finder.find(what, from, to, options), expected);
}

void FindTextTest::windowIsAFloatingToolWithItsControls() {
    Bench bench(QStringLiteral("麻黄"));
    Frmsearchwz& window = bench.open();

    QCOMPARE(window.windowTitle(), QStringLiteral("查找文字"));
    QVERIFY(window.isWindow());
    QVERIFY(window.windowFlags().testFlag(Qt::Tool));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(window.Label1->text(), QStringLiteral("查找内容："));
    QVERIFY(window.Combo1->isEditable());
    QCOMPARE(window.Check1->text(), QStringLiteral("全字匹配"));
    QCOMPARE(window.Check2->text(), QStringLiteral("区分大小写"));
    QCOMPARE(window.Command1->text(), QStringLiteral("查找下一个"));
    QCOMPARE(window.Command2->text(), QStringLiteral("查找全部"));
    QCOMPARE(window.Command3->text(), QStringLiteral("文本复原"));
}

void FindTextTest::loadTakesTheSelectedText_data() {
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");
    QTest::newRow("selection") << 3 << 5 << "发汗";
    QTest::newRow("backward selection") << 2 << 0 << "麻黄";
    QTest::newRow("caret only") << 1 << 1 << "";
}

void FindTextTest::loadTakesTheSelectedText() {
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, expected);
    Bench bench(QStringLiteral("麻黄 发汗散寒"));
    QTextCursor cursor(bench.pane.document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    bench.pane.setTextCursor(cursor);

    Frmsearchwz& window = bench.open();
    QCOMPARE(window.Combo1->currentText(), expected);
    QCOMPARE(window.Combo1->count(), 0);
    QVERIFY(bench.host.prompts.messages.isEmpty());
}

void FindTextTest::droppingOnTheBoxTakesThePaneSelection() {
    Bench bench(QStringLiteral("麻黄 发汗散寒"));
    Frmsearchwz& window = bench.open();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTextCursor cursor(bench.pane.document());
    cursor.setPosition(3);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    bench.pane.setTextCursor(cursor);

    QMimeData dragged;
    dragged.setText(QStringLiteral("别处的文字"));
    const QPointF at = window.Combo1->lineEdit()->mapTo(&window, QPointF(5, 5));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &drop);

    QVERIFY(drop.isAccepted());
    QCOMPARE(window.Combo1->currentText(), QStringLiteral("发汗散寒"));
}

void FindTextTest::findNextWalksTheMatchesAndStartsOver() {
    Bench bench(QStringLiteral("ab x ab x ab"));
    Frmsearchwz& window = bench.open();
    window.Combo1->setEditText(QStringLiteral("ab"));

    for (int expected : {0, 5, 10}) {
        window.Command1->click();
        QCOMPARE(bench.pane.textCursor().selectionStart(), expected);
        QCOMPARE(bench.pane.textCursor().selectedText(), QStringLiteral("ab"));
        QCOMPARE(window.Command1->text(), QStringLiteral("查找下一个"));
    }
    QVERIFY(bench.host.prompts.messages.isEmpty());

    window.Command1->click();
    QCOMPARE(bench.host.prompts.messages.size(), 1);
    const MessageBoxSpec done = bench.host.prompts.messages.first();
    QCOMPARE(done.title, QStringLiteral("查找"));
    QCOMPARE(done.text, doneText);
    QCOMPARE(done.icon, MessageBoxSpec::Exclamation);
    QCOMPARE(done.buttons, MessageBoxSpec::Ok);
    QCOMPARE(window.Command1->text(), QStringLiteral("从头开始查找"));
    QVERIFY(!bench.pane.textCursor().hasSelection());
    QCOMPARE(bench.pane.textCursor().position(), 0);

    window.Command1->click();
    QCOMPARE(bench.pane.textCursor().selectionStart(), 0);
    QCOMPARE(bench.pane.textCursor().selectionEnd(), 2);
    QCOMPARE(window.Command1->text(), QStringLiteral("查找下一个"));
    QCOMPARE(bench.host.prompts.messages.size(), 1);
}

void FindTextTest::findNextStartsAfterTheSelection() {
    Bench bench(QStringLiteral("ab x ab x ab"));
    Frmsearchwz& window = bench.open();
    QTextCursor cursor(bench.pane.document());
    cursor.setPosition(7);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    bench.pane.setTextCursor(cursor);

    bench.search(QStringLiteral("ab"), window.Command1);
    QCOMPARE(bench.pane.textCursor().selectionStart(), 10);
}

void FindTextTest::checkBoxesDecideWhatMatches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("expected");
    QTest::newRow("neither") << "xABc ab" << false << false << 1;
    QTest::newRow("match case") << "xABc ab" << false << true << 5;
    QTest::newRow("match case, other case only") << "AB" << false << true << -1;
    QTest::newRow("whole word") << "abc AB" << true << false << 4;
    QTest::newRow("whole word, inside a word only") << "abc" << true << false << -1;
    QTest::newRow("both") << "abc AB ab" << true << true << 7;
}

void FindTextTest::checkBoxesDecideWhatMatches() {
    QFETCH(QString, text);
    QFETCH(bool, wholeWord);
    QFETCH(bool, matchCase);
    QFETCH(int, expected);
    Bench bench(text);
    Frmsearchwz& window = bench.open();
    window.Check1->setChecked(wholeWord);
    window.Check2->setChecked(matchCase);

    bench.search(QStringLiteral("ab"), window.Command1);
    if (expected == -1) {
        QCOMPARE(bench.host.prompts.texts(), QStringList{doneText});
        QVERIFY(!bench.pane.textCursor().hasSelection());
    } else {
        QVERIFY(bench.host.prompts.messages.isEmpty());
        QCOMPARE(bench.pane.textCursor().selectionStart(), expected);
        QCOMPARE(bench.pane.textCursor().selectionEnd(), expected + 2);
    }
}

void FindTextTest::findAllMarksEveryMatch_data() {
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QList<int>>("matches");
    // "ab abc AB xab\n甘草ab"
    QTest::newRow("neither") << false << false << QList<int>{0, 3, 7, 11, 16};
    QTest::newRow("whole word") << true << false << QList<int>{0, 7, 16};
    QTest::newRow("match case") << false << true << QList<int>{0, 3, 11, 16};
    QTest::newRow("both") << true << true << QList<int>{0, 16};
}

void FindTextTest::findAllMarksEveryMatch() {
    QFETCH(bool, wholeWord);
    QFETCH(bool, matchCase);
    QFETCH(QList<int>, matches);
    Bench bench(QStringLiteral("ab abc AB xab\n甘草ab"));
    Frmsearchwz& window = bench.open();
    window.Check1->setChecked(wholeWord);
    window.Check2->setChecked(matchCase);

    bench.search(QStringLiteral("ab"), window.Command2);

    QCOMPARE(bench.host.prompts.messages.size(), 1);
    const MessageBoxSpec counted = bench.host.prompts.messages.first();
    QCOMPARE(counted.title, QStringLiteral("查找"));
    QCOMPARE(counted.text,
             QStringLiteral("巳完成指定的搜索！共有%1处与查找条件相匹配。").arg(matches.size()));
    QCOMPARE(counted.icon, MessageBoxSpec::Exclamation);
    QTextDocument& document = *bench.pane.document();
    for (int i = 0; i < document.characterCount() - 1; ++i) {
        if (document.characterAt(i) == QChar::ParagraphSeparator)
            continue;
        const bool inMatch = std::any_of(matches.begin(), matches.end(),
                                         [i](int start) { return i >= start && i < start + 2; });
        QVERIFY2(isMarked(formatOf(document, i)) == inMatch, qPrintable(QString::number(i)));
    }
    QCOMPARE(bench.pane.textCursor().position(), matches.last() + 2);
    QCOMPARE(bench.pane.toPlainText(), QStringLiteral("ab abc AB xab\n甘草ab"));
}

void FindTextTest::findAllWithoutMatchLeavesTheText() {
    Bench bench(QStringLiteral("abc"));
    Frmsearchwz& window = bench.open();
    window.Check1->setChecked(true);

    bench.search(QStringLiteral("ab"), window.Command2);

    QCOMPARE(bench.host.prompts.messages.size(), 1);
    QCOMPARE(bench.host.prompts.messages.first().title, QStringLiteral("查找"));
    QCOMPARE(bench.host.prompts.messages.first().text, notFoundText);
    QCOMPARE(bench.host.prompts.messages.first().icon, MessageBoxSpec::Exclamation);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!isMarked(formatOf(*bench.pane.document(), i)));
}

void FindTextTest::restoreClearsEveryMark() {
    Bench bench;
    bench.pane.setHtml(QStringLiteral("<p><b>麻黄</b> ab <span style=\"color:#0000ff\">桂枝</span>"
                                      " <b><span style=\"color:#00ff00\">ab</span></b></p>"));
    bench.pane.show();
    QVERIFY(QTest::qWaitForWindowActive(&bench.pane));
    Frmsearchwz& window = bench.open();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bench.search(QStringLiteral("ab"), window.Command2);
    QCOMPARE(bench.host.prompts.texts(),
             QStringList{QStringLiteral("巳完成指定的搜索！共有2处与查找条件相匹配。")});
    QTextCursor caret(bench.pane.document());
    caret.setPosition(4);
    bench.pane.setTextCursor(caret);
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    window.Command3->click();

    QTextDocument& document = *bench.pane.document();
    QCOMPARE(document.toPlainText(), QStringLiteral("麻黄 ab 桂枝 ab"));
    for (int i = 0; i < document.characterCount() - 1; ++i)
        QVERIFY2(isPlain(formatOf(document, i)), qPrintable(QString::number(i)));
    QVERIFY(!bench.pane.textCursor().hasSelection());
    QCOMPARE(bench.pane.textCursor().position(), 4);
    QTRY_VERIFY(bench.pane.hasFocus());
}

void FindTextTest::historyKeepsEachTextOnceNewestFirst_data() {
    // Steps: "ab" searches for ab, "#2" picks the third entry of the list and searches,
    // "#2 cd" picks it, then types cd and searches.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("shown");
    QTest::newRow("newest first") << QStringList{"ab", "cd", "ef"} << QStringList{"ef", "cd", "ab"}
                                  << "ef";
    QTest::newRow("same text twice")
        << QStringList{"ab", "cd", "cd", "ab"} << QStringList{"cd", "ab"} << "ab";
    QTest::newRow("letter case makes another text")
        << QStringList{"ab", "AB"} << QStringList{"AB", "ab"} << "AB";
    QTest::newRow("picked entry moves to the top")
        << QStringList{"ab", "cd", "ef", "#2"} << QStringList{"ab", "ef", "cd"} << "ab";
    QTest::newRow("picking the top entry")
        << QStringList{"ab", "cd", "#0"} << QStringList{"cd", "ab"} << "cd";
    QTest::newRow("typing after picking")
        << QStringList{"ab", "cd", "ef", "#2 gh"} << QStringList{"gh", "ef", "cd", "ab"} << "gh";
    QTest::newRow("empty text is not kept") << QStringList{"ab", ""} << QStringList{"ab"} << "";
}

void FindTextTest::historyKeepsEachTextOnceNewestFirst() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, history);
    QFETCH(QString, shown);
    Bench bench(QStringLiteral("ab cd ef gh AB"));
    Frmsearchwz& window = bench.open();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (const QString& step : steps) {
        if (step.startsWith('#')) {
            pick(*window.Combo1, step.mid(1, 1).toInt());
            if (step.size() > 2)
                window.Combo1->setEditText(step.mid(3));
            window.Command1->click();
        } else {
            bench.search(step, window.Command1);
        }
    }
    QCOMPARE(items(*window.Combo1), history);
    QCOMPARE(window.Combo1->currentText(), shown);
}

void FindTextTest::typedTextKeepsItsLetterCase() {
    Bench bench(QStringLiteral("ab AB"));
    Frmsearchwz& window = bench.open();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.Check2->setChecked(true);
    bench.search(QStringLiteral("ab"), window.Command1);
    window.Combo1->clearEditText();

    window.Combo1->setFocus();
    QTest::keyClicks(window.Combo1->lineEdit(), QStringLiteral("AB"));
    QTest::keyClick(window.Combo1->lineEdit(), Qt::Key_Return);
    window.Command1->click();

    QCOMPARE(bench.pane.textCursor().selectionStart(), 3);
    QCOMPARE(items(*window.Combo1), (QStringList{"AB", "ab"}));
}

void FindTextTest::targetFollowsActiveText() {
    Bench bench(QStringLiteral("ab one"));
    auto report = std::make_unique<QTextEdit>();
    report->setPlainText(QStringLiteral("two ab"));
    bench.host.appState.panes.add(DocumentState::Report, report.get());
    Frmsearchwz& window = bench.open();
    window.Combo1->setEditText(QStringLiteral("ab"));

    window.Command1->click();
    QCOMPARE(bench.pane.textCursor().selectionStart(), 0);

    bench.host.appState.panes.setActiveText(DocumentState::Report);
    window.Command1->click();
    QCOMPARE(report->textCursor().selectionStart(), 4);
    QCOMPARE(bench.pane.textCursor().selectionStart(), 0);

    // A code naming no loaded pane keeps the pane of the last search.
    bench.host.appState.panes.setActiveText(DocumentState::NoPane);
    window.Command2->click();
    QVERIFY(isMarked(formatOf(*report->document(), 4)));
    QVERIFY(!isMarked(formatOf(*bench.pane.document(), 0)));

    // The report window closes: its pane is gone and there is nothing left to search.
    bench.host.appState.panes.remove(report.get());
    report.reset();
    bench.host.prompts.messages.clear();
    window.Command1->click();
    QCOMPARE(bench.host.prompts.texts(), QStringList{noPaneText});
}

void FindTextTest::withoutPaneEveryCommandSaysSo_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("查找下一个") << "Command1";
    QTest::newRow("查找全部") << "Command2";
    QTest::newRow("文本复原") << "Command3";
}

void FindTextTest::withoutPaneEveryCommandSaysSo() {
    QFETCH(QString, command);
    FakeHost host;
    QTextEdit grid;
    host.appState.panes.add(DocumentState::GridText, &grid);
    Frmsearchwz window(host);

    QCOMPARE(host.prompts.messages.size(), 1);
    host.prompts.messages.clear();
    window.Combo1->setEditText(QStringLiteral("ab"));
    window.findChild<QPushButton*>(command)->click();

    QCOMPARE(host.prompts.messages.size(), 1);
    const MessageBoxSpec box = host.prompts.messages.first();
    QCOMPARE(box.title, QStringLiteral("Herbarix"));
    QCOMPARE(box.text, noPaneText);
    QCOMPARE(box.icon, MessageBoxSpec::NoIcon);
    QCOMPARE(box.buttons, MessageBoxSpec::Ok);
}

QTEST_MAIN(FindTextTest)
#include "tst_findtext.moc"
