#include "data/StatementKeys.h"

#include "data/Criterion.h"
#include "data/Database.h"

#include <QSet>

#include <algorithm>

namespace {

// What the first read of a column fetches: its statement's rows are mostly read in turn.
constexpr int kFirstWindow = 32;

} // namespace

StatementKeys::StatementKeys(std::shared_ptr<Database> db, QString table, QStringList columns,
                             QString keyQuery, bool ordered)
    : KeyedRows(std::move(db), std::move(table), std::move(columns), kFirstWindow),
      keyQuery_(std::move(keyQuery)) {
    CachedStatement keys(*db_, keyQuery_);
    while (keys->step())
        keys_.push_back(keys->integer(0));
    if (!ordered)
        std::sort(keys_.begin(), keys_.end());
}

long StatementKeys::rowOf(qlonglong bookmark) {
    const auto it = std::find(keys_.begin(), keys_.end(), bookmark);
    return it != keys_.end() ? static_cast<long>(it - keys_.begin()) : -1;
}

long StatementKeys::firstMatch(const Criterion& criterion, int column, long start) {
    // The engine names every row of the table that meets the criterion; the first of them
    // from `start` on in recordset order is the one.
    const long size = count();
    if (start >= size)
        return size;
    QSet<qlonglong> matches;
    CachedStatement st(*db_, QStringLiteral("SELECT rowid FROM %1 WHERE %2")
                                 .arg(quotedTable(), criterion.condition(quotedSource(column), 1)));
    st->bind(1, criterion.parameter());
    while (st->step())
        matches.insert(st->integer(0));
    for (long i = start; i < size; ++i) {
        if (matches.contains(key(i)))
            return i;
    }
    return size;
}

long StatementKeys::place(qlonglong key) {
    keys_.push_back(key);
    keyQuery_.clear();
    return known() - 1;
}

void StatementKeys::fill(int column, long index) {
    if (keyQuery_.isEmpty() || keys_.size() > static_cast<size_t>(kLargestWindow)) {
        KeyedRows::fill(column, index);
        return;
    }
    // "SELECT rowid FROM t WHERE …" read as "SELECT rowid, "名称" FROM t WHERE …".
    static const QString keyOnly = QStringLiteral("SELECT rowid ");
    const QString sql = QStringLiteral("SELECT rowid, ") + quotedSource(column) + QLatin1Char(' ') +
                        keyQuery_.mid(keyOnly.size());
    QHash<qlonglong, long> slot;
    for (size_t i = 0; i < keys_.size(); ++i)
        slot.insert(keys_[i], static_cast<long>(i));
    std::vector<QVariant> values(keys_.size());
    CachedStatement st(*db_, sql);
    while (st->step()) {
        const auto it = slot.constFind(st->integer(0));
        if (it != slot.cend())
            values[static_cast<size_t>(*it)] = st->value(1);
    }
    setWindow(column, 0, std::move(values));
}
