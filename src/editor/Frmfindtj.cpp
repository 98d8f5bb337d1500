#include "editor/Frmfindtj.h"

#include "platform/AppState.h"
#include "platform/MainHost.h"
#include "platform/Twips.h"

#include <QDate>
#include <QEvent>
#include <QLocale>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

namespace {

// The lower edge that can be dragged, and how far it may go, in twips.
constexpr double kEdge = 45;
constexpr double kLowest = 960;
constexpr double kHighest = 6000;

} // namespace

Frmfindtj::Frmfindtj(MainHost& host, QWidget* parent)
    : DocumentWindow(host,
                     {QStringLiteral("查询结果"), QStringLiteral("数据查询"), DocumentState::Report,
                      MainHost::ReportMenu, DocumentPane::KeepsDocument},
                     parent) {
    setObjectName(QStringLiteral("Frmfindtj"));
    connect(RichTextBox1, &DocumentPane::mouseMoved, this, [this] {
        unsetCursor();
        emit clearMenuHideRequested();
    });

    // The heading is the start of the document, not a change of it.
    writeHeading();
    startDocument();
    host_.setEditSearchEnabled(true);
}

void Frmfindtj::writeHeading() {
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    QTextCursor cursor(RichTextBox1->document());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(centred);
    QTextCharFormat heading;
    heading.setFontWeight(QFont::Bold);
    heading.setFontPointSize(20);
    cursor.insertText(QStringLiteral("查询结果（") + date + QStringLiteral("）"), heading);
    // The report below the heading is plain 10-point text on the left.
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    QTextCharFormat body;
    body.setFontWeight(QFont::Normal);
    body.setFontPointSize(10);
    cursor.insertBlock(left, body);
    RichTextBox1->setTextCursor(cursor);
    RichTextBox1->setCurrentCharFormat(body);
}

QWidget* Frmfindtj::frame() {
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    return sub != nullptr ? static_cast<QWidget*>(sub) : this;
}

void Frmfindtj::resizeEvent(QResizeEvent* event) {
    const double width = pixelsToTwips(this->width(), this);
    const double height = pixelsToTwips(this->height(), this);
    const auto px = [this](double twips) { return twipsToPixels(qMax(0.0, twips), this); };
    RichTextBox1->setGeometry(px(30), px(30), px(width - 30), px(height - 60));
    QWidget::resizeEvent(event);
    emit heightChanged(frame()->height());
}

void Frmfindtj::mouseMoveEvent(QMouseEvent* event) {
    const int y = qRound(event->position().y());
    const double yTwips = pixelsToTwips(y, this);
    if (yTwips > pixelsToTwips(height(), this) - kEdge)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    if (event->buttons().testFlag(Qt::LeftButton) && yTwips > kLowest && yTwips < kHighest) {
        QWidget* outer = frame();
        outer->resize(outer->width(), outer->height() + y - height());
    }
    emit clearMenuHideRequested();
    DocumentWindow::mouseMoveEvent(event);
}
