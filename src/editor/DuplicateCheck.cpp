#include "editor/DuplicateCheck.h"

#include "data/DataControl.h"
#include "data/Database.h"
#include "data/Recordset.h"

QString DuplicateCheck::statement(const QString& table, const QString& column,
                                  const QString& value) {
    return QStringLiteral("select * from ") + table + QStringLiteral(" where ") + column +
           QStringLiteral("='") + doubledApostrophes(value) + QStringLiteral("'");
}

bool DuplicateCheck::exists(const QString& table, const QString& column, const QString& value) {
    control_.SetCommandType(DataControl::SqlText);
    control_.SetRecordSource(statement(table, column, value));
    control_.Refresh();
    return !control_.Recordset()->IsEOF();
}
