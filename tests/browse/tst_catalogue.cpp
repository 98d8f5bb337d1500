// The catalogue window: the tree's shape and order, rendering an entry, and the smart lookup.

#include "browse/FrmTvw.h"
#include "browse/NameListModel.h"
#include "browse/SmartLookup.h"
#include "editor/DocumentPane.h"
#include "editor/Frmview.h"
#include "support/FakeHost.h"
#include "support/ReferenceFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A catalogue over a fixture, with the entry viewer it renders into.
struct Browse {
    explicit Browse(const QList<FixtureDrug>& drugs = ReferenceFixture::defaultDrugs())
        : files(drugs), host(files.directory()) {
        catalogue = std::make_unique<FrmTvw>(host);
    }
    ReferenceFixture files;
    FakeHost host;
    Frmview viewer{host};
    std::unique_ptr<FrmTvw> catalogue;

    QString entry() const { return viewer.RichTextBox1->toPlainText(); }
    QStringList matches() const {
        QStringList names;
        for (int i = 0; i < catalogue->matches()->rowCount(); ++i)
            names << catalogue->matches()->text(i);
        return names;
    }
};

// The tree as "class: drug drug …" lines under the root.
QStringList shape(QTreeWidget* tree) {
    QStringList lines;
    if (tree->topLevelItemCount() != 1)
        return {QStringLiteral("roots: %1").arg(tree->topLevelItemCount())};
    QTreeWidgetItem* root = tree->topLevelItem(0);
    lines << root->text(0);
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* c = root->child(i);
        QStringList drugs;
        for (int j = 0; j < c->childCount(); ++j)
            drugs << c->child(j)->text(0);
        lines << c->text(0) + ": " + drugs.join(' ');
    }
    return lines;
}

void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->setText(text);
}

} // namespace

class CatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void treeShape_data();
    void treeShape();
    void emptyTableLeavesTheTree();
    void missingDatabaseIsReported();
    void nodesCarryTagsKeysAndPictures();
    void clickingADrugRendersIt();
    void renderWithoutMatchEmptiesTheViewer();
    void lookupStatements_data();
    void lookupStatements();
    void lookupListsAndSelectsTheFirstMatch_data();
    void lookupListsAndSelectsTheFirstMatch();
    void enterAndSpace_data();
    void enterAndSpace();
    void listOpensAndCancels();
    void apostropheNeitherBreaksNorChanges();
    void widthByDragging_data();
    void widthByDragging();
    void hints();
};

void CatalogueTest::treeShape_data() {
    QTest::addColumn<QList<FixtureDrug>>("drugs");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("one class, names ascending")
        << QList<FixtureDrug>{{"麻黄", "MH", "11", "解表药"},
                              {"桂枝", "GZ", "10", "解表药"},
                              {"白芷", "BZ", "5", "解表药"}}
        << QStringList{"中药学", "解表药: 白芷 桂枝 麻黄"} << QStringList{};
    QTest::newRow("several classes in class order")
        << ReferenceFixture::defaultDrugs()
        << QStringList{"中药学", "补虚药: 当归 党参 人参", "解表药: 桂枝 麻黄", "泻下药: 大黄"}
        << QStringList{};
    QTest::newRow("a null class stops after the root")
        << QList<FixtureDrug>{{"麻黄", "MH", "11", "解表药"}, {"无类", "WL", "4", QString()}}
        << QStringList{"中药学"} << QStringList{"无效使用 Null"};
    QTest::newRow("a duplicate name stops at the second")
        << QList<FixtureDrug>{{"麻黄", "MH", "11", "解表药"},
                              {"人参", "RS", "2", "补虚药"},
                              {"麻黄", "MH", "11", "补虚药"},
                              {"白芷", "BZ", "5", "解表药"}}
        << QStringList{"中药学", "补虚药: 麻黄 人参", "解表药: 白芷"}
        << QStringList{"关键字在集合中不唯一。"};
    QTest::newRow("an apostrophe in a class")
        << QList<FixtureDrug>{{"麻黄", "MH", "11", "解'表药"}}
        << QStringList{"中药学", "解'表药: 麻黄"} << QStringList{};
}

void CatalogueTest::treeShape() {
    QFETCH(QList<FixtureDrug>, drugs);
    QFETCH(QStringList, tree);
    QFETCH(QStringList, messages);
    Browse b(drugs);
    QCOMPARE(shape(b.catalogue->tvwDB), tree);
    QCOMPARE(b.host.prompts.texts(), messages);
    for (const MessageBoxSpec& m : b.host.prompts.messages) {
        QVERIFY(m.title.startsWith("错误信息："));
        QCOMPARE(m.icon, MessageBoxSpec::Exclamation);
    }
    QVERIFY(!b.host.progressVisible);
    QCOMPARE(b.host.statusText(MainHost::StatePanel), QString());
    QCOMPARE(b.host.progressShown, 1);
}

void CatalogueTest::emptyTableLeavesTheTree() {
    Browse b(QList<FixtureDrug>{});
    QCOMPARE(b.catalogue->tvwDB->topLevelItemCount(), 0);
    QCOMPARE(b.host.prompts.texts(), QStringList{"数据库中没有记录！"});
    QCOMPARE(b.host.prompts.messages.first().icon, MessageBoxSpec::Information);
    QVERIFY(!b.host.progressVisible);
}

void CatalogueTest::missingDatabaseIsReported() {
    ReferenceFixture files;
    QVERIFY(QFile::remove(files.referencePath()));
    FakeHost host(files.directory());
    FrmTvw catalogue(host);
    QCOMPARE(catalogue.tvwDB->topLevelItemCount(), 0);
    QCOMPARE(host.prompts.messages.size(), 1);
    QCOMPARE(host.prompts.messages.first().title, QString("错误信息：3024"));
    QVERIFY(host.prompts.messages.first().text.contains("ms.msf"));
    QVERIFY(!host.progressVisible);
    QVERIFY(!QFile::exists(files.referencePath()));
}

void CatalogueTest::nodesCarryTagsKeysAndPictures() {
    Browse b;
    QTreeWidgetItem* root = b.catalogue->tvwDB->topLevelItem(0);
    QTreeWidgetItem* cls = root->child(0);
    QTreeWidgetItem* drug = cls->child(0);
    QCOMPARE(root->data(0, FrmTvw::TagRole).toString(), QString("中药学"));
    QCOMPARE(cls->data(0, FrmTvw::TagRole).toString(), QString("中药学各论"));
    QCOMPARE(drug->data(0, FrmTvw::TagRole).toString(), QString("中药学各论"));
    QVERIFY(!root->data(0, FrmTvw::KeyRole).isValid());
    QVERIFY(!cls->data(0, FrmTvw::KeyRole).isValid());
    QCOMPARE(drug->data(0, FrmTvw::KeyRole).toString(), drug->text(0));
    QCOMPARE(root->data(0, FrmTvw::PictureRole).toInt(), 1);
    QCOMPARE(cls->data(0, FrmTvw::PictureRole).toInt(), 1);
    QCOMPARE(drug->data(0, FrmTvw::PictureRole).toInt(), 3);
    root->setExpanded(true);
    QCOMPARE(root->data(0, FrmTvw::PictureRole).toInt(), 2);
    root->setExpanded(false);
    QCOMPARE(root->data(0, FrmTvw::PictureRole).toInt(), 1);
}

void CatalogueTest::clickingADrugRendersIt() {
    Browse b;
    QTreeWidget* tree = b.catalogue->tvwDB;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    emit tree->itemClicked(root, 0);
    emit tree->itemClicked(root->child(0), 0);
    QCOMPARE(b.entry(), QString());
    emit tree->itemClicked(root->child(0)->child(2), 0); // 人参
    const QString text = b.entry();
    QVERIFY(text.startsWith("[名称]人参\n\n[英文名]\n\n"));
    QVERIFY(!text.contains("[编号]"));
    QVERIFY(!text.contains("[图片]"));
    QVERIFY(text.contains("[功效分类]补虚药"));
    QCOMPARE(b.viewer.RichTextBox1->textCursor().position(), 0);
}

void CatalogueTest::renderWithoutMatchEmptiesTheViewer() {
    Browse b;
    b.viewer.RichTextBox1->setPlainText("旧内容");
    b.catalogue->showtext(smartlookup::entryStatement("没有"));
    QCOMPARE(b.entry(), QString());
    QCOMPARE(b.viewer.RichTextBox1->textCursor().position(), 0);
}

void CatalogueTest::lookupStatements_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("statement");
    QTest::newRow("letters") << "dg"
                             << "select 名称 from 中药学各论 where 拼音 like  'dg%%'";
    QTest::newRow("upper case") << "DG"
                                << "select 名称 from 中药学各论 where 拼音 like  'DG%%'";
    QTest::newRow("letter then others") << "d1当"
                                        << "select 名称 from 中药学各论 where 拼音 like  'd1当%%'";
    QTest::newRow("digits") << "9"
                            << "select 名称 from 中药学各论 where 笔画 like  '9%%'";
    QTest::newRow("a character") << "当"
                                 << "select 名称 from 中药学各论 where 名称 like  '当%%'";
    QTest::newRow("punctuation") << "-x"
                                 << "select 名称 from 中药学各论 where 名称 like  '-x%%'";
    QTest::newRow("apostrophe doubled") << "o'k"
                                        << "select 名称 from 中药学各论 where 拼音 like  'o''k%%'";
}

void CatalogueTest::lookupStatements() {
    QFETCH(QString, text);
    QFETCH(QString, statement);
    QCOMPARE(smartlookup::statement(text), statement);
}

void CatalogueTest::lookupListsAndSelectsTheFirstMatch_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("pinyin") << "d" << QStringList{"大黄", "当归", "党参"};
    QTest::newRow("pinyin, upper case") << "DS" << QStringList{"党参"};
    QTest::newRow("strokes: 1 is 1 and 10 to 19") << "1" << QStringList{"麻黄", "桂枝", "党参"};
    QTest::newRow("strokes exactly") << "10" << QStringList{"桂枝", "党参"};
    QTest::newRow("name") << "人" << QStringList{"人参"};
    QTest::newRow("no match") << "zz" << QStringList{};
}

void CatalogueTest::lookupListsAndSelectsTheFirstMatch() {
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    Browse b;
    type(b.catalogue->Text1, text);
    QVERIFY(!b.catalogue->List1->isHidden());
    QCOMPARE(b.matches(), names);
    QCOMPARE(b.catalogue->selectedMatch(), names.value(0));
    type(b.catalogue->Text1, "");
    QVERIFY(b.catalogue->List1->isHidden());
    QCOMPARE(b.matches(), QStringList{});
}

void CatalogueTest::enterAndSpace_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("rendered");
    QTest::newRow("enter opens the first match") << "dg" << int(Qt::Key_Return) << "当归";
    QTest::newRow("space opens the first match") << "rs" << int(Qt::Key_Space) << "人参";
    QTest::newRow("enter without a match") << "zz" << int(Qt::Key_Return) << "";
    QTest::newRow("space without a match") << "zz" << int(Qt::Key_Space) << "";
    QTest::newRow("enter with no lookup") << "" << int(Qt::Key_Return) << "";
}

void CatalogueTest::enterAndSpace() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, rendered);
    Browse b;
    type(b.catalogue->Text1, text);
    QTest::keyClick(b.catalogue->Text1, Qt::Key(key));
    QCOMPARE(b.catalogue->Text1->text(), QString()); // a blank is never typed in
    QVERIFY(b.catalogue->List1->isHidden());
    if (rendered.isEmpty())
        QCOMPARE(b.entry(), QString());
    else
        QVERIFY(b.entry().startsWith("[名称]" + rendered + "\n"));
}

void CatalogueTest::listOpensAndCancels() {
    Browse b;
    type(b.catalogue->Text1, "d");
    b.catalogue->List1->setCurrentIndex(b.catalogue->matches()->index(2));
    QTest::keyClick(b.catalogue->List1, Qt::Key_Return);
    QVERIFY(b.entry().startsWith("[名称]党参\n"));
    QVERIFY(b.catalogue->List1->isHidden());
    QCOMPARE(b.catalogue->Text1->text(), QString());

    type(b.catalogue->Text1, "zz");
    emit b.catalogue->List1->doubleClicked(QModelIndex());
    QVERIFY(b.catalogue->List1->isHidden());
    QCOMPARE(b.catalogue->Text1->text(), QString());

    type(b.catalogue->Text1, "d");
    QTest::mouseClick(b.catalogue->Label1, Qt::LeftButton);
    QVERIFY(b.catalogue->List1->isHidden());
    QCOMPARE(b.catalogue->Text1->text(), QString());
    type(b.catalogue->Text1, "d");
    QTest::mousePress(b.catalogue->tvwDB->viewport(), Qt::LeftButton);
    QVERIFY(b.catalogue->List1->isHidden());
}

void CatalogueTest::apostropheNeitherBreaksNorChanges() {
    Browse b({{"麻黄", "MH", "11", "解表药"}, {"O'K草", "O'K", "4", "解表药"}});
    type(b.catalogue->Text1, "O'");
    QCOMPARE(b.host.prompts.texts(), QStringList{});
    QCOMPARE(b.matches(), QStringList{"O'K草"});
    QTest::keyClick(b.catalogue->Text1, Qt::Key_Return);
    QVERIFY(b.entry().startsWith("[名称]O'K草\n"));
    b.viewer.RichTextBox1->clear();
    const QList<QTreeWidgetItem*> nodes =
        b.catalogue->tvwDB->findItems("O'K草", Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(nodes.size(), 1);
    emit b.catalogue->tvwDB->itemClicked(nodes.first(), 0);
    QVERIFY(b.entry().startsWith("[名称]O'K草\n"));
}

void CatalogueTest::widthByDragging_data() {
    // Pixels of a 96-dpi screen: 15 twips each, so 133 px is 1995 twips and 400 px 6000.
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("changes");
    QTest::newRow("below 2000 twips") << 133 << false;
    QTest::newRow("just above 2000") << 134 << true;
    QTest::newRow("just below 6000") << 399 << true;
    QTest::newRow("6000 exactly") << 400 << false;
}

void CatalogueTest::widthByDragging() {
    QFETCH(int, x);
    QFETCH(bool, changes);
    Browse b;
    FrmTvw& c = *b.catalogue;
    QCOMPARE(c.logicalDpiX(), 96);
    c.resize(240, 400);
    QMouseEvent drag(QEvent::MouseMove, QPointF(x, 50), c.mapToGlobal(QPointF(x, 50)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&c, &drag);
    QCOMPARE(c.width(), changes ? x : 240);
    QMouseEvent edge(QEvent::MouseMove, QPointF(c.width() - 2, 50),
                     c.mapToGlobal(QPointF(c.width() - 2, 50)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&c, &edge);
    QCOMPARE(c.cursor().shape(), Qt::SizeHorCursor);
}

void CatalogueTest::hints() {
    Browse b;
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(b.catalogue->Text1, &move);
    QCOMPARE(b.host.statusText(MainHost::HintPanel),
             QString("可以按“名称”、“笔画”、“拼音”智能查找。"));
    QApplication::sendEvent(b.catalogue->List1->viewport(), &move);
    QCOMPARE(b.host.statusText(MainHost::HintPanel), QString("双击或按回车键即可查看资料。"));
    QApplication::sendEvent(b.catalogue->tvwDB->viewport(), &move);
    QCOMPARE(b.host.statusText(MainHost::HintPanel), QString("点击，可查看选中的资料。"));
    QApplication::sendEvent(b.catalogue->Label1, &move);
    QCOMPARE(b.host.statusText(MainHost::HintPanel), QString());
    b.catalogue->activated();
    QCOMPARE(b.host.statusText(MainHost::TitlePanel), QString("数据浏览"));
}

QTEST_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
