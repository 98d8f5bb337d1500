#pragma once

class QTextEdit;
class Recordset;

// Writes the current row into the record editor's preview: the pane is emptied, then for every
// column after the first, except the picture column, a new line "[column]value" follows, so the
// text starts with an empty line; the caret ends at the start. Without a current row the pane
// stays empty. Failures are ignored: what was written before one stays.
void writePreview(QTextEdit* pane, Recordset* rs);
