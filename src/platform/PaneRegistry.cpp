#include "platform/PaneRegistry.h"

void PaneRegistry::add(Pane kind, QTextEdit* pane) {
    if (kind > NoPane && kind < static_cast<qint16>(panes_.size()))
        panes_[static_cast<size_t>(kind)] = pane;
}

void PaneRegistry::remove(const QTextEdit* pane) {
    for (QPointer<QTextEdit>& p : panes_) {
        if (p == pane)
            p.clear();
    }
}

void PaneRegistry::activate(const QTextEdit* pane) {
    for (size_t kind = 1; kind < panes_.size(); ++kind) {
        if (panes_[kind] == pane)
            activeText_ = static_cast<qint16>(kind);
    }
}

QTextEdit* PaneRegistry::pane(qint16 kind) const {
    if (kind <= NoPane || kind >= static_cast<qint16>(panes_.size()))
        return nullptr;
    return panes_[static_cast<size_t>(kind)];
}

QTextEdit* PaneRegistry::documentPane(WorkingSet set) const {
    switch (set) {
    case WorkingSet::Browse:
        return pane(EntryViewer);
    case WorkingSet::Query:
        return pane(Report);
    case WorkingSet::Edit:
        return pane(EditorPreview);
    case WorkingSet::None:
        break;
    }
    return nullptr;
}
