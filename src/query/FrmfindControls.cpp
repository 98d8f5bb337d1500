#include "query/frmfind.h"

#include "data/Schema.h"
#include "platform/Twips.h"
#include "query/ClearMenu.h"
#include "query/HintFilter.h"
#include "query/KeywordPanel.h"
#include "query/TabSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The builder's controls: their captions and tool tips, their places, and the hints they give.

namespace {

template <typename T> T* named(T* widget, const QString& name, const QString& tip = QString()) {
    widget->setObjectName(name);
    if (!tip.isEmpty())
        widget->setToolTip(tip);
    return widget;
}

QComboBox* editableBox(QComboBox* box) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    return box;
}

} // namespace

void frmfind::buildClauseControls() {
    for (int i = 0; i < QueryTabCount; ++i) {
        auto* tab =
            named(new QToolButton(this), QStringLiteral("Labelm%1").arg(i), tabTips().at(i));
        tab->setText(tabCaptions().at(i));
        tab->setFocusPolicy(Qt::StrongFocus);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        Labelm.at(static_cast<size_t>(i)) = tab;
    }
    List1 = named(new QListWidget(this), QStringLiteral("List1"), QStringLiteral("在此选择表格"));
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    List1->addItem(schema::drugTable);
    List2 = named(new QListWidget(this), QStringLiteral("List2"), QStringLiteral("在此选择字段"));
    List2->setSelectionMode(QAbstractItemView::MultiSelection);
    Label1 = named(new QLabel(QStringLiteral("运算符："), this), QStringLiteral("Label1"));
    Combo1 = named(new QComboBox(this), QStringLiteral("Combo1"));
    Label2 = named(new QLabel(QStringLiteral("设置值："), this), QStringLiteral("Label2"));
    Combo2 = editableBox(
        named(new QComboBox(this), QStringLiteral("Combo2"), QStringLiteral("输入可能的值")));
    Combo4 = editableBox(
        named(new QComboBox(this), QStringLiteral("Combo4"), QStringLiteral("在此输入终末值")));
    Label3 = named(new QLabel(QStringLiteral("逻辑符："), this), QStringLiteral("Label3"));
    Combo3 = named(new QComboBox(this), QStringLiteral("Combo3"),
                   QStringLiteral("设置多重条件时，请选择逻辑运算符号。"));
    Combo3->addItems({QStringLiteral("AND "), QStringLiteral("OR "), QStringLiteral("NOT ")});
    Combo3->setCurrentIndex(-1);
    Check1 = named(new QCheckBox(QStringLiteral("显示值"), this), QStringLiteral("Check1"),
                   QStringLiteral("要显示数据库中巳存在的数据时，请选中它。"));
    Check2 = named(new QCheckBox(QStringLiteral("多  项"), this), QStringLiteral("Check2"),
                   QStringLiteral("如果需要多项设置时，请选中它。"));
    // The derived items are chosen, never typed.
    Combo6 = editableBox(named(new QComboBox(this), QStringLiteral("Combo6")));
    Combo6->lineEdit()->setReadOnly(true);
    Combo6->setEditText(QStringLiteral("选择筛选项目"));
    Combo6->hide();
    Command1 = named(new QPushButton(QStringLiteral("加入"), this), QStringLiteral("Command1"),
                     QStringLiteral("添加你的各部分的设置到下面的文本框中"));
    Command2 = named(new QPushButton(QStringLiteral("清除"), this), QStringLiteral("Command2"),
                     QStringLiteral("清除下面文本框中巳存在的设置"));
    Command7 = named(new QToolButton(this), QStringLiteral("Command7"),
                     QStringLiteral("点击，然后选择要清除的项目。"));
    Command7->setArrowType(Qt::DownArrow);
    Text1 = named(new QPlainTextEdit(this), QStringLiteral("Text1"),
                  QStringLiteral("在此显示的是各分部的设置"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Picture1 = new ClearMenu(this);
}

void frmfind::buildStatementControls() {
    Command6 = named(new QPushButton(QStringLiteral("显示查询"), this), QStringLiteral("Command6"),
                     QStringLiteral("显示并编辑SQL查询语句"));
    Command5 = named(new QPushButton(QStringLiteral("运行SQL "), this), QStringLiteral("Command5"),
                     QStringLiteral("请在显示查询语句并确认无误后再运行你的查询"));
    Command4 = named(new QPushButton(QStringLiteral("清除查询"), this), QStringLiteral("Command4"),
                     QStringLiteral("清除下面文本框中的全部内容"));
    Command3 = named(new QPushButton(QStringLiteral("子查询"), this), QStringLiteral("Command3"),
                     QStringLiteral("注意：若需设置表间联结，请在子查询中设置！！！"));
    for (QPushButton* command : {Command6, Command5, Command3})
        command->setEnabled(false);
    Combo5 =
        named(new QComboBox(this), QStringLiteral("Combo5"),
              QStringLiteral("这里保存了巳成功运行的查询语句，选择相应的查询语句可进行再次查询。"));
    Combo5->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Text2 = named(new QPlainTextEdit(this), QStringLiteral("Text2"),
                  QStringLiteral("在此显示完整的查询语句，你也可以在此直接编辑查询语句"));
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void frmfind::buildLayout() {
    const auto px = [this](double twips) { return twipsToPixels(twips, this); };
    setFixedWidth(px(WidthTwips));
    auto* page = new QVBoxLayout(this);
    // The statement box reaches to 30 twips above the window's lower edge.
    page->setContentsMargins(px(60), px(60), px(60), px(30));
    page->setSpacing(px(60));
    page->addWidget(quick);

    auto* tabs = new QGridLayout;
    tabs->setSpacing(0);
    for (int i = 0; i < QueryTabCount; ++i)
        tabs->addWidget(Labelm.at(static_cast<size_t>(i)), i / 4, i % 4);
    page->addLayout(tabs);

    auto* lists = new QVBoxLayout;
    List1->setFixedHeight(px(450));
    lists->addWidget(List1);
    lists->addWidget(List2, 1);
    auto* inputs = new QVBoxLayout;
    inputs->setSpacing(px(30));
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Combo1),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(Combo2),
                       static_cast<QWidget*>(Combo4), static_cast<QWidget*>(Label3),
                       static_cast<QWidget*>(Combo3), static_cast<QWidget*>(Check1),
                       static_cast<QWidget*>(Check2), static_cast<QWidget*>(Combo6)})
        inputs->addWidget(w);
    inputs->addStretch(1);
    auto* commands = new QHBoxLayout;
    commands->addWidget(Command1);
    commands->addWidget(Command2);
    commands->addWidget(Command7);
    inputs->addLayout(commands);
    auto* middle = new QHBoxLayout;
    middle->addLayout(lists, 1);
    middle->addLayout(inputs, 1);
    page->addLayout(middle, 2);

    Text1->setFixedHeight(px(1000));
    page->addWidget(Text1);
    auto* statementCommands = new QHBoxLayout;
    for (QPushButton* command : {Command6, Command5, Command4, Command3})
        statementCommands->addWidget(command);
    page->addLayout(statementCommands);
    page->addWidget(Combo5);
    page->addWidget(Text2, 3);
}

void frmfind::watchHints() {
    for (QToolButton* tab : Labelm)
        hints_->watch(tab);
    for (QWidget* control : {static_cast<QWidget*>(List1),    static_cast<QWidget*>(List2),
                             static_cast<QWidget*>(Label1),   static_cast<QWidget*>(Combo1),
                             static_cast<QWidget*>(Label2),   static_cast<QWidget*>(Combo2),
                             static_cast<QWidget*>(Combo4),   static_cast<QWidget*>(Label3),
                             static_cast<QWidget*>(Combo3),   static_cast<QWidget*>(Check1),
                             static_cast<QWidget*>(Check2),   static_cast<QWidget*>(Combo6),
                             static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2),
                             static_cast<QWidget*>(Command7), static_cast<QWidget*>(Text1),
                             static_cast<QWidget*>(Command6), static_cast<QWidget*>(Command5),
                             static_cast<QWidget*>(Command4), static_cast<QWidget*>(Command3),
                             static_cast<QWidget*>(Combo5),   static_cast<QWidget*>(Text2)})
        hints_->watch(control);
    // Moving over the clause box or the statement box closes the clear menu.
    Text1->viewport()->installEventFilter(this);
    Text2->viewport()->installEventFilter(this);
}
