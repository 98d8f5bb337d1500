#include "data/Recordset.h"

#include "data/Criterion.h"
#include "data/JetErrors.h"
#include "data/RowSource.h"

#include <algorithm>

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
    owner_->edit(index_, value);
}

Recordset::Recordset(std::unique_ptr<RowSource> source, ResultColumns columns, bool open)
    : source_(std::move(source)), names_(std::move(columns.names)),
      types_(std::move(columns.types)), open_(open) {}

Recordset::~Recordset() = default;

std::unique_ptr<Recordset> Recordset::openTable(std::shared_ptr<Database> db,
                                                const QString& table) {
    QString name = table.trimmed();
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    ResultColumns columns;
    std::unique_ptr<RowSource> rows = RowSource::table(std::move(db), name, columns);
    return std::unique_ptr<Recordset>(new Recordset(std::move(rows), std::move(columns), true));
}

std::unique_ptr<Recordset> Recordset::openQuery(const std::shared_ptr<Database>& db,
                                                const QString& sql) {
    ResultColumns columns;
    std::unique_ptr<RowSource> rows = RowSource::statement(db, sql, columns);
    // A statement that returns no rows (an UPDATE, a CREATE TABLE) has run; nothing is open.
    const bool returnsRows = !columns.names.isEmpty();
    return std::unique_ptr<Recordset>(
        new Recordset(std::move(rows), std::move(columns), returnsRows));
}

void Recordset::requireOpen() const {
    if (!open_)
        throw jeterrors::objectClosed();
}

void Recordset::requireRow() {
    requireOpen();
    if (editMode_ == EditAdd)
        return;
    if (currentDeleted_ || pos_ < 0 || !source_->has(pos_))
        throw jeterrors::noCurrentRow();
}

void Recordset::setPosition(long index) {
    // Before the first row is BOF (-1); past the last, EOF (the row count).
    index = std::max(index, -1L);
    if (index >= 0 && !source_->has(index))
        index = source_->known();
    pos_ = index;
    currentDeleted_ = false;
    if (moved_)
        moved_();
}

void Recordset::finishPendingEdit() {
    if (editMode_ != EditNone)
        Update();
}

void Recordset::MoveFirst() {
    requireOpen();
    finishPendingEdit();
    setPosition(0);
}

void Recordset::MoveLast() {
    requireOpen();
    finishPendingEdit();
    const long size = source_->count();
    setPosition(size == 0 ? 0 : size - 1);
}

void Recordset::MoveNext() {
    requireOpen();
    finishPendingEdit();
    // After Delete the row that took the deleted one's place is the next one.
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
    return !source_->has(std::max(pos_, 0L));
}

bool Recordset::IsBOF() const {
    if (!open_)
        return true;
    if (editMode_ == EditAdd)
        return false;
    return pos_ < 0 || source_->knownEmpty();
}

long Recordset::RecordCount() {
    requireOpen();
    return source_->count();
}

long Recordset::AbsolutePosition() {
    requireOpen();
    if (editMode_ == EditAdd)
        return PosUnknown;
    if (pos_ < 0 || !source_->has(0))
        return PosBOF;
    if (!source_->has(pos_))
        return PosEOF;
    return pos_ + 1;
}

void Recordset::SetAbsolutePosition(long position) {
    requireOpen();
    finishPendingEdit();
    if (position < 1 || !source_->has(position - 1))
        throw jeterrors::noCurrentRow();
    setPosition(position - 1);
}

QVariant Recordset::ValueAt(long row, int column) {
    requireOpen();
    if (column < 0 || column >= FieldCount() || !source_->has(row))
        throw jeterrors::noCurrentRow();
    return source_->value(row, column);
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
    return source_->value(pos_, column);
}

QVariant Recordset::Bookmark() {
    requireRow();
    if (editMode_ == EditAdd)
        throw jeterrors::noCurrentRow();
    return source_->bookmark(pos_);
}

void Recordset::SetBookmark(const QVariant& bookmark) {
    requireOpen();
    finishPendingEdit();
    bool ok = false;
    const qlonglong key = bookmark.toLongLong(&ok);
    const long index = ok ? source_->rowOf(key) : -1;
    if (index < 0)
        throw jeterrors::badBookmark();
    setPosition(index);
}

void Recordset::Find(const QString& criteria) {
    requireOpen();
    finishPendingEdit();
    const Criterion criterion = Criterion::parse(criteria);
    const int column = fieldIndex(criterion.column());
    setPosition(source_->firstMatch(criterion, column, std::max(pos_, 0L)));
}

void Recordset::Close() {
    requireOpen();
    open_ = false;
    editMode_ = EditNone;
    pending_.clear();
    source_.reset();
}
