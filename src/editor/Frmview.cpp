#include "editor/Frmview.h"

#include "platform/Twips.h"

Frmview::Frmview(MainHost& host, QWidget* parent)
    : DocumentWindow(host,
                     {QStringLiteral("数据浏览"), QStringLiteral("数据浏览"),
                      DocumentState::EntryViewer, MainHost::EntryViewerMenu,
                      DocumentPane::KeepsDocument},
                     parent) {
    setObjectName(QStringLiteral("Frmview"));
    RichTextBox1->setHint(QStringLiteral("显示完整的资料"));
}

void Frmview::resizeEvent(QResizeEvent* event) {
    const double width = pixelsToTwips(this->width(), this);
    const double height = pixelsToTwips(this->height(), this);
    const auto px = [this](double twips) { return twipsToPixels(qMax(0.0, twips), this); };
    RichTextBox1->setGeometry(0, px(15), px(width - 15), px(height - 30));
    QWidget::resizeEvent(event);
}
