#include "app/FrmProBar.h"

#include <QProgressBar>

FrmProBar::FrmProBar(QWidget* parent) : QWidget(parent), ProgressBar1(new QProgressBar(this)) {
    setObjectName(QStringLiteral("FrmProBar"));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    hide();
}

void FrmProBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ProgressBar1->setGeometry(rect());
}
