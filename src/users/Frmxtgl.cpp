#include "users/Frmxtgl.h"

#include "app/Settings.h"
#include "data/ConnectionStrings.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "platform/MainHost.h"
#include "platform/Prompter.h"
#include "users/AccountBox.h"
#include "users/AccountNavigator.h"
#include "users/BackupFolderCheck.h"
#include "users/FolderChooser.h"
#include "users/PasswordCodec.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

namespace {

const QString ordinaryUsers = QStringLiteral("普通");
const QString automaticBackup = QStringLiteral("autosave");
const QString manualBackup = QStringLiteral("bakeup");

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

Frmxtgl::Frmxtgl(MainHost& host, Settings& settings, QWidget* parent)
    : QDialog(parent), TabStrip1(new QTabBar(this)), host_(host), settings_(settings),
      pages_(new QStackedWidget(this)), editing_(Data1) {
    setObjectName(QStringLiteral("Frmxtgl"));
    setWindowTitle(QStringLiteral("系统管理"));
    setModal(true);
    buildWindow();
    connectAccountPage();
    connectSettingsPage();
    Form_Load();
}

Frmxtgl::~Frmxtgl() {
    // The bound boxes go with the window's children, after the data control is gone.
    Data1.Unbind(Text1);
    Data1.Unbind(Text2);
    Data1.Unbind(Text3);
    Text3->disconnect(this);
}

void Frmxtgl::connectAccountPage() {
    Data1.Bind(Text1, 0);
    Data1.Bind(Text2, 1);
    Data1.Bind(Text3, 2);
    connect(&Data1, &DataControl::moveComplete, this, &Frmxtgl::Data1_MoveComplete);
    connect(Text3, &QLineEdit::textChanged, this,
            [this](const QString& stored) { Text4->setText(password::pwddecode(stored)); });
    connect(cmdAdd, &QPushButton::clicked, this, &Frmxtgl::cmdAdd_Click);
    connect(cmdedit, &QPushButton::clicked, this, &Frmxtgl::cmdedit_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &Frmxtgl::cmdUpdate_Click);
    connect(cmdredo, &QPushButton::clicked, this, &Frmxtgl::cmdredo_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &Frmxtgl::cmdDelete_Click);
    for (QWidget* control :
         {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2), static_cast<QWidget*>(Text4),
          static_cast<QWidget*>(Text8), static_cast<QWidget*>(Text9)})
        control->installEventFilter(this);
    for (QPushButton* pushButton : {cmdAdd, cmdedit, cmdDelete, cmdUpdate, cmdredo, Command4,
                                    Command17, Command5, Picture2->Command15, Picture2->Command16})
        pushButton->installEventFilter(this);
}

void Frmxtgl::connectSettingsPage() {
    connect(TabStrip1, &QTabBar::currentChanged, this, &Frmxtgl::TabStrip1_Click);
    connect(Check1, &QCheckBox::toggled, this, &Frmxtgl::Check1_Click);
    connect(Option1, &QRadioButton::clicked, this,
            [this] { settings_.setValue(Settings::autoreview, automaticBackup); });
    connect(Option2, &QRadioButton::clicked, this,
            [this] { settings_.setValue(Settings::autoreview, manualBackup); });
    connect(Command13, &QToolButton::clicked, this, [this] { chooseFolder(false); });
    connect(Command14, &QToolButton::clicked, this, [this] { chooseFolder(true); });
    connect(Picture2, &FolderChooser::chosen, this,
            [this](const QString& folder) { (chooserTarget_ ? Text9 : Text8)->setText(folder); });
    // The box the chooser served takes the focus back, so that a second Enter lands there.
    connect(Picture2, &FolderChooser::closed, this,
            [this] { (chooserTarget_ ? Text9 : Text8)->setFocus(); });
    connect(Command4, &QPushButton::clicked, this, &Frmxtgl::Command4_Click);
    connect(Command17, &QPushButton::clicked, this, &Frmxtgl::Command17_Click);
    connect(Command5, &QPushButton::clicked, this, &QDialog::reject);
}

void Frmxtgl::Form_Load() {
    try {
        settings_.seed(host_.programDirectory());
        // Both pages are filled at once: "确定" stores the settings page whichever page is
        // in front.
        showSettings();
        TabStrip1->setCurrentIndex(0);
        TabStrip1_Click(0);
        showAccountState();
    } catch (const EngineError& e) {
        host_.prompter().plain(e.description());
    }
}

void Frmxtgl::TabStrip1_Click(int index) {
    try {
        pages_->setCurrentIndex(index);
        if (index == 0)
            openAccounts();
        else
            showSettings();
    } catch (const EngineError& e) {
        host_.prompter().plain(e.description());
    }
}

void Frmxtgl::openAccounts() {
    // An account being added or edited keeps its pending texts when its page comes back.
    if (editing_.state() != AccountEditing::State::Browsing)
        return;
    Data1.SetConnectionString(connection::userConnectionString(host_.programDirectory()));
    Data1.SetCommandType(DataControl::TableName);
    Data1.SetRecordSource(schema::userTable);
    Data1.Refresh();
    Text4->setText(password::pwddecode(Text3->text()));
}

void Frmxtgl::showSettings() {
    Check1->setChecked(settings_.value(Settings::autobool) == QLatin1String("true"));
    Check1_Click();
    Text8->setText(settings_.value(Settings::autosave));
    Text9->setText(settings_.value(Settings::bakeup));
    const bool automatic = settings_.value(Settings::autoreview) == automaticBackup;
    (automatic ? Option1 : Option2)->setChecked(true);
}

void Frmxtgl::Data1_MoveComplete() {
    try {
        const Recordset* rs = Data1.Recordset();
        const bool adding = rs != nullptr && rs->EditMode() == Recordset::EditAdd;
        const long position = editing_.position();
        Data1Arrows->setCaption(adding ? QStringLiteral("新记录")
                                       : QStringLiteral("No.") + QString::number(position));
        cmdDelete->setEnabled(editing_.deletable());
    } catch (const EngineError&) {
        // The caption keeps what it showed.
    }
}

void Frmxtgl::showAccountState() {
    const bool browsing = editing_.state() == AccountEditing::State::Browsing;
    cmdAdd->setEnabled(browsing);
    cmdedit->setEnabled(browsing);
    cmdDelete->setEnabled(editing_.deletable());
    cmdUpdate->setEnabled(!browsing);
    cmdredo->setEnabled(!browsing);
    Data1Arrows->setEnabled(browsing);
    Text1->setReadOnly(true);
    Text2->setReadOnly(browsing);
    Text4->setReadOnly(browsing);
}

void Frmxtgl::cmdAdd_Click() {
    try {
        editing_.beginAdding();
        Data1Arrows->setCaption(QStringLiteral("新记录"));
        showAccountState();
        Text1->setText(ordinaryUsers);
        Text2->setFocus();
    } catch (const EngineError& e) {
        host_.prompter().warning(e.description());
    }
}

void Frmxtgl::cmdedit_Click() {
    try {
        editing_.beginEditing();
        showAccountState();
    } catch (const EngineError& e) {
        host_.prompter().plain(e.description());
    }
}

void Frmxtgl::cmdUpdate_Click() {
    const QString name = Text2->text();
    const AccountEditing::Refusal refusal = editing_.check(name, Text4->text());
    if (refusal != AccountEditing::Refusal::None) {
        host_.prompter().warning(AccountEditing::message(refusal, name));
        QLineEdit* box = refusal == AccountEditing::Refusal::NoPassword ? Text4 : Text2;
        if (refusal == AccountEditing::Refusal::Duplicate)
            box->selectAll();
        box->setFocus();
        return;
    }
    try {
        const Prompter::Answer answer = host_.prompter().message(
            {QStringLiteral("更新修改"), QStringLiteral("您确定要保存对记录的修改吗?"),
             MessageBoxSpec::Question, MessageBoxSpec::OkCancel});
        if (answer == Prompter::AnswerOk) {
            Text3->setText(password::pwdencode(Text4->text()));
            editing_.save();
        } else {
            editing_.discard();
            Text4->setText(password::pwddecode(Text3->text()));
        }
    } catch (const EngineError& e) {
        host_.prompter().plain(e.description());
        return;
    }
    showAccountState();
    Data1_MoveComplete();
    cmdAdd->setFocus();
}

void Frmxtgl::cmdredo_Click() {
    try {
        editing_.discard();
        showAccountState();
        Data1_MoveComplete();
        Text4->setText(password::pwddecode(Text3->text()));
    } catch (const EngineError& e) {
        host_.prompter().plain(e.description());
    }
}

void Frmxtgl::cmdDelete_Click() {
    const Prompter::Answer answer =
        host_.prompter().message({QStringLiteral("删除"), QStringLiteral("您确定要删除一条记录吗?"),
                                  MessageBoxSpec::Stop, MessageBoxSpec::OkCancel});
    if (answer != Prompter::AnswerOk)
        return;
    try {
        editing_.deleteCurrent();
    } catch (const EngineError& e) {
        host_.prompter().plain(e.description());
    }
}

void Frmxtgl::Check1_Click() {
    const bool automatic = Check1->isChecked();
    Text8->setReadOnly(!automatic);
    Command13->setEnabled(automatic);
}

void Frmxtgl::chooseFolder(bool manual) {
    chooserTarget_ = manual;
    const QString setting = settings_.value(manual ? Settings::bakeup : Settings::autosave);
    QWidget* page = Picture1[1];
    const int left = Text9->mapTo(page, QPoint(0, 0)).x();
    Picture2->setGeometry(left, 0, page->width() - left, page->height());
    Picture2->showFolder(setting.isEmpty() ? host_.programDirectory() : setting);
}

void Frmxtgl::Command4_Click() {
    const QString directory = host_.programDirectory();
    settings_.setValue(Settings::autobool, QStringLiteral("false"));
    Check1->setChecked(false);
    settings_.setValue(Settings::autosave, directory);
    Text8->setText(directory);
    settings_.setValue(Settings::bakeup, directory);
    Text9->setText(directory);
    Option1->setChecked(true);
    settings_.setValue(Settings::autoreview, automaticBackup);
}

void Frmxtgl::Command17_Click() {
    const std::pair<QLineEdit*, backupfolders::Folder> folders[] = {
        {Text8, backupfolders::Folder::Automatic}, {Text9, backupfolders::Folder::Manual}};
    for (const auto& [box, which] : folders) {
        const QString problem = backupfolders::problem(box->text(), which);
        if (problem.isEmpty())
            continue;
        host_.prompter().plain(problem);
        // The box is shown, whichever page was in front.
        const QSignalBlocker quiet(TabStrip1);
        TabStrip1->setCurrentIndex(1);
        pages_->setCurrentIndex(1);
        box->selectAll();
        box->setFocus();
        return;
    }
    settings_.setValue(Settings::autobool,
                       Check1->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    settings_.setValue(Settings::autoreview, Option1->isChecked() ? automaticBackup : manualBackup);
    settings_.setValue(Settings::autosave, Text8->text());
    settings_.setValue(Settings::bakeup, Text9->text());
    accept();
}

bool Frmxtgl::Enter_KeyPress(QObject* watched) {
    if (watched == Text1) {
        Text2->setFocus();
        Text2->selectAll();
        return true;
    }
    if (watched == Text2) {
        Text4->setFocus();
        Text4->selectAll();
        return true;
    }
    if (watched == Text4) {
        if (cmdUpdate->isEnabled())
            cmdUpdate->click();
        return true;
    }
    // Enter in a folder box stays there: the window closes by its buttons.
    return watched == Text8 || watched == Text9;
}

bool Frmxtgl::eventFilter(QObject* watched, QEvent* event) {
    if (!isEnter(event))
        return QDialog::eventFilter(watched, event);
    // Enter presses the button that has the focus, as Space does.
    if (auto* pushButton = qobject_cast<QPushButton*>(watched)) {
        pushButton->click();
        return true;
    }
    return Enter_KeyPress(watched) || QDialog::eventFilter(watched, event);
}

void Frmxtgl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        host_.setStatusText(MainHost::TitlePanel, QStringLiteral("系统管理"));
    QDialog::changeEvent(event);
}
