#include "app/Frmwelcom.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

Frmwelcom::Frmwelcom(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), Timer1(new QTimer(this)) {
    setObjectName(QStringLiteral("Frmwelcom"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(480, 280);

    auto* title = new QLabel(QStringLiteral("Herbarix V1.2"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big(QStringLiteral("Noto Serif CJK SC"), 26, QFont::Bold);
    title->setFont(big);
    title->setStyleSheet(QStringLiteral("color: #1f5130;"));
    auto* subtitle = new QLabel(QStringLiteral("中药学数据库"), this);
    subtitle->setFont(QFont(QStringLiteral("Noto Serif CJK SC"), 14));
    subtitle->setStyleSheet(QStringLiteral("color: #2e6b40;"));
    auto* web = new QLabel(QStringLiteral("主页：https://herbarix.example.org"), this);
    auto* mail = new QLabel(QStringLiteral("与我联系：herbarix@example.org"), this);
    for (QLabel* label : {web, mail})
        label->setStyleSheet(QStringLiteral("color: #40554a;"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(36, 40, 36, 28);
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addStretch();
    layout->addWidget(web);
    layout->addWidget(mail);

    Timer1->setSingleShot(true);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &Frmwelcom::unload);
    Timer1->start();
}

void Frmwelcom::mousePressEvent(QMouseEvent*) {
    unload();
}

void Frmwelcom::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(0xf4, 0xf1, 0xe6));
    fill.setColorAt(1, QColor(0xdc, 0xe8, 0xd2));
    painter.fillRect(rect(), fill);
    painter.setPen(QPen(QColor(0x2e, 0x6b, 0x40), 2));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void Frmwelcom::unload() {
    if (done_)
        return;
    done_ = true;
    Timer1->stop();
    // The splash is gone before the login window shows.
    close();
    emit finished();
}
