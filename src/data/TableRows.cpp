#include "data/TableRows.h"

#include "data/Criterion.h"
#include "data/Database.h"

#include <algorithm>

namespace {

// Keys learnt at least at a time.
constexpr long kKeyBatch = 256;

} // namespace

TableRows::TableRows(std::shared_ptr<Database> db, QString table, QStringList columns)
    : KeyedRows(std::move(db), std::move(table), std::move(columns), 1) {}

bool TableRows::has(long index) {
    if (index < 0)
        return false;
    if (index >= known() && !complete_)
        learnKeys(index + 1);
    return index < known();
}

long TableRows::count() {
    learnAllKeys();
    return known();
}

void TableRows::learnKeys(long wanted) {
    const long count = std::max(wanted - known(), kKeyBatch);
    const QString from = QStringLiteral("SELECT rowid FROM ") + quotedTable();
    CachedStatement st(
        *db_, keys_.empty() ? from + QStringLiteral(" ORDER BY rowid LIMIT ?1")
                            : from + QStringLiteral(" WHERE rowid > ?2 ORDER BY rowid LIMIT ?1"));
    st->bind(1, static_cast<qlonglong>(count));
    if (!keys_.empty())
        st->bind(2, keys_.back());
    long learnt = 0;
    while (st->step()) {
        keys_.push_back(st->integer(0));
        ++learnt;
    }
    if (learnt < count)
        complete_ = true;
}

void TableRows::learnAllKeys() {
    if (complete_)
        return;
    // Without an order the engine may walk the smallest index instead of every table page.
    Statement st(*db_, QStringLiteral("SELECT rowid FROM ") + quotedTable());
    std::vector<qlonglong> keys;
    while (st.step())
        keys.push_back(st.integer(0));
    std::sort(keys.begin(), keys.end());
    keys_ = std::move(keys);
    complete_ = true;
}

long TableRows::rowOf(qlonglong bookmark) {
    learnAllKeys();
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), bookmark);
    return it != keys_.end() && *it == bookmark ? static_cast<long>(it - keys_.begin()) : -1;
}

long TableRows::firstMatch(const Criterion& criterion, int column, long start) {
    // The engine walks the table in rowid order from the row `start` on and stops at the
    // first row that meets the criterion.
    const long size = count();
    if (start >= size)
        return size;
    CachedStatement st(*db_, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ?1 AND (%2) "
                                            "ORDER BY rowid LIMIT 1")
                                 .arg(quotedTable(), criterion.condition(quotedSource(column), 2)));
    st->bind(1, key(start));
    st->bind(2, criterion.parameter());
    return st->step() ? rowOf(st->integer(0)) : size;
}

long TableRows::place(qlonglong key) {
    // A new row of a table whose keys are all known comes last; otherwise its place is found
    // among all the keys.
    if (complete_) {
        keys_.push_back(key);
        return known() - 1;
    }
    learnAllKeys();
    return rowOf(key);
}
