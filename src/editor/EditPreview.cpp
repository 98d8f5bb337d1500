#include "editor/EditPreview.h"

#include "data/Recordset.h"
#include "data/Schema.h"

#include <QTextCursor>
#include <QTextEdit>

#include <exception>

void writePreview(QTextEdit* pane, Recordset* rs) {
    QString text;
    try {
        if (rs != nullptr && !rs->IsBOF() && !rs->IsEOF()) {
            for (int i = 1; i < rs->FieldCount(); ++i) {
                const Field field = rs->Fields(i);
                if (field.Name() == schema::pictureColumn)
                    continue;
                text += QStringLiteral("\r\n[") + field.Name() + QLatin1Char(']') + field.Text();
            }
        }
    } catch (const std::exception&) {
        // What was read so far is shown; the pane shows no message.
    }
    // The pane changes once: the whole row replaces the whole text.
    QTextCursor cursor(pane->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.insertText(text);
    cursor.endEditBlock();
    cursor.setPosition(0);
    pane->setTextCursor(cursor);
}
