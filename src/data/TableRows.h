#pragma once

#include "data/KeyedRows.h"

// The rows of a table in rowid order. Its keys are learnt in batches as the rows are reached,
// so opening a table of 100,000 rows reads a few hundred keys; counting the rows, moving to the
// last one or finding a bookmark learns them all.
class TableRows : public KeyedRows {
public:
    TableRows(std::shared_ptr<Database> db, QString table, QStringList columns);

    bool has(long index) override;
    long count() override;
    bool knownEmpty() const override { return keys_.empty() && complete_; }
    long rowOf(qlonglong bookmark) override;
    long firstMatch(const Criterion& criterion, int column, long start) override;

protected:
    long place(qlonglong key) override;

private:
    void learnKeys(long wanted);
    void learnAllKeys();

    bool complete_ = false;
};
