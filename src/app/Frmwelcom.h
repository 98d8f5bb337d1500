#pragma once

#include <QWidget>

class QTimer;

// The splash window shown first; after three seconds, or at a click, it gives way.
class Frmwelcom : public QWidget {
    Q_OBJECT
public:
    explicit Frmwelcom(QWidget* parent = nullptr);
    QTimer* Timer1;

signals:
    // Emitted once, when the splash window unloads.
    void finished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void unload();
    bool done_ = false;
};
