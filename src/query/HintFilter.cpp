#include "query/HintFilter.h"

#include "platform/MainHost.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>

HintFilter::HintFilter(MainHost& host, QObject* parent) : QObject(parent), host_(host) {}

void HintFilter::watch(QWidget* control) {
    QList<QWidget*> parts{control};
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        parts << area->viewport();
    if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->lineEdit())
        parts << combo->lineEdit();
    for (QWidget* part : parts) {
        part->setMouseTracking(true);
        part->installEventFilter(this);
        controls_.insert(part, control);
    }
}

bool HintFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        if (QWidget* control = controls_.value(watched))
            host_.setStatusText(MainHost::HintPanel, control->toolTip());
    }
    return QObject::eventFilter(watched, event);
}
