#include "query/ClearMenu.h"

#include "query/TabSetup.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

ClearMenu::ClearMenu(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Picture1"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    const QStringList captions = tabCaptions() + QStringList{QStringLiteral("全部清除")};
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(0);
    for (int i = 0; i < 9; ++i) {
        auto* item = new QLabel(captions.at(i), this);
        item->setObjectName(QStringLiteral("Lblmnu%1").arg(i));
        item->setAutoFillBackground(true);
        item->setMouseTracking(true);
        item->setContentsMargins(8, 2, 8, 2);
        item->installEventFilter(this);
        Lblmnu.at(static_cast<size_t>(i)) = item;
        // The clauses that shape the rows, those that shape their display, and all of them.
        if (i == 5 || i == AllItem)
            column->addWidget(divider(this));
        column->addWidget(item);
    }
    highlight(-1);
    hide();
}

void ClearMenu::toggle() {
    highlight(-1);
    setVisible(isHidden());
    if (!isHidden()) {
        raise();
        setFocus();
    }
}

void ClearMenu::highlight(int index) {
    lit_ = index;
    for (int i = 0; i < 9; ++i) {
        QLabel* item = Lblmnu.at(static_cast<size_t>(i));
        QPalette colours = item->palette();
        const bool lit = i == index;
        colours.setColor(QPalette::Window,
                         palette().color(lit ? QPalette::Highlight : QPalette::Button));
        colours.setColor(QPalette::WindowText,
                         palette().color(lit ? QPalette::HighlightedText : QPalette::ButtonText));
        item->setPalette(colours);
    }
}

bool ClearMenu::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 9; ++i) {
        if (watched != Lblmnu.at(static_cast<size_t>(i)))
            continue;
        if (event->type() == QEvent::MouseMove)
            highlight(i);
        else if (event->type() == QEvent::MouseButtonRelease &&
                 static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            emit chosen(i);
    }
    return QFrame::eventFilter(watched, event);
}

void ClearMenu::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Down:
        highlight((lit_ + 1) % 9);
        break;
    case Qt::Key_Up:
        highlight(lit_ <= 0 ? AllItem : lit_ - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (lit_ >= 0)
            emit chosen(lit_);
        break;
    case Qt::Key_Escape:
        hide();
        break;
    default:
        QFrame::keyPressEvent(event);
    }
}
