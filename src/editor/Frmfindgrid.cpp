#include "editor/Frmfindgrid.h"

#include "editor/RecordsetModel.h"
#include "editor/RowRendering.h"
#include "platform/MainHost.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QTableView>

Frmfindgrid::Frmfindgrid(MainHost& host, QWidget* parent)
    : DocumentWindow(host,
                     {QStringLiteral("数据浏览"), QStringLiteral("数据查询"),
                      DocumentState::GridText, MainHost::ResultGridMenu, DocumentPane::NoDocument},
                     parent),
      DataGrid1(new QTableView(this)), model_(new RecordsetModel(this)) {
    setObjectName(QStringLiteral("Frmfindgrid"));

    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setToolTip(QStringLiteral("双击可浏览完整的数据。"));
    DataGrid1->setModel(model_);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->viewport()->setMouseTracking(true);
    DataGrid1->viewport()->installEventFilter(this);
    connect(DataGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &Frmfindgrid::showCurrentRow);

    RichTextBox1->setToolTip(QStringLiteral("双击可浏览多个数据。"));
    RichTextBox1->hide();
    connect(RichTextBox1, &DocumentPane::doubleClicked, this, &Frmfindgrid::showGrid);
    connect(RichTextBox1, &DocumentPane::mouseMoved, this, &Frmfindgrid::clearMenuHideRequested);
}

void Frmfindgrid::bind(DataControl& control) {
    model_->setDataControl(&control);
}

void Frmfindgrid::unbind() {
    model_->setDataControl(nullptr);
}

void Frmfindgrid::showGrid() {
    RichTextBox1->hide();
    DataGrid1->show();
}

void Frmfindgrid::showText() {
    DataGrid1->hide();
    RichTextBox1->show();
}

void Frmfindgrid::showCurrentRow(const QModelIndex& current) {
    if (!current.isValid())
        return;
    model_->moveTo(current.row());
    showfields(RichTextBox1, host_.dataControl());
}

bool Frmfindgrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DataGrid1->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            showfields(RichTextBox1, host_.dataControl());
            showText();
        } else if (event->type() == QEvent::MouseMove) {
            emit clearMenuHideRequested();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Frmfindgrid::resizeEvent(QResizeEvent* event) {
    const double width = pixelsToTwips(this->width(), this);
    const double height = pixelsToTwips(this->height(), this);
    const auto px = [this](double twips) { return twipsToPixels(qMax(0.0, twips), this); };
    DataGrid1->setGeometry(px(60), 0, px(width - 90), px(height - 35));
    RichTextBox1->setGeometry(px(30), 0, px(width - 30), px(height - 20));
    QWidget::resizeEvent(event);
}

void Frmfindgrid::mouseMoveEvent(QMouseEvent* event) {
    emit clearMenuHideRequested();
    DocumentWindow::mouseMoveEvent(event);
}
