#include "users/Frmdl.h"

#include "data/ConnectionStrings.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "users/LoginCheck.h"
#include "users/PasswordKeyFilter.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The user-name column of dbdlzpt, read by position.
constexpr int colUser = 1;

constexpr int kPasswordLength = 12;
const QString administrators = QStringLiteral("管理员");
const QString ordinaryUsers = QStringLiteral("普通");
const QString defaultPassword = QStringLiteral("246810");

bool isEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

Frmdl::Frmdl(QString programDirectory, Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Dialog), Combo1(new QComboBox(this)), Combo2(new QComboBox(this)),
      Text1(new QLineEdit(this)), Command1(new QPushButton(QStringLiteral("确定"), this)),
      Command2(new QPushButton(QStringLiteral("重填"), this)),
      Command3(new QPushButton(QStringLiteral("取消"), this)),
      programDirectory_(std::move(programDirectory)), prompter_(prompter) {
    setObjectName(QStringLiteral("Frmdl"));
    setWindowTitle(QStringLiteral("登录"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();

    connect(Combo1, &QComboBox::activated, this, &Frmdl::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &Frmdl::Combo2_Click);
    connect(Combo2, &QComboBox::editTextChanged, Text1, &QLineEdit::clear);
    connect(Command1, &QPushButton::clicked, this, &Frmdl::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Frmdl::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    for (QWidget* control : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Combo2),
                             static_cast<QWidget*>(Text1), static_cast<QWidget*>(Command1),
                             static_cast<QWidget*>(Command2), static_cast<QWidget*>(Command3)})
        control->installEventFilter(this);

    Form_Load();
    Text1->setFocus();
}

Frmdl::~Frmdl() {
    // The boxes clear themselves while the window's children go, after this class is gone.
    Combo1->disconnect(this);
    Combo2->disconnect();
}

void Frmdl::buildControls() {
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({administrators, ordinaryUsers});
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->setEditable(true);
    // The box keeps what is typed: no completion, and Enter adds nothing to the list.
    Combo2->setCompleter(nullptr);
    Combo2->setInsertPolicy(QComboBox::NoInsert);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Text1->setMaxLength(kPasswordLength);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3->setObjectName(QStringLiteral("Command3"));

    const int fieldWidth = twipsToPixels(2400, this);
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(twipsToPixels(120, this));
    const QList<std::pair<QString, QWidget*>> rows = {{QStringLiteral("类别："), Combo1},
                                                      {QStringLiteral("用户："), Combo2},
                                                      {QStringLiteral("密码："), Text1}};
    for (int row = 0; row < rows.size(); ++row) {
        auto* label = new QLabel(rows.at(row).first, this);
        label->setBuddy(rows.at(row).second);
        rows.at(row).second->setMinimumWidth(fieldWidth);
        fields->addWidget(label, row, 0, Qt::AlignRight);
        fields->addWidget(rows.at(row).second, row, 1);
    }

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {Command1, Command2, Command3}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    const int margin = twipsToPixels(300, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(twipsToPixels(240, this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, Text1);
    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
}

void Frmdl::Form_Load() {
    try {
        Data1.SetConnectionString(connection::userConnectionString(programDirectory_));
        Data1.SetCommandType(DataControl::TableName);
        Data1.SetRecordSource(schema::userTable);
        Data1.Refresh();
        Recordset* rs = Data1.Recordset();
        rs->Find(QStringLiteral("类别='管理员'"));
        const QString name = rs->Fields(colUser).Text();
        if (!name.isEmpty()) {
            Combo2->clear();
            Combo2->addItem(name);
        }
        Combo1->setCurrentText(administrators);
        Combo2->setCurrentIndex(0);
        Text1->setText(defaultPassword);
        Text1->setSelection(0, static_cast<int>(defaultPassword.size()));
    } catch (const EngineError& e) {
        prompter_.plain(e.description());
    }
}

void Frmdl::Combo1_Click() {
    try {
        Combo2->clear();
        Data1.SetCommandType(DataControl::SqlText);
        const QString category = Combo1->currentText();
        if (category == ordinaryUsers)
            Data1.SetRecordSource(
                QStringLiteral("SELECT  用户  FROM dbdlzpt  WHERE dbdlzpt.类别='普通'"));
        else if (category == administrators)
            Data1.SetRecordSource(
                QStringLiteral("SELECT  用户  FROM dbdlzpt  WHERE dbdlzpt.类别='管理员'"));
        Data1.Refresh();
        Recordset* rs = Data1.Recordset();
        if (!rs->IsBOF() && !rs->IsEOF()) {
            rs->MoveLast();
            const long count = rs->RecordCount();
            for (long i = 0; i < count; ++i) {
                const QString name = rs->Fields(QStringLiteral("用户")).Text();
                if (!name.isEmpty())
                    Combo2->addItem(name);
                rs->MovePrevious();
            }
        }
        Combo2->setCurrentIndex(0);
        Text1->clear();
        Text1->setFocus();
    } catch (const EngineError& e) {
        prompter_.plain(e.description());
    }
}

void Frmdl::Combo2_Click() {
    Text1->clear();
    Text1->setFocus();
}

void Frmdl::Command1_Click() {
    // A second Enter or click that arrives while the main window is being built finds the
    // login done.
    if (loggedIn_)
        return;
    const QString user = Combo2->currentText();
    const QString category = Combo1->currentText();
    const auto refuse = [this](const QString& text) {
        prompter_.message({QStringLiteral("登录"), text, MessageBoxSpec::Exclamation});
    };
    try {
        switch (LoginCheck(Data1).check(user, category, Text1->text())) {
        case LoginCheck::Outcome::NoSuchUser:
            refuse(QStringLiteral("在“%1”中，用户名为“%2”的用户不存在，请重新输入。")
                       .arg(category, user));
            return;
        case LoginCheck::Outcome::WrongPassword:
            refuse(QStringLiteral("你输入的密码不正确，请重新输入。"));
            Text1->setFocus();
            return;
        case LoginCheck::Outcome::WrongCategory:
            refuse(QStringLiteral("用户名为“%1”的用户不属于“%2”类别，请重新登录。")
                       .arg(user, category));
            return;
        case LoginCheck::Outcome::Accepted:
            // The window goes out of sight at once and closes once the main window is up:
            // closing the last window first would end the program.
            loggedIn_ = true;
            hide();
            emit loggedIn();
            close();
            return;
        }
    } catch (const EngineError& e) {
        prompter_.plain(e.description());
        if (e.number() == EngineError::FileNotFound)
            close();
    }
}

void Frmdl::Command2_Click() {
    Text1->clear();
    Text1->setFocus();
}

void Frmdl::Text1_GotFocus() {
    Text1->selectAll();
}

bool Frmdl::Text1_KeyPress(const QKeyEvent& key) {
    if (isEnter(key)) {
        Command1->click();
        return true;
    }
    // Delete edits the box like the arrows do; it types no character.
    if (key.key() == Qt::Key_Delete)
        return false;
    const QString typed = key.text();
    return !std::all_of(typed.cbegin(), typed.cend(), password::acceptsKey);
}

bool Frmdl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::FocusIn)
        Text1_GotFocus();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    // Esc cancels, wherever the focus is.
    if (key.key() == Qt::Key_Escape) {
        Command3->click();
        return true;
    }
    if (watched == Text1)
        return Text1_KeyPress(key);
    // Enter presses the button that has the focus, as Space does.
    if (auto* button = qobject_cast<QPushButton*>(watched); button != nullptr && isEnter(key)) {
        button->click();
        return true;
    }
    if (isEnter(key) && watched == Combo1) {
        Combo2->setFocus();
        return true;
    }
    if (isEnter(key) && watched == Combo2) {
        Text1->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
