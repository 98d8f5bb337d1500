#include "editor/Frmedit.h"

#include "HerbarixResources.h"
#include "browse/LookupBox.h"
#include "data/ConnectionStrings.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "editor/DataNavigator.h"
#include "editor/FieldBoxes.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Design positions in twips.
constexpr int kShortTops[slotrules::kShortSlots] = {40,   372,  704,  1036, 1368,
                                                    1700, 2032, 2364, 2696, 3036};
constexpr int kShortLabelLeft = 105;
constexpr int kShortLabelWidth = 885;
constexpr int kShortBoxLeft = 1155;
constexpr int kShortBoxWidth = 2010;
constexpr int kLineHeight = 300;
constexpr int kTallLabelLeft = 3300;
constexpr int kTallLabelWidth = 1020;
constexpr int kTallLabelTop = 45;
constexpr int kTallLabelPitch = 252;
constexpr int kTallLabelHeight = 250;
constexpr QRect kTallBox(4455, 60, 4395, 5010);
constexpr QRect kPictureBox(4440, 45, 4395, 5040);
constexpr QRect kPreview(30, 5085, 8745, 2370);
constexpr int kButtonLefts[3] = {105, 1132, 2160};
constexpr int kButtonWidth = 1005;
constexpr int kButtonHeight = 345;
constexpr int kFirstButtonRow = 3365;
constexpr int kSecondButtonRow = 3739;
constexpr int kCheckRow = 4113;
constexpr int kPointerSize = 240;
constexpr double kPreviewLeast = 600;

} // namespace

Frmedit::Frmedit(MainHost& host, QWidget* parent)
    : DocumentWindow(host,
                     {QStringLiteral("数据编辑"), QStringLiteral("数据编辑"),
                      DocumentState::EditorPreview, MainHost::EntryViewerMenu,
                      DocumentPane::KeepsDocument},
                     parent) {
    setObjectName(QStringLiteral("Frmedit"));
    initHerbarixResources();
    // The panel is laid out for nine-point type, in which its captions fit their places.
    QFont small = font();
    small.setPointSize(9);
    setFont(small);
    RichTextBox1->setHint(QStringLiteral("显示完整数据资料"));
    buildPanel();
    buildCommands();
    buildAids();
    placeControls();
    watch(RichTextBox1->viewport());
    connect(&Adodc1, &DataControl::moveComplete, this, &Frmedit::moved);
    focusFollower_ = connect(qApp, &QApplication::focusChanged, this,
                             [this](QWidget*, QWidget* now) { followFocus(now); });
    open();
}

Frmedit::~Frmedit() {
    // The controls go after this; the focus they give up is nothing to follow any more.
    disconnect(focusFollower_);
}

editstate::State Frmedit::state() const {
    if (adding_)
        return editstate::State::Adding;
    return editing_ ? editstate::State::Editing : editstate::State::Browsing;
}

void Frmedit::buildPanel() {
    for (int i = 0; i < slotrules::kSlots; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Labban%1").arg(i));
        watch(label);
        Labban[static_cast<size_t>(i)] = label;
    }
    for (int i = 0; i < slotrules::kBoxes; ++i) {
        FieldBox* box = i < slotrules::kShortSlots ? static_cast<FieldBox*>(new LineFieldBox(this))
                                                   : new TextFieldBox(this);
        box->widget()->setObjectName(QStringLiteral("Textbnd%1").arg(i));
        watch(box->widget());
        if (auto* tall = dynamic_cast<TextFieldBox*>(box))
            watch(tall->viewport());
        Textbnd[static_cast<size_t>(i)] = box;
    }
    RText = new TextFieldBox(this);
    RText->setObjectName(QStringLiteral("RText"));
    watch(RText);
    watch(RText->viewport());
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/icons/pointer.png")));
    Image1->setScaledContents(true);
    Image1->hide();
}

void Frmedit::buildCommands() {
    const auto button = [this](const char* name, const char* caption, void (Frmedit::*command)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, command);
        watch(b);
        return b;
    };
    cmdAdd = button("cmdAdd", "添加(&A)", &Frmedit::add);
    cmdedit = button("cmdedit", "编辑(&E)", &Frmedit::edit);
    cmdredo = button("cmdredo", "撤消(&R)", &Frmedit::undo);
    cmdUpdate = button("cmdUpdate", "保存(&S)", &Frmedit::save);
    cmdDelete = button("cmdDelete", "删除(&D)", &Frmedit::remove);
    cmdRefresh = button("cmdRefresh", "刷新(&U)", &Frmedit::refresh);
    const auto check = [this](const char* name, const char* caption) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QString::fromLatin1(name));
        watch(c);
        return c;
    };
    Check1 = check("Check1", "自动粘帖");
    Check2 = check("Check2", "保存确认");
    Check3 = check("Check3", "撤消确认");
    Check2->setChecked(true);
    connect(Check1, &QCheckBox::pressed, this, &Frmedit::cancelLookup);

    Adodc1Bar = new DataNavigator(this);
    connect(Adodc1Bar, &DataNavigator::hovered, this, [this] { showHint(Adodc1Bar); });
    connect(Adodc1Bar, &DataNavigator::moveRequested, this, [this](DataNavigator::Move move) {
        try {
            Recordset& rs = rows();
            const bool atEnd = move == DataNavigator::Next && rs.IsEOF();
            if (move == DataNavigator::First || (move == DataNavigator::Previous && rs.IsBOF()))
                rs.MoveFirst();
            else if (move == DataNavigator::Last || atEnd)
                rs.MoveLast();
            else if (move == DataNavigator::Previous)
                rs.MovePrevious();
            else
                rs.MoveNext();
            // Past either end the control stays on the first or the last row.
            if (rs.IsBOF() && !rs.IsEOF())
                rs.MoveFirst();
            else if (rs.IsEOF() && rs.RecordCount() > 0)
                rs.MoveLast();
        } catch (const EngineError& e) {
            host_.prompter().plain(e.description());
        }
    });
}

void Frmedit::buildAids() {
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems(slotrules::tables());
    Combo2->setToolTip(QStringLiteral("选择数据源"));
    watch(Combo2);
    connect(Combo2, &QComboBox::activated, this,
            [this](int index) { tableChosen(Combo2->itemText(index)); });

    lookupBox = new LookupBox(host_, this);
    Text1 = lookupBox->Text1;
    List1 = lookupBox->List1;
    connect(lookupBox, &LookupBox::chosen, this, &Frmedit::moveToName);

    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setUniformItemSizes(true);
    List2->hide();
    connect(List2, &QListWidget::itemDoubleClicked, this, &Frmedit::valueChosen);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->hide();
    connect(Combo1, &QComboBox::activated, this, &Frmedit::classChosen);
    connect(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (Combo1->isVisible())
            Textbnd[static_cast<size_t>(curField_)]->enter(text);
    });
}

void Frmedit::placeControls() {
    const auto place = [this](QWidget* w, const QRect& r) {
        w->setGeometry(twipsToPixels(r.left(), this), twipsToPixels(r.top(), this),
                       twipsToPixels(r.width(), this), twipsToPixels(r.height(), this));
    };
    for (int i = 0; i < slotrules::kSlots; ++i) {
        QLabel* label = Labban[static_cast<size_t>(i)];
        if (i < slotrules::kShortSlots) {
            place(label, QRect(kShortLabelLeft, kShortTops[i], kShortLabelWidth, kLineHeight));
            place(boxWidget(i), QRect(kShortBoxLeft, kShortTops[i], kShortBoxWidth, kLineHeight));
        } else {
            const int top = kTallLabelTop + (i - slotrules::kShortSlots) * kTallLabelPitch;
            place(label, QRect(kTallLabelLeft, top, kTallLabelWidth, kTallLabelHeight));
            if (i < slotrules::kPictureSlot)
                place(boxWidget(i), kTallBox);
        }
    }
    place(RText, kPictureBox);
    place(RichTextBox1, kPreview);
    QPushButton* const firstRow[] = {cmdAdd, cmdedit, cmdredo};
    QPushButton* const secondRow[] = {cmdUpdate, cmdDelete, cmdRefresh};
    QCheckBox* const checks[] = {Check1, Check2, Check3};
    for (int i = 0; i < 3; ++i) {
        place(firstRow[i], QRect(kButtonLefts[i], kFirstButtonRow, kButtonWidth, kButtonHeight));
        place(secondRow[i], QRect(kButtonLefts[i], kSecondButtonRow, kButtonWidth, kButtonHeight));
        place(checks[i], QRect(kButtonLefts[i], kCheckRow, kButtonWidth, kLineHeight));
    }
    place(Adodc1Bar, QRect(90, 4395, 3075, 330));
    place(Combo2, QRect(75, 4755, 1530, kLineHeight));
    place(Text1, QRect(1635, 4756, 1530, kLineHeight));
    place(List1, QRect(1620, 2910, 1545, 1860));
    place(List2, QRect(4470, 3765, 4125, 1290));
    place(Combo1, QRect(315, 45, 2190, kLineHeight));
    Image1->resize(twipsToPixels(kPointerSize, this), twipsToPixels(kPointerSize, this));
}

void Frmedit::open() {
    // Every step runs whatever became of the one before; the first failure to read the table is
    // reported once the window stands.
    QString failure;
    const auto attempt = [&failure](const auto& step) {
        try {
            step();
        } catch (const EngineError& e) {
            if (failure.isEmpty())
                failure = e.description();
        }
    };
    host_.ProgressBarResite();
    attempt([this] {
        Adodc1.SetConnectionString(connection::referenceConnectionString(host_.programDirectory()));
        Adodc1.SetCommandType(DataControl::TableName);
        Adodc1.SetRecordSource(schema::drugTable);
        Adodc1.Refresh();
    });
    layOutDrugTable(true);
    attempt([this] { Adodc1.Refresh(); });
    arrange(editstate::controlsFor(editstate::State::Browsing));
    Combo2->setCurrentIndex(0);
    tableChosen(Combo2->currentText());
    longField_ = slotrules::kPictureSlot;
    RText->raise();
    host_.hideProgress();
    host_.setStatusText(MainHost::StatePanel, QString());
    if (!failure.isEmpty())
        host_.prompter().plain(failure);
}

void Frmedit::watch(QWidget* widget) {
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

int Frmedit::slotOf(const QObject* watched) const {
    for (int i = 0; i < slotrules::kBoxes; ++i) {
        const QWidget* box = boxWidget(i);
        if (watched == box)
            return i;
        if (const auto* tall = dynamic_cast<const QAbstractScrollArea*>(box);
            tall != nullptr && watched == tall->viewport())
            return i;
    }
    if (watched == RText || watched == RText->viewport())
        return slotrules::kPictureSlot;
    return -1;
}

QString Frmedit::hintFor(QObject* watched) const {
    const struct {
        const QObject* control;
        const char* hint;
    } hints[] = {
        {Check1, "若选中，在添加新数据或对数据修改时，点击文本框可自动粘帖剪贴板中的内容。"},
        {Check2, "若选中，在保存对数据的修改时，自动弹出确认窗口。"},
        {Check3, "若选中，在撤消对数据的修改时，自动弹出确认窗口。"},
        {cmdAdd, "添加新数据"},
        {cmdedit, "编辑数据"},
        {cmdDelete, "删除当前显示的记录"},
        {cmdredo, "取消对数据的修改"},
        {cmdRefresh, "刷新数据库资源"},
        {cmdUpdate, "保存新添加的数据或对数据的修改"},
        {RText, "图片"},
        {RText->viewport(), "图片"},
        {Combo2, "选择数据源"},
    };
    for (const auto& h : hints)
        if (h.control == watched)
            return QString::fromUtf8(h.hint);
    if (watched == Adodc1Bar)
        return positionTip_ + QStringLiteral("点击箭头移动查看数据。");
    const int slot = slotOf(watched);
    if (slot >= 0 && slot < slotrules::kBoxes)
        return Labban[static_cast<size_t>(slot)]->text();
    return {};
}

void Frmedit::showHint(QObject* watched) {
    host_.setStatusText(MainHost::HintPanel, hintFor(watched));
}

bool Frmedit::eventFilter(QObject* watched, QEvent* event) {
    const int slot = slotOf(watched);
    switch (event->type()) {
    case QEvent::MouseMove:
        showHint(watched);
        break;
    case QEvent::MouseButtonPress:
        if (watched == RichTextBox1->viewport() || slot == slotrules::kPictureSlot)
            cancelLookup();
        for (int i = 0; i < slotrules::kSlots; ++i) {
            if (watched == Labban[static_cast<size_t>(i)]) {
                labelClicked(i);
                return true;
            }
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && slot >= 0 &&
            slot < slotrules::kBoxes)
            boxClicked(slot);
        break;
    case QEvent::MouseButtonDblClick:
        if (slot >= 0 && slot < slotrules::kBoxes)
            boxDoubleClicked(slot);
        break;
    case QEvent::FocusIn:
        if (slot == slotrules::kPictureSlot)
            markPicture();
        else if (slot >= 0 && watched == boxWidget(slot))
            Imgshow(slot);
        break;
    case QEvent::KeyPress:
        if (slot >= 0 && slot < slotrules::kBoxes)
            return keyTyped(slot, static_cast<QKeyEvent*>(event));
        break;
    case QEvent::InputMethod:
        if (slot >= 0 && slot < slotrules::kBoxes)
            filterInput(slot, event);
        break;
    default:
        break;
    }
    return DocumentWindow::eventFilter(watched, event);
}

void Frmedit::mousePressEvent(QMouseEvent* event) {
    cancelLookup();
    DocumentWindow::mousePressEvent(event);
}

void Frmedit::resizeEvent(QResizeEvent* event) {
    DocumentWindow::resizeEvent(event);
    const double width = pixelsToTwips(this->width(), this);
    const double height = pixelsToTwips(this->height(), this);
    const auto px = [this](double twips) { return twipsToPixels(std::max(0.0, twips), this); };
    for (int i = slotrules::kShortSlots; i < slotrules::kBoxes; ++i) {
        QWidget* box = boxWidget(i);
        box->resize(px(width - kTallBox.left() - 30), box->height());
    }
    const double pictureWidth = width - kPictureBox.left() - 10;
    RText->resize(px(pictureWidth), RText->height());
    List2->resize(px(pictureWidth - 330), List2->height());
    // A pane squeezed to nothing would scroll its first line away to keep the caret in view.
    RichTextBox1->resize(px(width - 45),
                         px(std::max(kPreviewLeast, height - kPictureBox.height() - 60)));
}

QWidget* Frmedit::boxWidget(int slot) const {
    return slot == slotrules::kPictureSlot ? static_cast<QWidget*>(RText)
                                           : Textbnd[static_cast<size_t>(slot)]->widget();
}
