#pragma once

#include <QWidget>

class QProgressBar;

// The small progress window laid over the hint panel of the status bar during long work.
class FrmProBar : public QWidget {
    Q_OBJECT
public:
    explicit FrmProBar(QWidget* parent = nullptr);
    QProgressBar* ProgressBar1;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
