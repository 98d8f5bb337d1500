#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class MainHost;
class QWidget;

// Writes the tool tip of a control into the status bar's hint panel while the mouse moves over
// it (over a list's rows or a combo box's text too); a control without one empties the panel.
class HintFilter : public QObject {
    Q_OBJECT
public:
    HintFilter(MainHost& host, QObject* parent);

    // Watches a control; an editable combo box must be editable by now.
    void watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainHost& host_;
    QHash<QObject*, QPointer<QWidget>> controls_;
};
