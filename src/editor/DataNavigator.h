#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

// The visible part of a data control: a caption between the arrows that move to the first, the
// previous, the next and the last row. Moving past either end stays on the first or last row.
// The arrows only ask for a move; the window that owns the control makes it.
class DataNavigator : public QFrame {
    Q_OBJECT
public:
    enum Move { First, Previous, Next, Last };

    explicit DataNavigator(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const;
    QToolButton* button(Move move) const { return buttons_[move]; }

signals:
    void moveRequested(DataNavigator::Move move);
    void hovered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* caption_;
    QToolButton* buttons_[4];
};
