#include "data/Recordset.h"

#include "data/Criterion.h"
#include "data/Database.h"
#include "data/EngineError.h"
#include "data/JetDialect.h"
#include "data/JetErrors.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr long kKeyChunk = 256;
constexpr int kLargestWindow = 256;
constexpr int kFirstWindow = 32;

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

int fieldtype::fromDeclaredType(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("LONGTEXT")) || t.contains(QLatin1String("MEMO")) ||
        t.contains(QLatin1String("LONGCHAR")))
        return LongText;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) ||
        t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("STRING")))
        return Text;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return Date;
    if (t.contains(QLatin1String("INT")) || t.contains(QLatin1String("COUNTER")))
        return Integer;
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BINARY")) ||
        t.contains(QLatin1String("IMAGE")) || t.contains(QLatin1String("OLE")))
        return Binary;
    return Double;
}

QString Field::Name() const {
    return owner_->names_.at(index_);
}

int Field::Type() const {
    return owner_->types_.at(static_cast<size_t>(index_));
}

QVariant Field::Value() const {
    return owner_->value(index_);
}

QString Field::Text() const {
    const QVariant v = Value();
    return v.isValid() ? v.toString() : QString();
}

void Field::SetValue(const QVariant& value) {
    Recordset& rs = *owner_;
    rs.requireOpen();
    if (rs.kind_ == Recordset::Kind::Static)
        throw jeterrors::notUpdatable();
    if (rs.editMode_ == Recordset::EditNone) {
        rs.requireRow();
        rs.editMode_ = Recordset::EditInProgress;
    }
    rs.pending_.insert(index_, value);
}

Recordset::Recordset(std::shared_ptr<Database> db, Kind kind) : db_(std::move(db)), kind_(kind) {}

Recordset::~Recordset() = default;

std::unique_ptr<Recordset> Recordset::openTable(std::shared_ptr<Database> db,
                                                const QString& table) {
    QString name = table.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    std::unique_ptr<Recordset> rs(new Recordset(std::move(db), Kind::Table));
    rs->table_ = name;
    rs->describe(QStringLiteral("SELECT * FROM ") + quoteIdentifier(name));
    rs->sourceColumns_ = rs->names_;
    rs->pos_ = 0;
    rs->haveRow(0);
    return rs;
}

std::unique_ptr<Recordset> Recordset::openQuery(std::shared_ptr<Database> db, const QString& sql) {
    std::unique_ptr<Recordset> rs(new Recordset(db, Kind::Static));
    CachedStatement st(*db, sql);
    const int columns = st->columnCount();
    QString table;
    QStringList sources;
    bool singleTable = columns > 0;
    for (int i = 0; i < columns; ++i) {
        rs->names_ << st->columnName(i);
        rs->types_.push_back(st->declaredType(i).isEmpty()
                                 ? fieldtype::Text
                                 : fieldtype::fromDeclaredType(st->declaredType(i)));
        const QString origin = st->originTable(i);
        sources << st->originColumn(i);
        if (origin.isEmpty() || sources.last().isEmpty() || (i > 0 && origin != table))
            singleTable = false;
        table = origin;
    }
    rs->windows_.resize(static_cast<size_t>(columns));

    const QString keyQuery = singleTable ? JetDialect::keyQuery(sql) : QString();
    if (!keyQuery.isEmpty()) {
        try {
            CachedStatement keys(*db, keyQuery);
            std::vector<qlonglong> rowids;
            while (keys->step())
                rowids.push_back(keys->integer(0));
            if (!JetDialect::ordered(sql))
                std::sort(rowids.begin(), rowids.end());
            rs->kind_ = Kind::Keyed;
            rs->table_ = table;
            rs->sourceColumns_ = sources;
            rs->keys_ = std::move(rowids);
            rs->keyQuery_ = keyQuery;
            rs->keysComplete_ = true;
            return rs;
        } catch (const EngineError&) {
            // A statement whose rows have no key of their own is read whole below.
        }
    }

    std::vector<bool> typed(static_cast<size_t>(columns), false);
    for (int i = 0; i < columns; ++i)
        typed[static_cast<size_t>(i)] = !st->declaredType(i).isEmpty();
    while (st->step()) {
        std::vector<QVariant> row;
        row.reserve(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i) {
            row.push_back(st->value(i));
            if (!typed[static_cast<size_t>(i)] && row.back().isValid()) {
                rs->types_[static_cast<size_t>(i)] = typeOfValue(row.back());
                typed[static_cast<size_t>(i)] = true;
            }
        }
        rs->rows_.push_back(std::move(row));
    }
    if (columns == 0)
        rs->open_ = false; // a statement that returns no rows leaves nothing open
    return rs;
}

void Recordset::describe(const QString& sql) {
    Statement st(*db_, sql);
    for (int i = 0; i < st.columnCount(); ++i) {
        names_ << st.columnName(i);
        types_.push_back(fieldtype::fromDeclaredType(st.declaredType(i)));
    }
    windows_.resize(static_cast<size_t>(names_.size()));
}

void Recordset::requireOpen() const {
    if (!open_)
        throw jeterrors::objectClosed();
}

void Recordset::requireRow() {
    requireOpen();
    if (editMode_ == EditAdd)
        return;
    if (currentDeleted_ || pos_ < 0 || !haveRow(pos_))
        throw jeterrors::noCurrentRow();
}

bool Recordset::haveRow(long index) {
    if (index < 0)
        return false;
    if (kind_ == Kind::Static)
        return index < static_cast<long>(rows_.size());
    if (index >= static_cast<long>(keys_.size()) && !keysComplete_)
        loadKeyChunk(index + 1);
    return index < static_cast<long>(keys_.size());
}

void Recordset::loadKeyChunk(long wanted) {
    const long count = std::max(wanted - static_cast<long>(keys_.size()), kKeyChunk);
    const QString from = QStringLiteral("SELECT rowid FROM ") + quoteIdentifier(table_);
    CachedStatement st(
        *db_, keys_.empty() ? from + QStringLiteral(" ORDER BY rowid LIMIT ?1")
                            : from + QStringLiteral(" WHERE rowid > ?2 ORDER BY rowid LIMIT ?1"));
    st->bind(1, static_cast<qlonglong>(count));
    if (!keys_.empty())
        st->bind(2, keys_.back());
    long loaded = 0;
    while (st->step()) {
        keys_.push_back(st->integer(0));
        ++loaded;
    }
    if (loaded < count)
        keysComplete_ = true;
}

void Recordset::completeKeys() {
    if (kind_ == Kind::Static || keysComplete_)
        return;
    // Without an order the engine may walk the smallest index instead of every table page.
    Statement st(*db_, QStringLiteral("SELECT rowid FROM ") + quoteIdentifier(table_));
    std::vector<qlonglong> keys;
    while (st.step())
        keys.push_back(st.integer(0));
    std::sort(keys.begin(), keys.end());
    keys_ = std::move(keys);
    keysComplete_ = true;
}

long Recordset::indexOfKey(qlonglong key) {
    if (kind_ == Kind::Table) {
        completeKeys();
        const auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
        return it != keys_.end() && *it == key ? static_cast<long>(it - keys_.begin()) : -1;
    }
    const auto it = std::find(keys_.begin(), keys_.end(), key);
    return it != keys_.end() ? static_cast<long>(it - keys_.begin()) : -1;
}

void Recordset::setPosition(long index) {
    if (index < -1)
        index = -1;
    if (index >= 0 && !haveRow(index))
        index = kind_ == Kind::Static ? static_cast<long>(rows_.size())
                                      : static_cast<long>(keys_.size());
    pos_ = index;
    currentDeleted_ = false;
    if (moved_)
        moved_();
}

void Recordset::finishPendingEdit() {
    if (editMode_ != EditNone)
        Update();
}

void Recordset::invalidateValues() {
    for (ColumnWindow& w : windows_) {
        w.values.clear();
    }
}

void Recordset::MoveFirst() {
    requireOpen();
    finishPendingEdit();
    setPosition(0);
}

void Recordset::MoveLast() {
    requireOpen();
    finishPendingEdit();
    completeKeys();
    const long size =
        kind_ == Kind::Static ? static_cast<long>(rows_.size()) : static_cast<long>(keys_.size());
    setPosition(size == 0 ? 0 : size - 1);
}

void Recordset::MoveNext() {
    requireOpen();
    finishPendingEdit();
    if (currentDeleted_) {
        setPosition(pos_);
        return;
    }
    if (IsEOF())
        throw jeterrors::noCurrentRow();
    setPosition(pos_ + 1);
}

void Recordset::MovePrevious() {
    requireOpen();
    finishPendingEdit();
    if (pos_ < 0)
        throw jeterrors::noCurrentRow();
    setPosition(pos_ - 1);
}

bool Recordset::IsEOF() {
    if (!open_)
        return true;
    if (editMode_ == EditAdd)
        return false;
    return pos_ < 0 ? !haveRow(0) : !haveRow(pos_);
}

bool Recordset::IsBOF() const {
    if (!open_)
        return true;
    if (editMode_ == EditAdd)
        return false;
    if (pos_ < 0)
        return true;
    return kind_ == Kind::Static ? rows_.empty() : keys_.empty() && keysComplete_;
}

long Recordset::RecordCount() {
    requireOpen();
    if (kind_ == Kind::Static)
        return static_cast<long>(rows_.size());
    completeKeys();
    return static_cast<long>(keys_.size());
}

long Recordset::AbsolutePosition() {
    requireOpen();
    if (editMode_ == EditAdd)
        return PosUnknown;
    if (pos_ < 0 || !haveRow(0))
        return PosBOF;
    if (!haveRow(pos_))
        return PosEOF;
    return pos_ + 1;
}

void Recordset::SetAbsolutePosition(long position) {
    requireOpen();
    finishPendingEdit();
    if (position < 1 || !haveRow(position - 1))
        throw jeterrors::noCurrentRow();
    setPosition(position - 1);
}

QVariant Recordset::ValueAt(long row, int column) {
    requireOpen();
    if (column < 0 || column >= FieldCount() || !haveRow(row))
        throw jeterrors::noCurrentRow();
    if (kind_ == Kind::Static)
        return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
    return fetch(column, row);
}

int Recordset::FieldCount() const {
    return static_cast<int>(names_.size());
}

Field Recordset::Fields(int index) {
    if (index < 0 || index >= FieldCount())
        throw jeterrors::notInCollection();
    return Field(this, index);
}

Field Recordset::Fields(const QString& name) {
    return Field(this, fieldIndex(name));
}

QStringList Recordset::FieldNames() const {
    return names_;
}

int Recordset::fieldIndex(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    throw jeterrors::notInCollection();
}

QVariant Recordset::value(int column) {
    requireRow();
    const auto it = pending_.constFind(column);
    if (it != pending_.cend())
        return *it;
    if (editMode_ == EditAdd)
        return {};
    if (kind_ == Kind::Static)
        return rows_[static_cast<size_t>(pos_)][static_cast<size_t>(column)];
    return fetch(column, pos_);
}

QVariant Recordset::fetch(int column, long index) {
    ColumnWindow& w = windows_[static_cast<size_t>(column)];
    if (index < w.first || index >= w.first + static_cast<long>(w.values.size()))
        fillWindow(column, index);
    return w.values[static_cast<size_t>(index - w.first)];
}

void Recordset::fillWindow(int column, long index) {
    // A column read row after row, forward or backward, is fetched in large batches; the
    // first read of a column of a statement's rows fetches a small batch, since such rows
    // are mostly read in turn; a column of a table read here and there costs one value.
    ColumnWindow& w = windows_[static_cast<size_t>(column)];
    const long end = w.first + static_cast<long>(w.values.size());
    const bool forward = !w.values.empty() && index == end;
    const bool backward = !w.values.empty() && index == w.first - 1;
    const int size =
        forward || backward ? kLargestWindow : (kind_ == Kind::Keyed ? kFirstWindow : 1);
    const long first = backward ? std::max(0L, index - size + 1) : index;
    if (forward)
        haveRow(index + size - 1);
    const long last = std::min(first + size, static_cast<long>(keys_.size()));

    const QString source = quoteIdentifier(sourceColumns_.at(column));
    const QString table = quoteIdentifier(table_);
    if (kind_ == Kind::Keyed && !keyQuery_.isEmpty() &&
        keys_.size() <= static_cast<size_t>(kLargestWindow)) {
        fillWholeColumn(column);
        return;
    }
    std::vector<QVariant> values(static_cast<size_t>(last - first));
    if (size == 1) {
        CachedStatement st(*db_,
                           QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(source, table));
        st->bind(1, keys_[static_cast<size_t>(first)]);
        if (st->step())
            values[0] = st->value(0);
    } else {
        // One prepared statement per batch size; unused places repeat the last key.
        QString marks = QStringLiteral("?");
        for (int i = 1; i < size; ++i)
            marks += QStringLiteral(",?");
        CachedStatement st(*db_, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
                                     .arg(source, table, marks));
        QHash<qlonglong, long> slot;
        for (long i = 0; i < size; ++i) {
            const qlonglong key = keys_[static_cast<size_t>(std::min(first + i, last - 1))];
            st->bind(static_cast<int>(i) + 1, key);
            if (first + i < last)
                slot.insert(key, i);
        }
        while (st->step())
            values[static_cast<size_t>(slot.value(st->integer(0)))] = st->value(1);
    }
    w.first = first;
    w.values = std::move(values);
}

void Recordset::fillWholeColumn(int column) {
    // A short result is read in one pass of its own statement, the column beside the key.
    static const QString keyOnly = QStringLiteral("SELECT rowid ");
    const QString sql = QStringLiteral("SELECT rowid, ") +
                        quoteIdentifier(sourceColumns_.at(column)) + QLatin1Char(' ') +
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
    ColumnWindow& w = windows_[static_cast<size_t>(column)];
    w.first = 0;
    w.values = std::move(values);
}

void Recordset::AddNew() {
    requireOpen();
    finishPendingEdit();
    if (kind_ == Kind::Static)
        throw jeterrors::notUpdatable();
    positionBeforeAdd_ = pos_;
    pending_.clear();
    editMode_ = EditAdd;
    if (moved_)
        moved_();
}

void Recordset::Update() {
    requireOpen();
    if (beforeUpdate_)
        beforeUpdate_();
    if (editMode_ == EditNone)
        return;
    const QString table = quoteIdentifier(table_);
    QStringList columns;
    QList<QVariant> values;
    for (auto it = pending_.cbegin(); it != pending_.cend(); ++it) {
        columns << quoteIdentifier(sourceColumns_.at(it.key()));
        values << it.value();
    }
    if (editMode_ == EditAdd) {
        QString sql;
        if (columns.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        } else {
            QStringList marks(columns.size(), QStringLiteral("?"));
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
        Statement st(*db_, sql);
        for (int i = 0; i < values.size(); ++i)
            st.bind(i + 1, values.at(i));
        st.step();
        const qlonglong key = db_->lastInsertRowid();
        if (kind_ == Kind::Table && !keysComplete_) {
            completeKeys();
            pos_ = indexOfKey(key);
        } else {
            keys_.push_back(key);
            pos_ = static_cast<long>(keys_.size()) - 1;
            keyQuery_.clear(); // the new row need not meet the statement any more
        }
    } else if (!columns.isEmpty()) {
        for (QString& c : columns)
            c += QStringLiteral(" = ?");
        Statement st(*db_, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                               .arg(table, columns.join(QLatin1Char(','))));
        int i = 1;
        for (const QVariant& v : values)
            st.bind(i++, v);
        st.bind(i, keys_[static_cast<size_t>(pos_)]);
        st.step();
    }
    editMode_ = EditNone;
    pending_.clear();
    currentDeleted_ = false;
    invalidateValues();
}

void Recordset::CancelUpdate() {
    requireOpen();
    const bool wasAdding = editMode_ == EditAdd;
    editMode_ = EditNone;
    pending_.clear();
    if (wasAdding)
        setPosition(positionBeforeAdd_);
}

void Recordset::Delete() {
    requireOpen();
    if (kind_ == Kind::Static)
        throw jeterrors::notUpdatable();
    if (editMode_ == EditAdd) {
        CancelUpdate();
        return;
    }
    editMode_ = EditNone;
    pending_.clear();
    requireRow();
    Statement st(*db_,
                 QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteIdentifier(table_)));
    st.bind(1, keys_[static_cast<size_t>(pos_)]);
    st.step();
    keys_.erase(keys_.begin() + pos_);
    currentDeleted_ = true;
    invalidateValues();
}

QVariant Recordset::Bookmark() {
    requireRow();
    if (editMode_ == EditAdd)
        throw jeterrors::noCurrentRow();
    if (kind_ == Kind::Static)
        return QVariant(static_cast<qlonglong>(pos_));
    return QVariant(keys_[static_cast<size_t>(pos_)]);
}

void Recordset::SetBookmark(const QVariant& bookmark) {
    requireOpen();
    finishPendingEdit();
    bool ok = false;
    const qlonglong key = bookmark.toLongLong(&ok);
    long index = -1;
    if (ok)
        index = kind_ == Kind::Static ? (key >= 0 && key < static_cast<qlonglong>(rows_.size())
                                             ? static_cast<long>(key)
                                             : -1)
                                      : indexOfKey(key);
    if (index < 0)
        throw jeterrors::badBookmark();
    setPosition(index);
}

void Recordset::Find(const QString& criteria) {
    requireOpen();
    finishPendingEdit();
    const Criterion criterion = Criterion::parse(criteria);
    const int column = fieldIndex(criterion.column());
    if (kind_ == Kind::Static)
        findStatic(criterion, column);
    else
        findKeyed(criterion, column);
}

void Recordset::findKeyed(const Criterion& criterion, int column) {
    const QString table = quoteIdentifier(table_);
    const QString source = quoteIdentifier(sourceColumns_.at(column));
    completeKeys();
    const long start = std::max(pos_, 0L);
    const long size = static_cast<long>(keys_.size());
    long found = size;
    if (start < size && kind_ == Kind::Table) {
        CachedStatement st(*db_, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ?1 AND "
                                                "(%2) ORDER BY rowid LIMIT 1")
                                     .arg(table, criterion.condition(source, 2)));
        st->bind(1, keys_[static_cast<size_t>(start)]);
        st->bind(2, criterion.parameter());
        if (st->step())
            found = indexOfKey(st->integer(0));
    } else if (start < size) {
        QSet<qlonglong> matches;
        CachedStatement st(*db_, QStringLiteral("SELECT rowid FROM %1 WHERE %2")
                                     .arg(table, criterion.condition(source, 1)));
        st->bind(1, criterion.parameter());
        while (st->step())
            matches.insert(st->integer(0));
        for (long i = start; i < size && found == size; ++i) {
            if (matches.contains(keys_[static_cast<size_t>(i)]))
                found = i;
        }
    }
    setPosition(found);
}

void Recordset::findStatic(const Criterion& criterion, int column) {
    const long size = static_cast<long>(rows_.size());
    long found = size;
    for (long i = std::max(pos_, 0L); i < size && found == size; ++i) {
        if (criterion.matches(rows_[static_cast<size_t>(i)][static_cast<size_t>(column)]))
            found = i;
    }
    setPosition(found);
}

void Recordset::Close() {
    requireOpen();
    open_ = false;
    editMode_ = EditNone;
    pending_.clear();
    keys_.clear();
    rows_.clear();
    invalidateValues();
}
