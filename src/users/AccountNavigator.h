#pragma once

#include <QWidget>

class DataControl;
class QLabel;
class QToolButton;

// The arrows of the account page's data control: first, previous, the caption, next, last.
// Moving before the first row stays on the first, moving past the last stays on the last.
// A failed move is ignored: the caption and the boxes keep showing where the control is.
class AccountNavigator : public QWidget {
    Q_OBJECT
public:
    AccountNavigator(DataControl& control, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;

    QToolButton* const cmdFirst;
    QToolButton* const cmdPrevious;
    QToolButton* const cmdNext;
    QToolButton* const cmdLast;

private:
    void move(QToolButton* arrow);

    DataControl& control_;
    QLabel* caption_;
};
