#include "editor/RecordsetModel.h"

#include "data/DataControl.h"
#include "data/Recordset.h"

#include <algorithm>
#include <exception>

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setDataControl(DataControl* control) {
    disconnect(moves_);
    disconnect(released_);
    control_ = control;
    if (control != nullptr) {
        moves_ = connect(control, &DataControl::moveComplete, this, &RecordsetModel::controlMoved);
        released_ =
            connect(control, &DataControl::connectionReleased, this, &RecordsetModel::reload);
    }
    reload();
}

DataControl* RecordsetModel::dataControl() const {
    return control_;
}

void RecordsetModel::reload() {
    beginResetModel();
    reloadPending_ = false;
    names_.clear();
    rows_ = 0;
    complete_ = true;
    Recordset* rs = control_ ? control_->Recordset() : nullptr;
    if (rs != nullptr && rs->State() == 1) {
        names_ = rs->FieldNames();
        rows_ = availableRows(Chunk);
        complete_ = rows_ < Chunk;
    }
    endResetModel();
}

void RecordsetModel::controlMoved() {
    // Moves of our own keep the rows; anything else may be a new recordset, which the grid
    // shows once the command that opened it is done.
    if (moving_ || reloadPending_)
        return;
    reloadPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (reloadPending_)
                reload();
        },
        Qt::QueuedConnection);
}

long RecordsetModel::availableRows(long limit) const {
    Recordset* rs = control_ ? control_->Recordset() : nullptr;
    if (rs == nullptr || names_.isEmpty())
        return 0;
    try {
        rs->ValueAt(limit - 1, 0);
        return limit;
    } catch (const std::exception&) {
        // Fewer rows than asked for: the probe has read every key, so counting is cheap.
    }
    try {
        return std::min(rs->RecordCount(), limit);
    } catch (const std::exception&) {
        return 0;
    }
}

void RecordsetModel::moveTo(int row) {
    Recordset* rs = control_ ? control_->Recordset() : nullptr;
    if (rs == nullptr || row < 0)
        return;
    moving_ = true;
    try {
        rs->SetAbsolutePosition(row + 1);
    } catch (const std::exception&) {
        // A row that is gone leaves the current row where it was.
    }
    moving_ = false;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_);
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    Recordset* rs = control_ ? control_->Recordset() : nullptr;
    if (rs == nullptr)
        return {};
    try {
        return rs->ValueAt(index.row(), index.column());
    } catch (const std::exception&) {
        return {};
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return names_.value(section);
    return section + 1;
}

bool RecordsetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !complete_;
}

void RecordsetModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || complete_)
        return;
    const long available = availableRows(rows_ + Chunk);
    complete_ = available < rows_ + Chunk;
    if (available <= rows_)
        return;
    beginInsertRows(QModelIndex(), static_cast<int>(rows_), static_cast<int>(available - 1));
    rows_ = available;
    endInsertRows();
}
