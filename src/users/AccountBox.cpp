/*
 * Shows a row's value and keeps the text as the box shows it.
 */
#include "users/AccountBox.h"

void AccountBox::showValue(const QVariant& value) {
    setText(value.isValid() ? value.toString() : QString());
    shown_ = QLineEdit::text();
}
