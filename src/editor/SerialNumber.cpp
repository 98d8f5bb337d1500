#include "editor/SerialNumber.h"

#include "data/DataControl.h"
#include "data/Recordset.h"
#include "data/Schema.h"

#include <algorithm>

namespace {

const QString kSerialColumn = QStringLiteral("编号");

} // namespace

QString SerialNumber::takenStatement(long number) {
    return QStringLiteral("select ") + kSerialColumn + QStringLiteral(" from ") +
           schema::drugTable + QStringLiteral(" where ") + kSerialColumn + QLatin1Char('=') +
           QString::number(number);
}

QString SerialNumber::largestStatement() {
    return QStringLiteral("select max(") + kSerialColumn + QStringLiteral(") as 最大编号 from ") +
           schema::drugTable;
}

QString SerialNumber::next(long rowsWithNew) {
    control_.SetCommandType(DataControl::SqlText);
    control_.SetRecordSource(takenStatement(rowsWithNew));
    control_.Refresh();
    if (control_.Recordset()->IsEOF())
        return QString::number(rowsWithNew);
    control_.SetRecordSource(largestStatement());
    control_.Refresh();
    bool numeric = false;
    const qlonglong largest = control_.Recordset()->Fields(0).Value().toLongLong(&numeric);
    return QString::number(numeric ? std::max<qlonglong>(largest + 1, rowsWithNew) : rowsWithNew);
}
