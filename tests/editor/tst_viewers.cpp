// The entry viewer, the result-grid window and the query report window, with the row rendering
// and list filling they share, on a real keyed reference database.

#include "data/Database.h"
#include "data/Recordset.h"
#include "data/ReferenceSchema.h"
#include "editor/DocumentPane.h"
#include "editor/Frmfindgrid.h"
#include "editor/Frmfindtj.h"
#include "editor/Frmview.h"
#include "editor/RecordsetModel.h"
#include "editor/RowRendering.h"
#include "platform/Twips.h"
#include "support/FakeHost.h"
#include "support/ReferenceFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTextBlock>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// A program directory and a main window whose data control is connected to its database.
struct Bench {
    explicit Bench(const QList<FixtureDrug>& drugs = ReferenceFixture::defaultDrugs())
        : fixture(drugs), host(fixture.directory()) {
        host.adodc1.SetConnectionString(fixture.connectionString());
    }
    void query(const QString& sql) {
        host.adodc1.SetCommandType(DataControl::SqlText);
        host.adodc1.SetRecordSource(sql);
        host.adodc1.Refresh();
    }
    void exec(const QString& sql) { fixture.open()->exec(sql); }

    ReferenceFixture fixture;
    FakeHost host;
};

std::unique_ptr<QWidget> openWindow(const QString& kind, MainHost& host) {
    if (kind == QLatin1String("entry"))
        return std::make_unique<Frmview>(host);
    if (kind == QLatin1String("report"))
        return std::make_unique<Frmfindtj>(host);
    auto grid = std::make_unique<Frmfindgrid>(host);
    grid->showText();
    return grid;
}

DocumentPane* paneOf(QWidget* window) {
    return window->findChild<DocumentPane*>(QStringLiteral("RichTextBox1"));
}

QStringList items(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

QStringList items(const QComboBox& combo) {
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

int pixels(double twips) {
    return twipsToPixels(twips);
}

} // namespace

class ViewersTest : public QObject {
    Q_OBJECT

private slots:
    void showfieldsWritesEveryColumnButThePicture();
    void showfieldsWithoutCurrentRowKeepsThePane_data();
    void showfieldsWithoutCurrentRowKeepsThePane();
    void listaddfieldListsValuesFromLastToFirst_data();
    void listaddfieldListsValuesFromLastToFirst();
    void listaddfieldOfLongTextGivesNothing();
    void listaddfieldReadsATableOnlyOnce();

    void loadAndUnloadResetTheDocument_data();
    void loadAndUnloadResetTheDocument();
    void textChangeKeepsTheUndoText_data();
    void textChangeKeepsTheUndoText();
    void panesNameTheActiveText_data();
    void panesNameTheActiveText();
    void rightReleasePopsUpTheEditMenu_data();
    void rightReleasePopsUpTheEditMenu();
    void reportOffersFindDrugOnlyForSelectedText();
    void reportStartsWithADatedHeading();
    void activationNamesTheWorkingSet_data();
    void activationNamesTheWorkingSet();
    void entryViewerHints();
    void queryWindowsHideTheClearMenu_data();
    void queryWindowsHideTheClearMenu();

    void choosingAGridRowShowsItInThePane();
    void doubleClicksSwitchBetweenGridAndText();
    void gridRowsArriveInChunks();
    void gridFollowsItsDataControl();
    void reportEdgeDrag_data();
    void reportEdgeDrag();
    void reportEdgeShowsTheResizePointer();
};

void ViewersTest::showfieldsWritesEveryColumnButThePicture() {
    Bench bench;
    bench.exec(QStringLiteral("UPDATE \"中药学各论\" SET \"图片\" = 'mh.jpg', \"备注\" = '常用'"));
    bench.query(QStringLiteral("SELECT * FROM 中药学各论 WHERE 名称 ='麻黄'"));
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("上一味药"));
    showfields(&pane, bench.host.adodc1);

    const QHash<QString, QString> values = {
        {"编号", "1"},    {"名称", "麻黄"}, {"功效分类", "解表药"},
        {"笔画", "11"},   {"拼音", "MH"},   {"功效", "发汗散寒，宣肺平喘"},
        {"备注", "常用"},
    };
    QString expected;
    for (const QString& column : referenceschema::drugColumns())
        if (column != QStringLiteral("图片"))
            expected += '[' + column + ']' + values.value(column) + "\n\n";
    QCOMPARE(pane.toPlainText(), expected);
    QVERIFY(pane.toPlainText().startsWith("[编号]1\n\n[名称]麻黄\n\n[英文名]\n\n[拉丁名]\n\n"));
    QVERIFY(!pane.toPlainText().contains("图片"));
    QCOMPARE(pane.document()->blockCount(), 2 * 29 + 1);
    QCOMPARE(pane.textCursor().position(), 0);
}

void ViewersTest::showfieldsWithoutCurrentRowKeepsThePane_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("walkPastEnd");
    QTest::newRow("empty result") << "SELECT * FROM 中药学各论 WHERE 名称 ='无此药'" << false;
    QTest::newRow("past the last row") << "SELECT * FROM 中药学各论" << true;
}

void ViewersTest::showfieldsWithoutCurrentRowKeepsThePane() {
    QFETCH(QString, sql);
    QFETCH(bool, walkPastEnd);
    Bench bench;
    bench.query(sql);
    if (walkPastEnd) {
        bench.host.adodc1.Recordset()->MoveLast();
        bench.host.adodc1.Recordset()->MoveNext();
    }
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("上一味药"));
    QTextCursor caret = pane.textCursor();
    caret.setPosition(2);
    pane.setTextCursor(caret);

    showfields(&pane, bench.host.adodc1);
    QCOMPARE(pane.toPlainText(), QStringLiteral("上一味药"));
    QCOMPARE(pane.textCursor().position(), 2);
}

void ViewersTest::listaddfieldListsValuesFromLastToFirst_data() {
    QTest::addColumn<bool>("combo");
    QTest::newRow("list box") << false;
    QTest::newRow("combo box") << true;
}

void ViewersTest::listaddfieldListsValuesFromLastToFirst() {
    QFETCH(bool, combo);
    Bench bench({{"麻黄", "MH", "11", "解表药"},
                 {"桂枝", "GZ", "10", "解表药"},
                 {"无类", "WL", "4", QString()},
                 {"大黄", "DH", "3", "泻下药"},
                 {"空类", "KL", "8", QStringLiteral("")},
                 {"人参", "RS", "2", "补虚药"}});
    bench.query(QStringLiteral("SELECT 名称 FROM 中药学各论"));
    QListWidget list;
    QComboBox box;
    list.addItem(QStringLiteral("旧值"));
    box.addItem(QStringLiteral("旧值"));

    if (combo)
        listaddfield(bench.host, bench.host.adodc1, &box, "中药学各论", "功效分类");
    else
        listaddfield(bench.host, bench.host.adodc1, &list, "中药学各论", "功效分类");

    const QStringList expected = {"补虚药", "泻下药", "解表药", "解表药"};
    QCOMPARE(combo ? items(box) : items(list), expected);
    QCOMPARE(bench.host.adodc1.CommandType(), int(DataControl::TableName));
    QCOMPARE(bench.host.adodc1.RecordSource(), QStringLiteral("中药学各论"));
    QCOMPARE(bench.host.progressShown, 1);
    QVERIFY(!bench.host.progressVisible);
    QCOMPARE(bench.host.progressValues.first(), 0);
    QCOMPARE(bench.host.progressValues.last(), 100);
    QVERIFY(std::is_sorted(bench.host.progressValues.begin(), bench.host.progressValues.end()));
    QCOMPARE(bench.host.statusText(MainHost::StatePanel), QString());
}

void ViewersTest::listaddfieldOfLongTextGivesNothing() {
    Bench bench;
    bench.exec(QStringLiteral("UPDATE \"中药学各论\" SET \"备注\" = '常用'"));
    QListWidget list;
    list.addItem(QStringLiteral("旧值"));
    listaddfield(bench.host, bench.host.adodc1, &list, "中药学各论", "备注");

    QCOMPARE(list.count(), 0);
    QCOMPARE(bench.host.progressShown, 1);
    QVERIFY(!bench.host.progressVisible);
    QCOMPARE(bench.host.statusText(MainHost::StatePanel), QString());
}

void ViewersTest::listaddfieldReadsATableOnlyOnce() {
    Bench bench;
    QListWidget list;
    listaddfield(bench.host, bench.host.adodc1, &list, "功效分类", "功效分类");
    QCOMPARE(list.count(), 0);
    bench.exec(QStringLiteral("INSERT INTO \"功效分类\" VALUES (1, '解表药')"));

    listaddfield(bench.host, bench.host.adodc1, &list, "功效分类", "功效分类");
    QCOMPARE(list.count(), 0);
    QCOMPARE(bench.host.progressShown, 2);

    bench.host.adodc1.Refresh();
    listaddfield(bench.host, bench.host.adodc1, &list, "功效分类", "功效分类");
    QCOMPARE(items(list), QStringList{"解表药"});
}

void ViewersTest::loadAndUnloadResetTheDocument_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("resets");
    QTest::newRow("entry viewer") << "entry" << true;
    QTest::newRow("report") << "report" << true;
    QTest::newRow("result grid") << "grid" << false;
}

void ViewersTest::loadAndUnloadResetTheDocument() {
    QFETCH(QString, kind);
    QFETCH(bool, resets);
    FakeHost host;
    DocumentState& doc = host.appState.document;
    doc = {"/tmp/报告.txt", true, true, "前", "后", richtext::TextEncoding::Gb18030};
    host.undoEnabled = true;

    auto window = openWindow(kind, host);
    QCOMPARE(doc.documentFile.isEmpty(), resets);
    QCOMPARE(doc.documentEncoding == richtext::TextEncoding::Utf8, resets);
    QCOMPARE(doc.documentNamed, !resets);
    QCOMPARE(doc.documentChanged, !resets);
    QCOMPARE(doc.undoText.isEmpty(), resets);
    QCOMPARE(doc.lastText.isEmpty(), resets);
    QCOMPARE(host.undoEnabled, !resets);

    doc.undoText = doc.lastText = QStringLiteral("卸载前");
    window.reset();
    QCOMPARE(doc.undoText.isEmpty(), resets);
    QCOMPARE(doc.lastText.isEmpty(), resets);
}

void ViewersTest::textChangeKeepsTheUndoText_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("keeps");
    QTest::newRow("entry viewer") << "entry" << true;
    QTest::newRow("report") << "report" << true;
    QTest::newRow("result grid text") << "grid" << false;
}

void ViewersTest::textChangeKeepsTheUndoText() {
    QFETCH(QString, kind);
    QFETCH(bool, keeps);
    FakeHost host;
    const auto window = openWindow(kind, host);
    DocumentPane* pane = paneOf(window.get());
    DocumentState& doc = host.appState.document;
    const QString before = pane->toPlainText();

    pane->moveCursor(QTextCursor::End);
    QTest::keyClicks(pane, "ab");
    if (keeps) {
        QCOMPARE(doc.undoText, before + "a");
        QCOMPARE(doc.lastText, before + "ab");
    } else {
        QCOMPARE(pane->toPlainText(), before + "ab");
        QCOMPARE(doc.undoText, QString());
        QCOMPARE(doc.lastText, QString());
    }
    QCOMPARE(doc.documentChanged, keeps);
    QCOMPARE(host.undoEnabled, keeps);

    // Marking text (as finding all does) changes no text: the undo text stays.
    const QString undo = doc.undoText;
    doc.documentChanged = false;
    QTextCursor all(pane->document());
    all.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    all.mergeCharFormat(bold);
    QCOMPARE(doc.undoText, undo);
    QVERIFY(!doc.documentChanged);
}

void ViewersTest::panesNameTheActiveText_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("byFocus");
    QTest::addColumn<int>("active");
    QTest::newRow("entry viewer focus") << "entry" << true << 1;
    QTest::newRow("entry viewer press") << "entry" << false << 1;
    QTest::newRow("report focus") << "report" << true << 3;
    QTest::newRow("report press") << "report" << false << 3;
    QTest::newRow("result grid text focus") << "grid" << true << 4;
    QTest::newRow("result grid text press") << "grid" << false << 4;
}

void ViewersTest::panesNameTheActiveText() {
    QFETCH(QString, kind);
    QFETCH(bool, byFocus);
    QFETCH(int, active);
    FakeHost host;
    const auto window = openWindow(kind, host);
    auto* elsewhere = new QLineEdit(window.get());
    window->resize(500, 400);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    elsewhere->setFocus();
    QVERIFY(elsewhere->hasFocus());
    host.appState.panes.setActiveText(DocumentState::NoPane);

    DocumentPane* pane = paneOf(window.get());
    if (byFocus)
        pane->setFocus(Qt::TabFocusReason);
    else
        QTest::mousePress(pane->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(int(host.appState.panes.activeText()), active);
}

void ViewersTest::rightReleasePopsUpTheEditMenu_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("layout");
    QTest::newRow("entry viewer") << "entry" << int(MainHost::EntryViewerMenu);
    QTest::newRow("report") << "report" << int(MainHost::ReportMenu);
    QTest::newRow("result grid text") << "grid" << int(MainHost::ResultGridMenu);
}

void ViewersTest::rightReleasePopsUpTheEditMenu() {
    QFETCH(QString, kind);
    QFETCH(int, layout);
    FakeHost host;
    const auto window = openWindow(kind, host);
    window->resize(500, 400);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QWidget* viewport = paneOf(window.get())->viewport();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!host.poppedUp.has_value());
    // Through the window, as the platform delivers it, so the press also asks for a context menu.
    const QPoint at = viewport->mapTo(window.get(), QPoint(5, 5));
    QTest::mousePress(window->windowHandle(), Qt::RightButton, {}, at);
    QVERIFY(!host.poppedUp.has_value());
    QTest::mouseRelease(window->windowHandle(), Qt::RightButton, {}, at);
    QVERIFY(host.poppedUp.has_value());
    QCOMPARE(int(*host.poppedUp), layout);
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.begin(), windows.end(), [](const QWidget* w) {
        return qobject_cast<const QMenu*>(w) != nullptr && w->isVisible();
    }));
}

void ViewersTest::reportOffersFindDrugOnlyForSelectedText() {
    FakeHost host;
    Frmfindtj report(host);
    report.resize(500, 300);
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    DocumentPane* pane = report.RichTextBox1;

    pane->setPlainText(QStringLiteral("人参 黄芪"));
    QVERIFY(!host.findDrugVisible);
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    QVERIFY(host.findDrugVisible);
    QTest::mouseClick(pane->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(host.findDrugVisible);
    QCOMPARE(*host.poppedUp, MainHost::ReportMenu);

    cursor.clearSelection();
    pane->setTextCursor(cursor);
    QVERIFY(!host.findDrugVisible);
    host.findDrugVisible = true;
    QTest::mouseClick(pane->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    QVERIFY(!host.findDrugVisible);
}

void ViewersTest::reportStartsWithADatedHeading() {
    FakeHost host;
    Frmfindtj report(host);
    QCOMPARE(report.windowTitle(), QStringLiteral("查询结果"));
    DocumentPane* pane = report.RichTextBox1;
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    QCOMPARE(pane->toPlainText(), "查询结果（" + date + "）\n");

    const QTextBlock heading = pane->document()->firstBlock();
    QCOMPARE(heading.blockFormat().alignment(), Qt::AlignHCenter);
    QTextCursor inHeading(heading);
    inHeading.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(inHeading.charFormat().fontPointSize(), 20.0);
    QCOMPARE(inHeading.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(pane->textCursor().position(), pane->document()->characterCount() - 1);

    pane->insertPlainText(QStringLiteral("报告"));
    // What follows the heading is plain 10-point text on the left.
    QTextCursor inReport(pane->document()->lastBlock());
    inReport.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(inReport.charFormat().fontPointSize(), 10.0);
    QCOMPARE(inReport.charFormat().fontWeight(), int(QFont::Normal));
    QCOMPARE(inReport.blockFormat().alignment(), Qt::AlignLeft);
    QCOMPARE(pane->document()->blockCount(), 2);

    QVERIFY(host.editSearchEnabled);
}

void ViewersTest::activationNamesTheWorkingSet_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("panel");
    QTest::newRow("entry viewer") << "entry"
                                  << "数据浏览"
                                  << "数据浏览";
    QTest::newRow("result grid") << "grid"
                                 << "数据浏览"
                                 << "数据查询";
    QTest::newRow("report") << "report"
                            << "查询结果"
                            << "数据查询";
}

void ViewersTest::activationNamesTheWorkingSet() {
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, panel);
    FakeHost host;
    QMdiArea area;
    area.resize(800, 600);
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    QMdiSubWindow* window = area.addSubWindow(openWindow(kind, host).release());
    area.show();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    QCOMPARE(window->windowTitle(), title);

    area.setActiveSubWindow(other);
    host.setStatusText(MainHost::TitlePanel, QString());
    area.setActiveSubWindow(window);
    QCOMPARE(host.statusText(MainHost::TitlePanel), panel);
}

void ViewersTest::entryViewerHints() {
    FakeHost host;
    Frmview viewer(host);
    viewer.resize(500, 400);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    QTest::mouseMove(viewer.RichTextBox1->viewport(), QPoint(20, 20));
    QCOMPARE(host.statusText(MainHost::HintPanel), QStringLiteral("显示完整的资料"));
    QTest::mouseMove(&viewer, QPoint(200, 0));
    QCOMPARE(host.statusText(MainHost::HintPanel), QString());
}

void ViewersTest::queryWindowsHideTheClearMenu_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("where");
    QTest::newRow("grid window background") << "grid"
                                            << "background";
    QTest::newRow("grid") << "grid"
                          << "grid";
    QTest::newRow("grid window text") << "grid"
                                      << "pane";
    QTest::newRow("report background") << "report"
                                       << "background";
    QTest::newRow("report text") << "report"
                                 << "pane";
}

void ViewersTest::queryWindowsHideTheClearMenu() {
    QFETCH(QString, kind);
    QFETCH(QString, where);
    FakeHost host;
    const auto window = openWindow(kind, host);
    auto* grid = qobject_cast<Frmfindgrid*>(window.get());
    if (grid != nullptr && where != QLatin1String("pane"))
        grid->showGrid();
    window->resize(500, 400);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QSignalSpy hide(window.get(), SIGNAL(clearMenuHideRequested()));

    if (where == QLatin1String("background"))
        QTest::mouseMove(window.get(), QPoint(1, 1));
    else if (where == QLatin1String("grid"))
        QTest::mouseMove(grid->DataGrid1->viewport(), QPoint(20, 20));
    else
        QTest::mouseMove(paneOf(window.get())->viewport(), QPoint(20, 20));
    QCOMPARE(hide.count(), 1);
}

void ViewersTest::choosingAGridRowShowsItInThePane() {
    Bench bench;
    bench.query(QStringLiteral("SELECT 名称, 拼音 FROM 中药学各论 ORDER BY 编号"));
    Frmfindgrid window(bench.host);
    window.bind(bench.host.adodc1);
    QAbstractItemModel* model = window.DataGrid1->model();
    QCOMPARE(model->rowCount(), 6);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("名称"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("拼音"));
    QCOMPARE(model->index(3, 0).data().toString(), QStringLiteral("当归"));
    QCOMPARE(bench.host.adodc1.Recordset()->AbsolutePosition(), 1L);

    window.DataGrid1->setCurrentIndex(model->index(2, 1));
    QCOMPARE(bench.host.adodc1.Recordset()->AbsolutePosition(), 3L);
    QCOMPARE(window.RichTextBox1->toPlainText(), QStringLiteral("[名称]大黄\n\n[拼音]DH\n\n"));
    QVERIFY(!window.DataGrid1->isHidden());
    QVERIFY(window.RichTextBox1->isHidden());
    QCoreApplication::processEvents();
    QCOMPARE(window.DataGrid1->currentIndex().row(), 2);
}

void ViewersTest::doubleClicksSwitchBetweenGridAndText() {
    Bench bench;
    bench.query(QStringLiteral("SELECT 名称, 功效 FROM 中药学各论 ORDER BY 编号"));
    Frmfindgrid window(bench.host);
    window.bind(bench.host.adodc1);
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.DataGrid1->isHidden());
    QVERIFY(window.RichTextBox1->isHidden());
    QCOMPARE(window.DataGrid1->toolTip(), QStringLiteral("双击可浏览完整的数据。"));
    QCOMPARE(window.RichTextBox1->toolTip(), QStringLiteral("双击可浏览多个数据。"));

    const QRect row = window.DataGrid1->visualRect(window.DataGrid1->model()->index(4, 0));
    QTest::mouseDClick(window.DataGrid1->viewport(), Qt::LeftButton, {}, row.center());
    QVERIFY(window.DataGrid1->isHidden());
    QVERIFY(!window.RichTextBox1->isHidden());
    QCOMPARE(window.RichTextBox1->toPlainText(),
             QStringLiteral("[名称]党参\n\n[功效]补脾益肺，养血生津\n\n"));

    QTest::mouseDClick(window.RichTextBox1->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!window.DataGrid1->isHidden());
    QVERIFY(window.RichTextBox1->isHidden());
}

void ViewersTest::gridRowsArriveInChunks() {
    QList<FixtureDrug> drugs;
    for (int i = 1; i <= 600; ++i)
        drugs.append({QStringLiteral("药%1").arg(i), "Y", "1", "解表药"});
    Bench bench(drugs);
    bench.host.adodc1.SetCommandType(DataControl::TableName);
    bench.host.adodc1.SetRecordSource(QStringLiteral("中药学各论"));
    bench.host.adodc1.Refresh();
    RecordsetModel model;
    model.setDataControl(&bench.host.adodc1);

    QCOMPARE(model.columnCount(), 30);
    QCOMPARE(model.rowCount(), RecordsetModel::Chunk);
    QList<int> counts;
    while (model.canFetchMore({})) {
        model.fetchMore({});
        counts << model.rowCount();
    }
    QCOMPARE(counts, (QList<int>{512, 600}));
    QCOMPARE(model.index(599, 1).data().toString(), QStringLiteral("药600"));
    QCOMPARE(model.index(599, 29).data(), QVariant());
    QCOMPARE(bench.host.adodc1.Recordset()->AbsolutePosition(), 1L);
}

void ViewersTest::gridFollowsItsDataControl() {
    Bench bench;
    bench.query(QStringLiteral("SELECT 名称, 拼音 FROM 中药学各论"));
    Frmfindgrid window(bench.host);
    window.bind(bench.host.adodc1);
    QAbstractItemModel* model = window.DataGrid1->model();

    bench.query(QStringLiteral("SELECT 名称 FROM 中药学各论 WHERE 功效分类 = '补虚药'"));
    QTRY_COMPARE(model->columnCount(), 1);
    QCOMPARE(model->rowCount(), 3);

    bench.host.adodc1.ReleaseRecordset();
    QCOMPARE(model->index(0, 0).data(), QVariant());
}

void ViewersTest::reportEdgeDrag_data() {
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("height");
    QTest::newRow("above the highest edge") << 900 << 3730;
    QTest::newRow("below the lowest edge") << 6500 << 3730;
    QTest::newRow("within the range") << 3000 << 3000;
}

void ViewersTest::reportEdgeDrag() {
    QFETCH(int, to);
    QFETCH(int, height);
    FakeHost host;
    QMdiArea area;
    area.resize(900, 700);
    auto* report = new Frmfindtj(host);
    QMdiSubWindow* frame = area.addSubWindow(report);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    frame->resize(500, frame->height() - report->height() + pixels(3730));
    QCOMPARE(report->height(), pixels(3730));
    QSignalSpy heights(report, &Frmfindtj::heightChanged);

    const int edge = report->height() - 1;
    QTest::mousePress(report, Qt::LeftButton, {}, QPoint(200, edge));
    QTest::mouseMove(report, QPoint(200, pixels(to)));
    QTest::mouseRelease(report, Qt::LeftButton, {}, QPoint(200, pixels(to)));

    QCOMPARE(report->height(), pixels(height));
    if (height == 3730) {
        QCOMPARE(heights.count(), 0);
    } else {
        QCOMPARE(heights.count(), 1);
        QCOMPARE(heights.first().first().toInt(), frame->height());
    }
}

void ViewersTest::reportEdgeShowsTheResizePointer() {
    FakeHost host;
    Frmfindtj report(host);
    report.resize(500, pixels(3730));
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));

    QTest::mouseMove(&report, QPoint(200, report.height() - 1));
    QCOMPARE(report.cursor().shape(), Qt::SizeVerCursor);
    QTest::mouseMove(&report, QPoint(1, 100));
    QCOMPARE(report.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(&report, QPoint(200, report.height() - 1));
    QTest::mouseMove(report.RichTextBox1->viewport(), QPoint(20, 20));
    QCOMPARE(report.cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(ViewersTest)
#include "tst_viewers.moc"
