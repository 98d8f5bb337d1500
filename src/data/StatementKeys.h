#pragma once

#include "data/KeyedRows.h"

// The rows of a SELECT that reads one table without grouping, joins or aggregates: the rowids
// of its rows are read when it opens (JetDialect::keyQuery), its columns only when a field is
// read. A short result is read a column at a time in one pass of the statement.
class StatementKeys : public KeyedRows {
public:
    // keyQuery: the statement that returns the rowids of the rows in their order; ordered:
    // whether the statement orders its rows itself, otherwise they come in rowid order.
    // Throws EngineError when the engine refuses the key statement.
    StatementKeys(std::shared_ptr<Database> db, QString table, QStringList columns,
                  QString keyQuery, bool ordered);

    bool has(long index) override { return index >= 0 && index < known(); }
    long count() override { return known(); }
    bool knownEmpty() const override { return keys_.empty(); }
    long rowOf(qlonglong bookmark) override;
    long firstMatch(const Criterion& criterion, int column, long start) override;

protected:
    long place(qlonglong key) override;
    void fill(int column, long index) override;

private:
    QString keyQuery_; // empty once a row is added, which need not meet the statement
};
