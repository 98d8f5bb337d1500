#include "browse/LookupBox.h"

#include "browse/NameListModel.h"
#include "browse/SmartLookup.h"
#include "data/DataControl.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "platform/MainHost.h"
#include "platform/PointerShape.h"
#include "platform/Prompter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>

LookupBox::LookupBox(MainHost& host, QWidget* parent)
    : QObject(parent), Text1(new QLineEdit(parent)), List1(new QListView(parent)), host_(host),
      matches_(new NameListModel(this)) {
    Text1->setObjectName(QStringLiteral("Text1"));
    List1->setObjectName(QStringLiteral("List1"));
    List1->setModel(matches_);
    List1->setUniformItemSizes(true);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->hide();
    for (QWidget* watched :
         {static_cast<QWidget*>(Text1), static_cast<QWidget*>(List1), List1->viewport()}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
    connect(Text1, &QLineEdit::textChanged, this, &LookupBox::lookup);
    connect(List1, &QListView::doubleClicked, this, [this] { choose(true); });
    connect(&host_.dataControl(), &DataControl::connectionReleased, this, &LookupBox::cancel);
}

QString LookupBox::selectedMatch() const {
    const QModelIndex current = List1->currentIndex();
    return current.isValid() ? matches_->text(current.row()) : QString();
}

void LookupBox::hideMatches() {
    List1->hide();
    matches_->clear();
}

void LookupBox::cancel() {
    hideMatches();
    Text1->clear();
}

void LookupBox::lookup() {
    PointerShape busy;
    const QString text = Text1->text();
    try {
        matches_->clear();
        if (text.isEmpty()) {
            List1->hide();
            return;
        }
        List1->show();
        List1->raise();
        DataControl& data = host_.dataControl();
        data.SetCommandType(DataControl::SqlText);
        data.SetRecordSource(smartlookup::statement(text));
        data.Refresh();
        Recordset* rs = data.Recordset();
        if (rs->RecordCount() > 0)
            matches_->setRows(data.SharedRecordset(),
                              static_cast<int>(rs->FieldNames().indexOf(QStringLiteral("名称"))));
        if (matches_->rowCount() > 0)
            List1->setCurrentIndex(matches_->index(0));
    } catch (const EngineError& e) {
        busy.normal();
        host_.prompter().plain(e.description());
    }
}

void LookupBox::choose(bool fromList) {
    const QString name = selectedMatch();
    if (!name.isEmpty())
        emit chosen(name);
    cancel();
    if (fromList)
        Text1->setFocus();
}

bool LookupBox::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
            break;
        const bool inList = watched == List1;
        choose(inList);
        // A blank is never typed into the box.
        return inList || key == Qt::Key_Space;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == Text1) {
            Text1->setSelection(0, static_cast<int>(Text1->text().trimmed().size()));
            return true;
        }
        break;
    case QEvent::MouseMove:
        host_.setStatusText(MainHost::HintPanel,
                            watched == Text1
                                ? QStringLiteral("可以按“名称”、“笔画”、“拼音”智能查找。")
                                : QStringLiteral("双击或按回车键即可查看资料。"));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
