#include "data/KeyedRows.h"

#include "data/Database.h"

#include <algorithm>

KeyedRows::KeyedRows(std::shared_ptr<Database> db, QString table, QStringList sourceColumns,
                     int firstWindow)
    : db_(std::move(db)), table_(std::move(table)), sourceColumns_(std::move(sourceColumns)),
      firstWindow_(firstWindow), windows_(static_cast<size_t>(sourceColumns_.size())) {}

QString KeyedRows::quotedTable() const {
    return quoteIdentifier(table_);
}

QString KeyedRows::quotedSource(int column) const {
    return quoteIdentifier(sourceColumns_.at(column));
}

QVariant KeyedRows::value(long index, int column) {
    const ColumnWindow& w = windows_[static_cast<size_t>(column)];
    if (index < w.first || index >= w.first + static_cast<long>(w.values.size()))
        fill(column, index);
    return w.values[static_cast<size_t>(index - w.first)];
}

void KeyedRows::fill(int column, long index) {
    // A column read row after row, forward or backward, is fetched in large batches; its first
    // read fetches firstWindow_ values: a few for a statement's rows, which are mostly read in
    // turn, one for a table's, which are read here and there.
    const ColumnWindow& w = windows_[static_cast<size_t>(column)];
    const long end = w.first + static_cast<long>(w.values.size());
    const bool forward = !w.values.empty() && index == end;
    const bool backward = !w.values.empty() && index == w.first - 1;
    const int size = forward || backward ? kLargestWindow : firstWindow_;
    const long first = backward ? std::max(0L, index - size + 1) : index;
    if (forward)
        has(index + size - 1);
    const long last = std::min(first + size, known());
    setWindow(column, first,
              size == 1 ? fetchOne(column, first) : fetchBatch(column, first, last, size));
}

void KeyedRows::setWindow(int column, long first, std::vector<QVariant> values) {
    ColumnWindow& w = windows_[static_cast<size_t>(column)];
    w.first = first;
    w.values = std::move(values);
}

std::vector<QVariant> KeyedRows::fetchOne(int column, long index) {
    std::vector<QVariant> values(1);
    CachedStatement st(*db_, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                 .arg(quotedSource(column), quotedTable()));
    st->bind(1, key(index));
    if (st->step())
        values[0] = st->value(0);
    return values;
}

std::vector<QVariant> KeyedRows::fetchBatch(int column, long first, long last, int size) {
    // One prepared statement per batch size; unused places repeat the last key.
    QString marks = QStringLiteral("?");
    for (int i = 1; i < size; ++i)
        marks += QStringLiteral(",?");
    CachedStatement st(*db_, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
                                 .arg(quotedSource(column), quotedTable(), marks));
    QHash<qlonglong, long> slot;
    for (long i = 0; i < size; ++i) {
        const qlonglong k = key(std::min(first + i, last - 1));
        st->bind(static_cast<int>(i) + 1, k);
        if (first + i < last)
            slot.insert(k, i);
    }
    std::vector<QVariant> values(static_cast<size_t>(last - first));
    while (st->step())
        values[static_cast<size_t>(slot.value(st->integer(0)))] = st->value(1);
    return values;
}

void KeyedRows::forgetValues() {
    for (ColumnWindow& w : windows_)
        w.values.clear();
}

long KeyedRows::insert(const RowChanges& changes) {
    QStringList columns;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        columns << quotedSource(it.key());
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable())
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quotedTable(), columns.join(QLatin1Char(',')),
                       QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    Statement st(*db_, sql);
    int parameter = 1;
    for (const QVariant& v : changes)
        st.bind(parameter++, v);
    st.step();
    forgetValues();
    return place(db_->lastInsertRowid());
}

void KeyedRows::update(long index, const RowChanges& changes) {
    if (!changes.isEmpty()) {
        QStringList assignments;
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            assignments << quotedSource(it.key()) + QStringLiteral(" = ?");
        Statement st(*db_, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                               .arg(quotedTable(), assignments.join(QLatin1Char(','))));
        int parameter = 1;
        for (const QVariant& v : changes)
            st.bind(parameter++, v);
        st.bind(parameter, key(index));
        st.step();
    }
    forgetValues();
}

void KeyedRows::remove(long index) {
    Statement st(*db_, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quotedTable()));
    st.bind(1, key(index));
    st.step();
    keys_.erase(keys_.begin() + index);
    forgetValues();
}
