#include "browse/FrmTvw.h"

#include "browse/CatalogueBuilder.h"
#include "browse/LookupBox.h"
#include "browse/SmartLookup.h"
#include "data/ConnectionStrings.h"
#include "data/DataControl.h"
#include "data/Database.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "editor/RowRendering.h"
#include "platform/ActivationFollower.h"
#include "platform/AppState.h"
#include "platform/MainHost.h"
#include "platform/PointerShape.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTreeWidget>

#include <cmath>

namespace {

const QString& kDrugTag = schema::drugTable;
const QString kRoot = QStringLiteral("中药学");
constexpr int kClosedPicture = 1;
constexpr int kOpenPicture = 2;
constexpr int kLeafPicture = 3;

} // namespace

FrmTvw::FrmTvw(MainHost& host, QWidget* parent)
    : QWidget(parent), tvwDB(new QTreeWidget(this)),
      Label1(new QLabel(QStringLiteral("智能查找："), this)), lookupBox(new LookupBox(host, this)),
      Text1(lookupBox->Text1), List1(lookupBox->List1), host_(host) {
    setObjectName(QStringLiteral("FrmTvw"));
    setWindowTitle(QStringLiteral("数据目录"));
    setMouseTracking(true);
    ImageList1[0] = QIcon(QStringLiteral(":/icons/tree-closed.png"));
    ImageList1[1] = QIcon(QStringLiteral(":/icons/tree-open.png"));
    ImageList1[2] = QIcon(QStringLiteral(":/icons/tree-leaf.png"));

    tvwDB->setObjectName(QStringLiteral("tvwDB"));
    tvwDB->header()->hide();
    tvwDB->setMouseTracking(true);
    tvwDB->setUniformRowHeights(true);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMouseTracking(true);
    for (QWidget* w : {static_cast<QWidget*>(tvwDB->viewport()), static_cast<QWidget*>(Label1)})
        w->installEventFilter(this);

    connect(tvwDB, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { nodeClicked(node); });
    // Walking the tree with the keys shows each drug too, as a click on it does.
    connect(tvwDB, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (node != nullptr && QApplication::mouseButtons() == Qt::NoButton && tvwDB->hasFocus())
            nodeClicked(node);
    });
    connect(tvwDB, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* node) { setPicture(node, kOpenPicture); });
    connect(tvwDB, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* node) { setPicture(node, kClosedPicture); });
    connect(lookupBox, &LookupBox::chosen, this,
            [this](const QString& name) { showtext(smartlookup::entryStatement(name)); });

    followActivation(this, [this] { activated(); });

    host_.dataControl().SetConnectionString(
        connection::referenceConnectionString(host_.programDirectory()));
    CreatItem();
    finishBuilding();
}

void FrmTvw::activated() {
    host_.setStatusText(MainHost::TitlePanel, QStringLiteral("数据浏览"));
}

QTreeWidgetItem* FrmTvw::addNode(QTreeWidgetItem* parent, const QString& text, const QString& tag,
                                 int picture) {
    auto* node = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tvwDB);
    node->setText(0, text);
    node->setData(0, TagRole, tag);
    setPicture(node, picture);
    return node;
}

void FrmTvw::setPicture(QTreeWidgetItem* node, int picture) {
    node->setData(0, PictureRole, picture);
    node->setIcon(0, ImageList1[picture - 1]);
}

void FrmTvw::CreatItem() {
    PointerShape busy(Qt::BusyCursor);
    host_.ProgressBarResite();
    CatalogueBuilder builder(host_.dataControl(),
                             [this](int percent) { host_.setProgress(percent); });
    const CatalogueBuilder::Result result = builder.build();
    if (result.counted)
        placeNodes(result.classes);
    busy.normal();
    switch (result.outcome) {
    case CatalogueBuilder::Outcome::Built:
        break;
    case CatalogueBuilder::Outcome::NoRecords:
        host_.prompter().information(QStringLiteral("数据库中没有记录！"));
        break;
    case CatalogueBuilder::Outcome::NoClasses:
        host_.prompter().information(QStringLiteral("数据库中没有相关数据。"));
        break;
    case CatalogueBuilder::Outcome::Failed:
        host_.prompter().message(
            {QStringLiteral("错误信息：") + QString::number(result.error->number()),
             result.error->description(), MessageBoxSpec::Exclamation});
        break;
    }
    host_.hideProgress();
    host_.setStatusText(MainHost::StatePanel, QString());
}

void FrmTvw::placeNodes(const QList<CatalogueClass>& classes) {
    tvwDB->clear();
    QTreeWidgetItem* root = addNode(nullptr, kRoot, kRoot, kClosedPicture);
    for (const CatalogueClass& drugClass : classes) {
        QTreeWidgetItem* classNode = addNode(root, drugClass.name, kDrugTag, kClosedPicture);
        QList<QTreeWidgetItem*> leaves;
        leaves.reserve(drugClass.drugs.size());
        for (const QString& name : drugClass.drugs) {
            auto* leaf = new QTreeWidgetItem;
            leaf->setText(0, name);
            leaf->setData(0, KeyRole, name);
            leaf->setData(0, TagRole, kDrugTag);
            setPicture(leaf, kLeafPicture);
            leaves.append(leaf);
        }
        classNode->addChildren(leaves);
    }
}

void FrmTvw::finishBuilding() {
    QList<QTreeWidgetItem*> pending;
    for (int i = 0; i < tvwDB->topLevelItemCount(); ++i)
        pending << tvwDB->topLevelItem(i);
    while (!pending.isEmpty()) {
        QTreeWidgetItem* node = pending.takeLast();
        setPicture(node, node->childCount() == 0 ? kLeafPicture : kClosedPicture);
        for (int i = 0; i < node->childCount(); ++i)
            pending << node->child(i);
    }
}

void FrmTvw::showtext(const QString& sql) {
    DataControl& data = host_.dataControl();
    data.SetCommandType(DataControl::SqlText);
    data.SetRecordSource(sql);
    try {
        data.Refresh();
        data.Recordset()->MoveFirst();
    } catch (const EngineError&) {
        // The viewer shows whatever the statement gave: nothing, when it failed.
    }
    if (QTextEdit* viewer = host_.state().panes.pane(DocumentState::EntryViewer))
        writeRow(viewer, data.Recordset(), 1);
}

void FrmTvw::nodeClicked(QTreeWidgetItem* node) {
    try {
        if (node->childCount() == 0 && node->data(0, TagRole).toString() == kDrugTag)
            showtext(smartlookup::entryStatement(node->text(0)));
    } catch (const EngineError& e) {
        host_.prompter().plain(e.description());
    }
}

NameListModel* FrmTvw::matches() const {
    return lookupBox->matches();
}

QString FrmTvw::selectedMatch() const {
    return lookupBox->selectedMatch();
}

bool FrmTvw::eventFilter(QObject* watched, QEvent* event) {
    // The lookup box and its list look after themselves (LookupBox).
    if (event->type() == QEvent::MouseButtonPress)
        lookupBox->cancel();
    if (event->type() == QEvent::MouseMove)
        host_.setStatusText(MainHost::HintPanel, watched == tvwDB->viewport()
                                                     ? QStringLiteral("点击，可查看选中的资料。")
                                                     : QString());
    return QWidget::eventFilter(watched, event);
}

void FrmTvw::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const auto px = [this](double twips) { return twipsToPixels(std::max(0.0, twips), this); };
    const auto tw = [this](int pixels) { return pixelsToTwips(pixels, this); };
    const double width = tw(this->width());
    const double height = tw(this->height());
    const int boxHeight = Text1->sizeHint().height();
    const double box = tw(boxHeight);
    const int labelWidth = Label1->sizeHint().width() + px(60);
    tvwDB->setGeometry(px(30), px(30), px(width - 45), px(height - 90 - box));
    const int boxTop = px(height - 35 - box);
    Label1->setGeometry(px(30), boxTop, labelWidth - px(30), boxHeight);
    Text1->setGeometry(labelWidth, boxTop, px(width - tw(labelWidth) - 30), boxHeight);
    const int listHeight = px(std::min(2400.0, height / 2));
    List1->setGeometry(Text1->x(), boxTop - listHeight, Text1->width(), listHeight);
    emit widthChanged();
}

void FrmTvw::mouseMoveEvent(QMouseEvent* event) {
    const double x = pixelsToTwips(qRound(event->position().x()), this);
    setCursor(x > pixelsToTwips(width(), this) - 45 ? Qt::SizeHorCursor : Qt::ArrowCursor);
    if (event->buttons().testFlag(Qt::LeftButton) && x > 2000 && x < 6000) {
        QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget()) != nullptr
                             ? parentWidget()
                             : static_cast<QWidget*>(this);
        frame->resize(frame->width() + twipsToPixels(x, this) - width(), frame->height());
    }
    host_.setStatusText(MainHost::HintPanel, QString());
    QWidget::mouseMoveEvent(event);
}
