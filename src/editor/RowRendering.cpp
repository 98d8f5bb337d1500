#include "editor/RowRendering.h"

#include "data/DataControl.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "platform/MainHost.h"
#include "platform/ProgressSteps.h"

#include <QComboBox>
#include <QListWidget>
#include <QTextCursor>
#include <QTextEdit>

#include <exception>

ListTarget::ListTarget(QListWidget* list)
    : clear_([list] { list->clear(); }),
      addItems_([list](const QStringList& items) { list->addItems(items); }) {}

ListTarget::ListTarget(QComboBox* combo)
    : clear_([combo] { combo->clear(); }),
      addItems_([combo](const QStringList& items) { combo->addItems(items); }) {}

void writeRow(QTextEdit* pane, Recordset* rs, int firstColumn) {
    // The pane changes once: the whole entry replaces the whole text.
    QTextCursor cursor(pane->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    try {
        if (rs != nullptr && !rs->IsBOF() && !rs->IsEOF()) {
            for (int i = firstColumn; i < rs->FieldCount(); ++i) {
                const Field field = rs->Fields(i);
                if (field.Name() == schema::pictureColumn)
                    continue;
                cursor.insertText(QLatin1Char('[') + field.Name() + QLatin1Char(']') +
                                  field.Text() + QStringLiteral("\r\n\r\n"));
            }
        }
    } catch (const std::exception&) {
        // What was written so far stays; the pane shows no message.
    }
    cursor.endEditBlock();
    cursor.setPosition(0);
    pane->setTextCursor(cursor);
}

void showfields(QTextEdit* pane, DataControl& control) {
    Recordset* rs = control.Recordset();
    try {
        if (rs == nullptr || rs->IsBOF() || rs->IsEOF())
            return;
    } catch (const std::exception&) {
        return;
    }
    writeRow(pane, rs, 0);
}

namespace {

// Appends the non-empty values of one column from the last row to the first, duplicates
// included.
void addValuesBackwards(MainHost& host, Recordset& rs, const QString& column, QStringList& items) {
    if (rs.Fields(column).Type() == fieldtype::LongText || rs.RecordCount() <= 0)
        return;
    const Field field = rs.Fields(column);
    rs.MoveFirst();
    rs.MoveLast();
    const long count = rs.RecordCount();
    ProgressSteps progress(count, [&host](int percent) { host.setProgress(percent); });
    for (long k = 1; k <= count; ++k) {
        progress.step();
        const QVariant value = field.Value();
        if (value.isValid() && !value.toString().isEmpty())
            items << value.toString();
        rs.MovePrevious();
    }
}

} // namespace

void listaddfield(MainHost& host, DataControl& control, const ListTarget& list,
                  const QString& table, const QString& column) {
    host.ProgressBarResite();
    list.clear();
    QStringList items;
    try {
        if (control.RecordSource() != table) {
            control.SetCommandType(DataControl::TableName);
            control.SetRecordSource(table);
            control.Refresh();
        }
        if (Recordset* rs = control.Recordset())
            addValuesBackwards(host, *rs, column, items);
    } catch (const std::exception&) {
        // The values read so far are listed; nothing is reported.
    }
    list.addItems(items);
    host.hideProgress();
    host.setStatusText(MainHost::StatePanel, QString());
}
