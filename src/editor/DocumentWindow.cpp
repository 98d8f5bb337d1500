#include "editor/DocumentWindow.h"

#include "platform/ActivationFollower.h"

#include <QMouseEvent>

DocumentWindow::DocumentWindow(MainHost& host, const Kind& kind, QWidget* parent)
    : QWidget(parent),
      RichTextBox1(new DocumentPane(host, kind.pane, kind.menu, kind.document, this)), host_(host),
      activationText_(kind.activationText),
      keepsDocument_(kind.document == DocumentPane::KeepsDocument) {
    setWindowTitle(kind.title);
    setMouseTracking(true);
    followActivation(this, [this] { activated(); });
    if (keepsDocument_)
        startDocument();
}

DocumentWindow::~DocumentWindow() {
    if (keepsDocument_) {
        DocumentState& doc = host_.state().document;
        doc.undoText.clear();
        doc.lastText.clear();
    }
}

void DocumentWindow::activated() {
    host_.setStatusText(MainHost::TitlePanel, activationText_);
}

void DocumentWindow::startDocument() {
    DocumentState& doc = host_.state().document;
    doc.undoText.clear();
    doc.lastText.clear();
    host_.setUndoEnabled(false);
    doc.documentNamed = false;
    doc.documentChanged = false;
    doc.documentFile.clear();
    doc.documentEncoding = richtext::TextEncoding::Utf8;
}

void DocumentWindow::mouseMoveEvent(QMouseEvent* event) {
    // Over the background the hint goes; a control that passes its move on keeps its own.
    if (childAt(event->position().toPoint()) == nullptr)
        host_.setStatusText(MainHost::HintPanel, QString());
    QWidget::mouseMoveEvent(event);
}
