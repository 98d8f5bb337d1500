#pragma once

#include "data/RowSource.h"

// Rows of one table addressed by their rowids, kept in recordset order. A value is read from
// the file only when it is asked for, in windows of each column: a column read row after row,
// forward or backward, is fetched in batches of kLargestWindow values. Changes are written
// through to the table at once.
class KeyedRows : public RowSource {
public:
    // sourceColumns: the table column behind each column of the recordset.
    KeyedRows(std::shared_ptr<Database> db, QString table, QStringList sourceColumns,
              int firstWindow);

    long known() const override { return static_cast<long>(keys_.size()); }
    QVariant value(long index, int column) override;
    QVariant bookmark(long index) const override { return QVariant(key(index)); }
    bool updatable() const override { return true; }
    long insert(const RowChanges& changes) override;
    void update(long index, const RowChanges& changes) override;
    void remove(long index) override;

protected:
    static constexpr int kLargestWindow = 256;

    // Takes the rowid of a new row among the keys; returns its place.
    virtual long place(qlonglong key) = 0;
    // Reads the values of `column` around row `index` into the column's window.
    virtual void fill(int column, long index);
    // Sets the window of a column: the values of the rows from `first` on.
    void setWindow(int column, long first, std::vector<QVariant> values);

    qlonglong key(long index) const { return keys_[static_cast<size_t>(index)]; }
    QString quotedTable() const;
    QString quotedSource(int column) const;

    std::shared_ptr<Database> db_;
    std::vector<qlonglong> keys_; // in recordset order

private:
    struct ColumnWindow {
        long first = 0;
        std::vector<QVariant> values;
    };

    std::vector<QVariant> fetchOne(int column, long index);
    std::vector<QVariant> fetchBatch(int column, long first, long last, int size);
    void forgetValues();

    QString table_;
    QStringList sourceColumns_;
    int firstWindow_;
    std::vector<ColumnWindow> windows_;
};
