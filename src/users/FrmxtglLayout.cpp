#include "users/Frmxtgl.h"

#include "platform/Twips.h"
#include "users/AccountBox.h"
#include "users/AccountNavigator.h"
#include "users/FolderChooser.h"
#include "users/PasswordKeyFilter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

// The controls of the system management window and where they stand.

namespace {

constexpr int kNameLength = 4;
constexpr int kPasswordLength = 12;

// A password takes only the characters the login window's password box lets through, so that
// every password set here can be typed there.
class PasswordCharacters : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return std::all_of(input.cbegin(), input.cend(), password::acceptsKey) ? Acceptable
                                                                               : Invalid;
    }
};

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* pushButton = named(new QPushButton(caption, parent), name);
    pushButton->setAutoDefault(false);
    return pushButton;
}

QToolButton* folderButton(const char* name, QWidget* parent) {
    auto* toolButton = named(new QToolButton(parent), name);
    toolButton->setIcon(parent->style()->standardIcon(QStyle::SP_DirOpenIcon));
    toolButton->setToolTip(QStringLiteral("选择文件夹"));
    return toolButton;
}

} // namespace

void Frmxtgl::buildWindow() {
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->addTab(QStringLiteral("用户管理"));
    TabStrip1->addTab(QStringLiteral("系统设置"));
    TabStrip1->setExpanding(false);
    Picture1 = {buildAccountPage(), buildSettingsPage()};
    for (QWidget* page : Picture1)
        pages_->addWidget(page);
    Command17 = button(QStringLiteral("确定"), "Command17", this);
    Command5 = button(QStringLiteral("取消"), "Command5", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command17);
    buttons->addWidget(Command5);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(TabStrip1);
    layout->addWidget(pages_, 1);
    layout->addSpacing(twipsToPixels(120, this));
    layout->addLayout(buttons);
    resize(twipsToPixels(6600, this), twipsToPixels(4800, this));
}

QWidget* Frmxtgl::buildAccountPage() {
    auto* page = named(new QFrame(this), "Picture1_0");
    static_cast<QFrame*>(page)->setFrameShape(QFrame::StyledPanel);
    Data1Arrows = named(new AccountNavigator(Data1, page), "Data1");
    Text1 = named(new AccountBox(page), "Text1");
    Text2 = named(new AccountBox(page), "Text2");
    Text3 = named(new AccountBox(page), "Text3");
    Text4 = named(new QLineEdit(page), "Text4");
    Text1->setMaxLength(kNameLength);
    Text1->setReadOnly(true);
    Text2->setMaxLength(kNameLength);
    Text3->setMaxLength(kPasswordLength);
    Text3->hide();
    Text4->setMaxLength(kPasswordLength);
    Text4->setValidator(new PasswordCharacters(Text4));
    Text4->setAttribute(Qt::WA_InputMethodEnabled, false);
    cmdAdd = button(QStringLiteral("添加"), "cmdAdd", page);
    cmdedit = button(QStringLiteral("编辑"), "cmdedit", page);
    cmdDelete = button(QStringLiteral("删除"), "cmdDelete", page);
    cmdUpdate = button(QStringLiteral("保存"), "cmdUpdate", page);
    cmdredo = button(QStringLiteral("撤消"), "cmdredo", page);

    auto* fields = new QGridLayout;
    const QList<std::pair<QString, QWidget*>> rows = {{QStringLiteral("类别："), Text1},
                                                      {QStringLiteral("用户："), Text2},
                                                      {QStringLiteral("密码："), Text4}};
    for (int row = 0; row < rows.size(); ++row) {
        auto* label = new QLabel(rows.at(row).first, page);
        label->setBuddy(rows.at(row).second);
        fields->addWidget(label, row, 0, Qt::AlignRight);
        fields->addWidget(rows.at(row).second, row, 1);
    }
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdedit, cmdDelete, cmdUpdate, cmdredo})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(page);
    const int margin = twipsToPixels(240, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(Data1Arrows);
    layout->addSpacing(twipsToPixels(120, this));
    layout->addLayout(fields);
    layout->addStretch();
    layout->addLayout(buttons);
    return page;
}

QWidget* Frmxtgl::buildSettingsPage() {
    auto* page = named(new QFrame(this), "Picture1_1");
    static_cast<QFrame*>(page)->setFrameShape(QFrame::StyledPanel);
    Check1 =
        named(new QCheckBox(QStringLiteral("退出时自动备份数据   文件存放位置："), page), "Check1");
    Text8 = named(new QLineEdit(page), "Text8");
    Command13 = folderButton("Command13", page);
    Text9 = named(new QLineEdit(page), "Text9");
    Command14 = folderButton("Command14", page);
    Option1 = named(new QRadioButton(QStringLiteral("自动备份数据"), page), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("人工备份数据"), page), "Option2");
    Command4 = button(QStringLiteral("恢复系统默认设置"), "Command4", page);

    auto* automatic = new QHBoxLayout;
    automatic->addWidget(Text8, 1);
    automatic->addWidget(Command13);
    auto* manual = new QHBoxLayout;
    manual->addWidget(Text9, 1);
    manual->addWidget(Command14);
    auto* source = new QGroupBox(QStringLiteral("恢复数据时选用的数据源："), page);
    auto* options = new QHBoxLayout(source);
    options->addWidget(Option1);
    options->addWidget(Option2);
    options->addStretch();
    auto* defaults = new QHBoxLayout;
    defaults->addStretch();
    defaults->addWidget(Command4);

    auto* layout = new QVBoxLayout(page);
    const int margin = twipsToPixels(240, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(Check1);
    layout->addLayout(automatic);
    layout->addSpacing(twipsToPixels(120, this));
    layout->addWidget(new QLabel(QStringLiteral("人工备份数据文件存放位置："), page));
    layout->addLayout(manual);
    layout->addSpacing(twipsToPixels(120, this));
    layout->addWidget(source);
    layout->addStretch();
    layout->addLayout(defaults);
    // Over the page's controls while a folder is being chosen; placed when it opens.
    Picture2 = new FolderChooser(page);
    return page;
}
