#include "data/WholeResult.h"

#include "data/Criterion.h"
#include "data/Database.h"
#include "data/JetErrors.h"
#include "data/Recordset.h"

#include <algorithm>

namespace {

// The type code of a value of a column that declares none.
int typeOfValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::LongLong:
        return fieldtype::Integer;
    case QMetaType::Double:
        return fieldtype::Double;
    case QMetaType::QByteArray:
        return fieldtype::Binary;
    default:
        return fieldtype::Text;
    }
}

} // namespace

WholeResult::WholeResult(Statement& statement, ResultColumns& columns) {
    const int count = statement.columnCount();
    std::vector<bool> typed(static_cast<size_t>(count), false);
    for (int i = 0; i < count; ++i)
        typed[static_cast<size_t>(i)] = !statement.declaredType(i).isEmpty();
    while (statement.step()) {
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            row.push_back(statement.value(i));
            const auto column = static_cast<size_t>(i);
            if (!typed[column] && row.back().isValid()) {
                columns.types[column] = typeOfValue(row.back());
                typed[column] = true;
            }
        }
        rows_.push_back(std::move(row));
    }
}

QVariant WholeResult::value(long index, int column) {
    return rows_[static_cast<size_t>(index)][static_cast<size_t>(column)];
}

long WholeResult::rowOf(qlonglong bookmark) {
    return bookmark >= 0 && bookmark < size() ? static_cast<long>(bookmark) : -1;
}

long WholeResult::firstMatch(const Criterion& criterion, int column, long start) {
    for (long i = std::max(start, 0L); i < size(); ++i) {
        if (criterion.matches(value(i, column)))
            return i;
    }
    return size();
}

long WholeResult::insert(const RowChanges&) {
    throw jeterrors::notUpdatable();
}

void WholeResult::update(long, const RowChanges&) {
    throw jeterrors::notUpdatable();
}

void WholeResult::remove(long) {
    throw jeterrors::notUpdatable();
}
