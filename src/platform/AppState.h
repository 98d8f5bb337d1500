#pragma once

#include "platform/RichText.h"

#include <QString>

// The text documents' shared state: which file the current pane's text came from or went to,
// whether it changed since, the one-step undo text, and which pane the find-text window acts
// on.
struct DocumentState {
    enum Pane : qint16 { NoPane = 0, EntryViewer = 1, EditorPreview = 2, Report = 3, GridText = 4 };

    QString documentFile;
    bool documentNamed = false;
    bool documentChanged = false;
    QString undoText;
    QString lastText;
    qint16 activeText = NoPane;
    // How the document's file was written; a new document is saved as UTF-8.
    richtext::TextEncoding documentEncoding = richtext::TextEncoding::Utf8;
};

// The process-wide state the main window owns and hands to the windows it creates.
struct AppState {
    // The working sets: after any switch exactly one is true.
    bool browseMode = false;
    bool editMode = false;
    bool queryMode = false;
    // True while the condition search bar walks a data control.
    bool searchRunning = false;
    DocumentState document;
};
