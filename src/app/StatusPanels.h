#pragma once

#include <QStatusBar>

#include <array>

class QLabel;
class QTimer;

// The main window's status bar: five panels (title, state, hint, date, time); the date and
// time panels keep themselves current.
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget* parent = nullptr);

    void setText(int panel, const QString& text);
    QString text(int panel) const;
    // Where panel 3 (the hint) lies, in this bar's coordinates.
    QRect hintPanelGeometry() const;

private:
    void showClock();

    std::array<QLabel*, 5> panels_{};
    QTimer* clock_;
};
