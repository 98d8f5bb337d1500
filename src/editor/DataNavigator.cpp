#include "editor/DataNavigator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// The arrows of the control, drawn as text so that they follow the caption's font: first and
// last carry a bar before or after the triangle. They show the control's own tool tip.
const char* const kArrows[] = {"|◀", "◀", "▶", "▶|"};

} // namespace

DataNavigator::DataNavigator(QWidget* parent)
    : QFrame(parent), caption_(new QLabel(this)), buttons_{} {
    setObjectName(QStringLiteral("Adodc1"));
    setMouseTracking(true);
    setAutoFillBackground(true);
    QFont song(QStringLiteral("Noto Serif CJK SC"));
    song.setStyleHint(QFont::Serif);
    setFont(song);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    for (int move = First; move <= Last; ++move) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(kArrows[move]));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(move == Previous || move == Next);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this,
                [this, move] { emit moveRequested(static_cast<Move>(move)); });
        buttons_[move] = button;
    }
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setMouseTracking(true);
    caption_->installEventFilter(this);
    layout->addWidget(buttons_[First]);
    layout->addWidget(buttons_[Previous]);
    layout->addWidget(caption_, 1);
    layout->addWidget(buttons_[Next]);
    layout->addWidget(buttons_[Last]);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void DataNavigator::setCaption(const QString& caption) {
    caption_->setText(caption);
}

QString DataNavigator::caption() const {
    return caption_->text();
}

bool DataNavigator::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove)
        emit hovered();
    return QFrame::eventFilter(watched, event);
}

void DataNavigator::mouseMoveEvent(QMouseEvent* event) {
    emit hovered();
    QFrame::mouseMoveEvent(event);
}
