/*
 * Lays out four arrow buttons around a centred caption label, and sends every arrow click to
 * move(), which compares the clicked button with the members to choose the recordset movement.
 * There is no recordset state of its own: each click reads the data control's current recordset
 * afresh.
 */
#include "users/AccountNavigator.h"

#include "data/DataControl.h"
#include "data/EngineError.h"
#include "data/Recordset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// Builds one text-only arrow button; the object name lets the button be found by name.
QToolButton* arrow(const QString& name, const QString& face, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(face);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setToolTip(tip);
    return button;
}

} // namespace

// The members are initialised in their declared order, so the four buttons exist before the
// constructor body lays them out and connects them.
AccountNavigator::AccountNavigator(DataControl& control, QWidget* parent)
    : QWidget(parent), cmdFirst(arrow(QStringLiteral("cmdFirst"), QStringLiteral("|◀"),
                                      QStringLiteral("第一个"), this)),
      cmdPrevious(arrow(QStringLiteral("cmdPrevious"), QStringLiteral("◀"),
                        QStringLiteral("上一个"), this)),
      cmdNext(
          arrow(QStringLiteral("cmdNext"), QStringLiteral("▶"), QStringLiteral("下一个"), this)),
      cmdLast(
          arrow(QStringLiteral("cmdLast"), QStringLiteral("▶|"), QStringLiteral("最后一个"), this)),
      control_(control), caption_(new QLabel(this)) {
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cmdFirst);
    layout->addWidget(cmdPrevious);
    // The stretch factor of 1 gives the caption all spare width, so the arrows keep their own
    // size.
    layout->addWidget(caption_, 1);
    layout->addWidget(cmdNext);
    layout->addWidget(cmdLast);
    for (QToolButton* button : {cmdFirst, cmdPrevious, cmdNext, cmdLast})
        connect(button, &QToolButton::clicked, this, [this, button] { move(button); });
}

void AccountNavigator::setCaption(const QString& caption) {
    caption_->setText(caption);
}

QString AccountNavigator::caption() const {
    return caption_->text();
}

// Without an open recordset the click does nothing.
void AccountNavigator::move(QToolButton* arrow) {
    Recordset* rs = control_.Recordset();
    if (rs == nullptr)
        return;
    try {
        if (arrow == cmdFirst) {
            rs->MoveFirst();
        } else if (arrow == cmdLast) {
            rs->MoveLast();
        } else if (arrow == cmdPrevious) {
            // A step back from the first row lands before the first row; moving to the first row
            // again keeps a row current.
            rs->MovePrevious();
            if (rs->IsBOF())
                rs->MoveFirst();
        } else {
            // Any button other than first, last and previous is treated as next.
            rs->MoveNext();
            if (rs->IsEOF())
                rs->MoveLast();
        }
    } catch (const EngineError&) {
        // An empty table has nowhere to go.
    }
}
