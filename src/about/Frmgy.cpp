#include "about/Frmgy.h"

#include "HerbarixResources.h"
#include "platform/MainHost.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

Frmgy::Frmgy(MainHost& host, std::function<void(const QUrl&)> openUrl, QWidget* parent)
    : QDialog(parent), imgIcon(makeLabel(QStringLiteral("imgIcon"), QString(), this)),
      lblTitle(makeLabel(QStringLiteral("lblTitle"), QStringLiteral("软件名称：Herbarix"), this)),
      lblDistribute(
          makeLabel(QStringLiteral("lblDistribute"), QStringLiteral("软件版本：1.2"), this)),
      lblInfo(makeLabel(QStringLiteral("lblInfo"), QStringLiteral("主页："), this)),
      lblWww(makeLabel(QStringLiteral("lblWww"),
                       siteName() + QStringLiteral("（") + siteAddress() + QStringLiteral("）"),
                       this)),
      lblComments(makeLabel(QStringLiteral("lblComments"), QStringLiteral("与我联系："), this)),
      lblSmtp(makeLabel(QStringLiteral("lblSmtp"), mailAddress(), this)), Line1(new QFrame(this)),
      cmdOK(new QPushButton(QStringLiteral("确定"), this)), host_(host),
      openUrl_(std::move(openUrl)) {
    setObjectName(QStringLiteral("Frmgy"));
    setWindowTitle(QStringLiteral("关于"));
    setModal(true);

    initHerbarixResources();
    imgIcon->setPixmap(QPixmap(QStringLiteral(":/icons/herbarix.png")));
    imgIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    lblTitle->setFont(titleFont);

    for (QLabel* link : {lblWww, lblSmtp}) {
        setTextColor(link, QColor(0, 0, 255));
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }

    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QGridLayout;
    text->setHorizontalSpacing(4);
    text->setVerticalSpacing(10);
    text->addWidget(lblTitle, 0, 0, 1, 2);
    text->addWidget(lblDistribute, 1, 0, 1, 2);
    text->addWidget(lblInfo, 2, 0);
    text->addWidget(lblWww, 2, 1);
    text->addWidget(lblComments, 3, 0);
    text->addWidget(lblSmtp, 3, 1);
    text->setColumnStretch(1, 1);

    auto* top = new QHBoxLayout;
    top->setSpacing(20);
    top->addWidget(imgIcon);
    top->addLayout(text, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdOK);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);
    layout->addLayout(top);
    layout->addWidget(Line1);
    layout->addLayout(bottom);
    setFixedSize(sizeHint());
}

bool Frmgy::eventFilter(QObject* watched, QEvent* event) {
    if (watched != lblWww && watched != lblSmtp)
        return QDialog::eventFilter(watched, event);
    auto* link = static_cast<QLabel*>(watched);
    if (event->type() == QEvent::MouseButtonPress) {
        setTextColor(link, QColor(255, 0, 0));
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // The release comes to the label that took the press, wherever the pointer is now;
        // the link opens only when the button comes up over it.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        setTextColor(link, QColor(0, 0, 255));
        if (mouse->button() == Qt::LeftButton && link->rect().contains(mouse->position().toPoint()))
            openLink(link);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Frmgy::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        host_.setStatusText(MainHost::TitlePanel, QStringLiteral("关于"));
    QDialog::changeEvent(event);
}

void Frmgy::mousePressEvent(QMouseEvent* event) {
    backgroundPressed_ =
        event->button() == Qt::LeftButton && isBackground(event->position().toPoint());
    QDialog::mousePressEvent(event);
}

void Frmgy::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = backgroundPressed_ && event->button() == Qt::LeftButton &&
                       isBackground(event->position().toPoint());
    backgroundPressed_ = false;
    QDialog::mouseReleaseEvent(event);
    if (click)
        accept();
}

// The window itself or the separator line, which stands on the background.
bool Frmgy::isBackground(const QPoint& position) const {
    if (!rect().contains(position))
        return false;
    QWidget* child = childAt(position);
    return child == nullptr || child == Line1;
}

// The shell's answer is not checked: a link that fails to open leaves the window as it is.
void Frmgy::openLink(QLabel* link) {
    openUrl_(QUrl(link == lblWww ? siteAddress() : QStringLiteral("mailto:") + mailAddress()));
}
