#include "browse/Frmsearchwz.h"

#include "platform/AppState.h"
#include "platform/MainHost.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

const QString findTitle = QStringLiteral("查找");
const QString findNextCaption = QStringLiteral("查找下一个");
const QString startOverCaption = QStringLiteral("从头开始查找");
const QString noPane = QStringLiteral("没有可查找的文档窗口。请先在要查找的文档窗口中单击一下。");

const QColor markColour(255, 0, 0);
const QColor plainColour(0, 0, 0);

QString selectedText(const QTextEdit& pane) {
    return pane.textCursor().selection().toPlainText();
}

} // namespace

Frmsearchwz::Frmsearchwz(MainHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      Label1(new QLabel(QStringLiteral("查找内容："), this)), Combo1(new QComboBox(this)),
      Check1(new QCheckBox(QStringLiteral("全字匹配"), this)),
      Check2(new QCheckBox(QStringLiteral("区分大小写"), this)),
      Command1(new QPushButton(findNextCaption, this)),
      Command2(new QPushButton(QStringLiteral("查找全部"), this)),
      Command3(new QPushButton(QStringLiteral("文本复原"), this)), host_(host) {
    setObjectName(QStringLiteral("Frmsearchwz"));
    setWindowTitle(QStringLiteral("查找文字"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();

    connect(Combo1, &QComboBox::activated, this, &Frmsearchwz::Combo1_Click);
    connect(Combo1, &QComboBox::editTextChanged, this, &Frmsearchwz::Combo1_Change);
    connect(Command1, &QPushButton::clicked, this, &Frmsearchwz::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Frmsearchwz::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Frmsearchwz::Command3_Click);
    Combo1->lineEdit()->installEventFilter(this);

    Form_Load();
}

Frmsearchwz::~Frmsearchwz() {
    // The box clears itself while the window's children go, after this class is gone.
    Combo1->disconnect(this);
}

void Frmsearchwz::buildControls() {
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(Combo1);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // The box keeps what is typed, letter case included: no completion, and the history is
    // filed by the searches alone.
    Combo1->setCompleter(nullptr);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumWidth(twipsToPixels(3000, this));
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2->setObjectName(QStringLiteral("Check2"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3->setObjectName(QStringLiteral("Command3"));
    for (QPushButton* button : {Command1, Command2, Command3}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(twipsToPixels(1500, this));
    }

    auto* checks = new QHBoxLayout;
    checks->addWidget(Check1);
    checks->addWidget(Check2);
    checks->addStretch();

    auto* layout = new QGridLayout(this);
    const int margin = twipsToPixels(150, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(twipsToPixels(120, this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Label1, 0, 0);
    layout->addWidget(Combo1, 0, 1);
    layout->addWidget(Command1, 0, 2);
    layout->addLayout(checks, 1, 1);
    layout->addWidget(Command2, 1, 2);
    layout->addWidget(Command3, 2, 2);

    setTabOrder(Combo1, Check1);
    setTabOrder(Check1, Check2);
    setTabOrder(Check2, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
}

void Frmsearchwz::Form_Load() {
    QTextEdit* pane = targetPane(resolvePane());
    if (pane != nullptr)
        Combo1->setEditText(selectedText(*pane));
}

QTextEdit* Frmsearchwz::resolvePane() {
    const PaneRegistry& panes = host_.state().panes;
    QTextEdit* named = panes.pane(panes.activeText());
    if (named != nullptr)
        pane_ = named;
    return pane_.data();
}

QTextEdit* Frmsearchwz::targetPane(QTextEdit* pane) {
    if (pane == nullptr)
        host_.prompter().plain(noPane);
    return pane;
}

void Frmsearchwz::sum() {
    resolvePane();
    searchText_ = Combo1->currentText();
    searchLength_ = static_cast<int>(searchText_.size());
    searchOptions_ = {};
    if (Check1->isChecked())
        searchOptions_ |= TextFinder::WholeWord;
    if (Check2->isChecked())
        searchOptions_ |= TextFinder::MatchCase;
    fileInHistory();
}

void Frmsearchwz::fileInHistory() {
    if (pickedFromList_ && pickedIndex_ >= 0 && pickedIndex_ < Combo1->count()) {
        Combo1->insertItem(0, searchText_);
        Combo1->removeItem(pickedIndex_ + 1);
        Combo1->setCurrentIndex(0);
    } else if (!searchText_.isEmpty() &&
               Combo1->findText(searchText_, Qt::MatchExactly | Qt::MatchCaseSensitive) == -1) {
        Combo1->insertItem(0, searchText_);
    }
}

void Frmsearchwz::Combo1_Click(int index) {
    pickedFromList_ = true;
    pickedIndex_ = index;
}

void Frmsearchwz::Combo1_Change() {
    pickedFromList_ = false;
}

bool Frmsearchwz::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Combo1->lineEdit() && event->type() == QEvent::Drop) {
        QTextEdit* pane = resolvePane();
        if (pane != nullptr) {
            Combo1->setEditText(selectedText(*pane));
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Frmsearchwz::Command1_Click() {
    sum();
    QTextEdit* pane = targetPane(pane_.data());
    if (pane == nullptr)
        return;
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(cursor.selectionEnd());
    pane->setTextCursor(cursor);

    const TextFinder finder(*pane->document());
    lastPosition_ = finder.find(searchText_, cursor.position(), finder.length(), searchOptions_);
    if (lastPosition_ == -1) {
        host_.prompter().message(
            {findTitle, QStringLiteral("巳完成指定的搜索！"), MessageBoxSpec::Exclamation});
        Command1->setText(startOverCaption);
        cursor.setPosition(0);
        pane->setTextCursor(cursor);
        return;
    }
    cursor.setPosition(lastPosition_);
    cursor.setPosition(lastPosition_ + searchLength_, QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    Command1->setText(findNextCaption);
}

void Frmsearchwz::Command2_Click() {
    sum();
    QTextEdit* pane = targetPane(pane_.data());
    if (pane == nullptr)
        return;
    const TextFinder finder(*pane->document());
    lastPosition_ = finder.find(searchText_, 0, finder.length(), searchOptions_);
    if (lastPosition_ == -1) {
        host_.prompter().message({findTitle,
                                  QStringLiteral("巳完成指定的搜索！但未找到匹配的内容。"),
                                  MessageBoxSpec::Exclamation});
        return;
    }

    QTextCharFormat mark;
    mark.setFontWeight(QFont::Bold);
    mark.setForeground(markColour);
    QTextCursor cursor(pane->document());
    cursor.beginEditBlock();
    int count = 0;
    do {
        ++count;
        cursor.setPosition(lastPosition_);
        cursor.setPosition(lastPosition_ + searchLength_, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(mark);
        cursor.clearSelection();
        lastPosition_ =
            finder.find(searchText_, cursor.position(), finder.length(), searchOptions_);
    } while (lastPosition_ != -1);
    cursor.endEditBlock();
    pane->setTextCursor(cursor);

    host_.prompter().message({findTitle,
                              QStringLiteral("巳完成指定的搜索！共有") + QString::number(count) +
                                  QStringLiteral("处与查找条件相匹配。"),
                              MessageBoxSpec::Exclamation});
}

void Frmsearchwz::Command3_Click() {
    QTextEdit* pane = targetPane(resolvePane());
    if (pane == nullptr)
        return;
    QTextCursor cursor = pane->textCursor();
    const int caret = cursor.selectionStart();

    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    plain.setForeground(plainColour);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(plain);

    cursor.setPosition(caret);
    pane->setTextCursor(cursor);
    pane->window()->activateWindow();
    pane->setFocus();
}
