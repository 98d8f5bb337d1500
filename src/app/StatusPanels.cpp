#include "app/StatusPanels.h"

#include "platform/Twips.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QTimer>

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent), clock_(new QTimer(this)) {
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(true);
    const int widths[5] = {2540, 2540, 11456, 2117, 1693};
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(twipsToPixels(i == 2 ? 2540 : widths[i], this));
        if (i != 2)
            label->setFixedWidth(twipsToPixels(widths[i], this));
        addPermanentWidget(label, i == 2 ? 1 : 0);
        panels_[static_cast<size_t>(i)] = label;
    }
    connect(clock_, &QTimer::timeout, this, &StatusPanels::showClock);
    clock_->start(1000);
    showClock();
}

void StatusPanels::setText(int panel, const QString& text) {
    if (panel >= 1 && panel <= 5)
        panels_[static_cast<size_t>(panel - 1)]->setText(text);
}

QString StatusPanels::text(int panel) const {
    return panel >= 1 && panel <= 5 ? panels_[static_cast<size_t>(panel - 1)]->text() : QString();
}

QRect StatusPanels::hintPanelGeometry() const {
    return panels_[2]->geometry();
}

void StatusPanels::showClock() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    panels_[3]->setText(locale.toString(now.date(), QLocale::ShortFormat));
    panels_[4]->setText(locale.toString(now.time(), QLocale::ShortFormat));
}
