#pragma once

#include <QFrame>

#include <array>

class QLabel;

// The clear menu of the query builder: a panel of nine items, one per clause and "全部清除",
// that lights up the item under the mouse. The keys work too: up and down move the light,
// Enter chooses, Esc closes.
class ClearMenu : public QFrame {
    Q_OBJECT
public:
    static constexpr int AllItem = 8;

    explicit ClearMenu(QWidget* parent = nullptr);

    // Shows the panel when it is hidden and hides it when it is shown; every item unlit.
    void toggle();
    // Lights item index (-1: none).
    void highlight(int index);
    int highlighted() const { return lit_; }

    std::array<QLabel*, 9> Lblmnu{};

signals:
    // An item was clicked (or chosen with Enter): 0 to 7 a clause, 8 all of them.
    void chosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int lit_ = -1;
};
