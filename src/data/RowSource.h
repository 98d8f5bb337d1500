#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class Criterion;
class Database;

// The names and type codes (see fieldtype) of a recordset's columns.
struct ResultColumns {
    QStringList names;
    std::vector<int> types;
};

// New values of a row by column number, as a recordset collects them before Update.
using RowChanges = QHash<int, QVariant>;

// The rows behind a recordset, addressed by their place in recordset order (0 is the first).
// A recordset keeps its current row and its edits; its source keeps the rows:
//  - a whole result, read at once when opened (WholeResult: grouping, joins, aggregates);
//  - the keys of a single-table statement, whose columns are read only when a field is read
//    (StatementKeys);
//  - a table addressed by rowid, whose keys are learnt in batches as the rows are reached
//    (TableRows).
class RowSource {
public:
    virtual ~RowSource() = default;

    // A table by name (without brackets) and its columns.
    static std::unique_ptr<RowSource> table(std::shared_ptr<Database> db, const QString& name,
                                            ResultColumns& columns);
    // A statement in engine SQL and its columns. A statement that returns no columns is run;
    // its source has no rows.
    static std::unique_ptr<RowSource> statement(const std::shared_ptr<Database>& db,
                                                const QString& sql, ResultColumns& columns);

    // Whether row `index` exists. A source that learns its rows as they are reached learns
    // them up to this one.
    virtual bool has(long index) = 0;
    // How many rows there are; a source learns them all for it.
    virtual long count() = 0;
    // How many rows the source knows now, without learning more.
    virtual long known() const = 0;
    // True when the source knows it has no rows at all.
    virtual bool knownEmpty() const = 0;

    // The value of a column of an existing row; null is an invalid QVariant.
    virtual QVariant value(long index, int column) = 0;

    // What stands for an existing row across changes of the rows before it, and the row it
    // stands for (-1 for none).
    virtual QVariant bookmark(long index) const = 0;
    virtual long rowOf(qlonglong bookmark) = 0;

    // The first row from `start` on whose value in `column` meets the criterion, or count().
    virtual long firstMatch(const Criterion& criterion, int column, long start) = 0;

    // Whether the rows can be changed; only sources that read a table can.
    virtual bool updatable() const = 0;
    // Writes a new row with the given values; returns its place.
    virtual long insert(const RowChanges& changes) = 0;
    // Writes changes to an existing row.
    virtual void update(long index, const RowChanges& changes) = 0;
    // Deletes an existing row; the rows after it move up by one.
    virtual void remove(long index) = 0;
};
