#include "editor/Frmview.h"

#include "editor/DocumentPane.h"
#include "platform/AppState.h"
#include "platform/MainHost.h"
#include "platform/Twips.h"

Frmview::Frmview(MainHost& host, QWidget* parent)
    : QWidget(parent),
      RichTextBox1(new DocumentPane(host, DocumentState::EntryViewer, MainHost::EntryViewerMenu,
                                    DocumentPane::KeepsDocument, this)),
      host_(host) {
    setObjectName(QStringLiteral("Frmview"));
    followActivation(this, [this] { activated(); });
    setWindowTitle(QStringLiteral("数据浏览"));
    setMouseTracking(true);
    RichTextBox1->setHint(QStringLiteral("显示完整的资料"));

    DocumentPane::startDocument(host_);
}

Frmview::~Frmview() {
    DocumentPane::endDocument(host_);
}

void Frmview::activated() {
    host_.setStatusText(MainHost::TitlePanel, QStringLiteral("数据浏览"));
}

void Frmview::resizeEvent(QResizeEvent* event) {
    const double width = pixelsToTwips(this->width(), this);
    const double height = pixelsToTwips(this->height(), this);
    const auto px = [this](double twips) { return twipsToPixels(qMax(0.0, twips), this); };
    RichTextBox1->setGeometry(0, px(15), px(width - 15), px(height - 30));
    QWidget::resizeEvent(event);
}

void Frmview::mouseMoveEvent(QMouseEvent* event) {
    host_.setStatusText(MainHost::HintPanel, QString());
    QWidget::mouseMoveEvent(event);
}
