#pragma once

#include "platform/PaneRegistry.h"
#include "platform/RichText.h"
#include "platform/WorkingSet.h"

#include <QString>

// The text documents' shared state: which file the current pane's text came from or went to,
// how it was written, whether it changed since, and the one-step undo text.
struct DocumentState {
    using Pane = PaneRegistry::Pane;
    using enum PaneRegistry::Pane;

    QString documentFile;
    bool documentNamed = false;
    bool documentChanged = false;
    QString undoText;
    QString lastText;
    // How the document's file was written; a new document is saved as UTF-8.
    richtext::TextEncoding documentEncoding = richtext::TextEncoding::Utf8;
};

// The process-wide state the main window owns and hands to the windows it creates.
struct AppState {
    // The working set shown; the flags of the three sets follow from it, exactly one true
    // after any switch.
    WorkingSet workingSet = WorkingSet::None;
    bool browseMode() const { return workingSet == WorkingSet::Browse; }
    bool editMode() const { return workingSet == WorkingSet::Edit; }
    bool queryMode() const { return workingSet == WorkingSet::Query; }
    // True while the condition search bar walks a data control.
    bool searchRunning = false;
    DocumentState document;
    // The open document panes and the one the find-text window acts on.
    PaneRegistry panes;
};
