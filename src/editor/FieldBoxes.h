#pragma once

#include "data/FieldBinding.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// A field box of the record editor, bound to one column of the editor's data control. What the
// user types there, and what an entry aid puts there for the user, 保存 writes into the row.
class FieldBox : public FieldBinding {
public:
    virtual QWidget* widget() = 0;
    // Puts text into the box as if the user had typed it.
    virtual void enter(const QString& text) = 0;
};

// A one-line field box (slots 0–9).
class LineFieldBox : public QLineEdit, public FieldBox {
public:
    explicit LineFieldBox(QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void enter(const QString& value) override;
    void showValue(const QVariant& value) override;
    bool isModified() const override { return QLineEdit::isModified(); }
    QString text() const override { return QLineEdit::text(); }
    void setLocked(bool locked) override { setReadOnly(locked); }
};

// A tall field box with a vertical scroll bar (slots 10–28, and the picture field 29).
class TextFieldBox : public QPlainTextEdit, public FieldBox {
public:
    explicit TextFieldBox(QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    void enter(const QString& value) override;
    void showValue(const QVariant& value) override;
    bool isModified() const override { return document()->isModified(); }
    QString text() const override { return toPlainText(); }
    void setLocked(bool locked) override { setReadOnly(locked); }
};
