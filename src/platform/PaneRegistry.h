#pragma once

#include "platform/WorkingSet.h"

#include <QPointer>
#include <QTextEdit>

#include <array>

// The document panes of the windows that are open, by kind, and the one the user last worked
// in. A pane enters when its window loads and leaves when it goes; taking the focus or a
// click makes it the active one. The document commands ask for the pane of the working set,
// the find-text window for the active one.
class PaneRegistry {
public:
    enum Pane : qint16 { NoPane = 0, EntryViewer = 1, EditorPreview = 2, Report = 3, GridText = 4 };

    void add(Pane kind, QTextEdit* pane);
    void remove(const QTextEdit* pane);
    // The pane took the focus or a mouse button went down on it.
    void activate(const QTextEdit* pane);

    // The pane of that kind, or nullptr when its window is not open.
    QTextEdit* pane(qint16 kind) const;
    // The pane the find-text window acts on: 1 entry viewer, 2 editor preview, 3 query report,
    // 4 result-grid text, 0 none yet.
    qint16 activeText() const { return activeText_; }
    void setActiveText(qint16 kind) { activeText_ = kind; }
    // The document pane of a working set: the entry viewer, the editor's preview or the report.
    QTextEdit* documentPane(WorkingSet set) const;

private:
    std::array<QPointer<QTextEdit>, 5> panes_;
    qint16 activeText_ = NoPane;
};
