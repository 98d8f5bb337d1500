#pragma once

#include "data/FieldBinding.h"

#include <QLineEdit>

// A one-line text box of the account page bound to a column of the account table: it shows the
// current row's value and hands back the text when the row is written, if it changed.
class AccountBox : public QLineEdit, public FieldBinding {
    Q_OBJECT
public:
    explicit AccountBox(QWidget* parent = nullptr) : QLineEdit(parent) {}

    void showValue(const QVariant& value) override;
    bool isModified() const override { return QLineEdit::text() != shown_; }
    QString text() const override { return QLineEdit::text(); }
    void setLocked(bool locked) override { setReadOnly(locked); }

private:
    // The text as shown, after the box cut it to its length.
    QString shown_;
};
