#pragma once

#include <QString>

#include <functional>

class Frmfindgrid;
class MainHost;
class QTextEdit;

// The text commands of the main window's edit menu: one-step undo, the clipboard, opening and
// saving a text or rich-text document, and looking up the drug named by the report's selection.
// They act on the document pane of the current working set; without one they do nothing,
// except that open still marks the document named and unchanged.
// A file that cannot be read or written is reported and changes nothing: the pane, the
// document's file and the file on disk stay as they were.
class DocumentCommands {
public:
    // resultGrid gives the result-grid window of the query working set or nullptr.
    DocumentCommands(MainHost& host, std::function<Frmfindgrid*()> resultGrid);

    void undo();
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    void selectAll();

    void open();
    void save();
    void saveAs();

    // Looks the report's selected text up as part of a drug name and shows the first drug
    // found in full in the result-grid window.
    void findDrug();

private:
    // The document pane of the working set, or nullptr.
    QTextEdit* activeDocument() const;
    // The pane's text now matches the named file.
    void markSaved();
    void reportFileProblem(const QString& what, const QString& fileName, const QString& problem);

    MainHost& host_;
    std::function<Frmfindgrid*()> resultGrid_;
};
