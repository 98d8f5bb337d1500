#pragma once

#include <QApplication>

// Holds a pointer shape (the hourglass) while a command runs and gives the normal pointer back
// on every way out of it.
class PointerShape {
public:
    explicit PointerShape(Qt::CursorShape shape = Qt::WaitCursor) {
        QApplication::setOverrideCursor(shape);
    }
    ~PointerShape() { normal(); }
    PointerShape(const PointerShape&) = delete;
    PointerShape& operator=(const PointerShape&) = delete;

    // The normal pointer from now on, before a message box, say.
    void normal() {
        if (held_)
            QApplication::restoreOverrideCursor();
        held_ = false;
    }

private:
    bool held_ = true;
};
