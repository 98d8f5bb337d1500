#include "editor/FieldBoxes.h"

#include <limits>

LineFieldBox::LineFieldBox(QWidget* parent) : QLineEdit(parent) {
    // A value of any length is shown whole, never cut at the box's default limit.
    setMaxLength(std::numeric_limits<int>::max());
    setMouseTracking(true);
}

void LineFieldBox::enter(const QString& value) {
    setText(value);
    setModified(true);
}

void LineFieldBox::showValue(const QVariant& value) {
    setText(value.isValid() ? value.toString() : QString());
    setModified(false);
    setCursorPosition(0);
}

TextFieldBox::TextFieldBox(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
}

void TextFieldBox::enter(const QString& value) {
    setPlainText(value);
    document()->setModified(true);
}

void TextFieldBox::showValue(const QVariant& value) {
    setPlainText(value.isValid() ? value.toString() : QString());
    document()->setModified(false);
}
