#include "browse/FrmTvw.h"

#include "browse/CatalogueBuilder.h"
#include "browse/NameListModel.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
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
      Label1(new QLabel(QStringLiteral("智能查找："), this)), Text1(new QLineEdit(this)),
      List1(new QListView(this)), host_(host), matches_(new NameListModel(this)) {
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
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMouseTracking(true);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setModel(matches_);
    List1->setUniformItemSizes(true);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setMouseTracking(true);
    List1->hide();
    for (QWidget* w :
         {static_cast<QWidget*>(tvwDB->viewport()), static_cast<QWidget*>(Label1),
          static_cast<QWidget*>(Text1), static_cast<QWidget*>(List1), List1->viewport()})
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
    connect(Text1, &QLineEdit::textChanged, this, &FrmTvw::lookup);
    // The match list reads its rows from the file for as long as it shows them; when the
    // database is released it lets go of them.
    connect(&host_.dataControl(), &DataControl::connectionReleased, this, &FrmTvw::cancelLookup);
    connect(List1, &QListView::doubleClicked, this, &FrmTvw::openFromList);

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

QString FrmTvw::selectedMatch() const {
    const QModelIndex current = List1->currentIndex();
    return current.isValid() ? matches_->text(current.row()) : QString();
}

void FrmTvw::lookup() {
    PointerShape busy(Qt::WaitCursor);
    const QString text = Text1->text();
    try {
        if (!text.isEmpty()) {
            matches_->clear();
            List1->show();
            List1->raise();
            DataControl& data = host_.dataControl();
            data.SetCommandType(DataControl::SqlText);
            data.SetRecordSource(smartlookup::statement(text));
            data.Refresh();
            if (data.Recordset()->RecordCount() > 0)
                matches_->setRows(data.SharedRecordset(),
                                  static_cast<int>(data.Recordset()->FieldNames().indexOf(
                                      QStringLiteral("名称"))));
        } else {
            List1->hide();
            matches_->clear();
        }
        if (matches_->rowCount() > 0)
            List1->setCurrentIndex(matches_->index(0));
    } catch (const EngineError& e) {
        busy.normal();
        host_.prompter().plain(e.description());
    }
}

void FrmTvw::openFromList() {
    const QString name = selectedMatch();
    if (!name.isEmpty())
        showtext(smartlookup::entryStatement(name));
    cancelLookup();
    Text1->setFocus();
}

void FrmTvw::openFromBox() {
    const QString name = selectedMatch();
    if (!name.isEmpty())
        showtext(smartlookup::entryStatement(name));
    cancelLookup();
}

void FrmTvw::cancelLookup() {
    List1->hide();
    matches_->clear();
    Text1->clear();
}

bool FrmTvw::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        if (watched == Text1 && opens) {
            openFromBox();
            return key == Qt::Key_Space; // a blank is never typed into the box
        }
        if (watched == List1 && opens) {
            openFromList();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == tvwDB->viewport())
            cancelLookup();
        if (watched == Label1)
            cancelLookup();
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == Text1) {
            Text1->setSelection(0, static_cast<int>(Text1->text().trimmed().size()));
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (watched == tvwDB->viewport()) {
            host_.setStatusText(MainHost::HintPanel, QStringLiteral("点击，可查看选中的资料。"));
        } else if (watched == Text1) {
            host_.setStatusText(MainHost::HintPanel,
                                QStringLiteral("可以按“名称”、“笔画”、“拼音”智能查找。"));
        } else if (watched == List1 || watched == List1->viewport()) {
            host_.setStatusText(MainHost::HintPanel,
                                QStringLiteral("双击或按回车键即可查看资料。"));
        } else if (watched == Label1) {
            host_.setStatusText(MainHost::HintPanel, QString());
        }
        break;
    default:
        break;
    }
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
