#pragma once

#include "data/RowSource.h"

class Statement;

// The rows of a statement that are no rows of one table (grouping, joins, aggregates), read
// whole when the recordset opens. They cannot be changed; a bookmark is a row's place.
class WholeResult : public RowSource {
public:
    // Runs the statement and keeps every row. A column without a declared type takes the type
    // of its first value that is not null: count(*) is a number, max(名称) a text.
    WholeResult(Statement& statement, ResultColumns& columns);

    bool has(long index) override { return index >= 0 && index < size(); }
    long count() override { return size(); }
    long known() const override { return size(); }
    bool knownEmpty() const override { return rows_.empty(); }
    QVariant value(long index, int column) override;
    QVariant bookmark(long index) const override { return QVariant(qlonglong(index)); }
    long rowOf(qlonglong bookmark) override;
    long firstMatch(const Criterion& criterion, int column, long start) override;
    bool updatable() const override { return false; }
    long insert(const RowChanges& changes) override;
    void update(long index, const RowChanges& changes) override;
    void remove(long index) override;

private:
    long size() const { return static_cast<long>(rows_.size()); }

    std::vector<std::vector<QVariant>> rows_;
};
