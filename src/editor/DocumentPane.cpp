#include "editor/DocumentPane.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

DocumentPane::DocumentPane(MainHost& host, DocumentState::Pane pane, MainHost::EditMenuLayout menu,
                           Document document, QWidget* parent)
    : QTextEdit(parent), host_(host), pane_(pane), menu_(menu) {
    setObjectName(QStringLiteral("RichTextBox1"));
    viewport()->setMouseTracking(true);
    host_.state().panes.add(pane_, this);
    if (document == KeepsDocument)
        connect(this, &QTextEdit::textChanged, this, &DocumentPane::recordChange);
    // The report offers 查找药物 only for selected text.
    if (menu_ == MainHost::ReportMenu) {
        connect(this, &QTextEdit::textChanged, this, &DocumentPane::showFindDrug);
        connect(this, &QTextEdit::selectionChanged, this, &DocumentPane::showFindDrug);
    }
}

DocumentPane::~DocumentPane() {
    host_.state().panes.remove(this);
}

void DocumentPane::recordChange() {
    DocumentState& doc = host_.state().document;
    // Marking text bold or red (finding all) changes no text: nothing to undo.
    const QString text = toPlainText();
    if (text == doc.lastText)
        return;
    doc.undoText = doc.lastText;
    doc.lastText = text;
    doc.documentChanged = true;
    host_.setUndoEnabled(true);
}

void DocumentPane::showFindDrug() {
    host_.setFindDrugVisible(textCursor().hasSelection());
}

void DocumentPane::focusInEvent(QFocusEvent* event) {
    host_.state().panes.activate(this);
    QTextEdit::focusInEvent(event);
}

void DocumentPane::mousePressEvent(QMouseEvent* event) {
    host_.state().panes.activate(this);
    QTextEdit::mousePressEvent(event);
}

void DocumentPane::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    if (menu_ == MainHost::ReportMenu)
        showFindDrug();
    host_.popupEditMenu(menu_, event->globalPosition().toPoint());
}

void DocumentPane::mouseMoveEvent(QMouseEvent* event) {
    if (!hint_.isEmpty())
        host_.setStatusText(MainHost::HintPanel, hint_);
    emit mouseMoved();
    QTextEdit::mouseMoveEvent(event);
}

void DocumentPane::mouseDoubleClickEvent(QMouseEvent* event) {
    QTextEdit::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void DocumentPane::contextMenuEvent(QContextMenuEvent* event) {
    // The edit menu comes up when the right button is released, not the pane's own menu.
    event->accept();
}
