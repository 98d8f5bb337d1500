#include "browse/NameListModel.h"

#include "data/EngineError.h"
#include "data/Recordset.h"

NameListModel::NameListModel(QObject* parent) : QAbstractListModel(parent) {}

void NameListModel::setRows(std::shared_ptr<Recordset> rows, int column) {
    beginResetModel();
    rows_ = std::move(rows);
    column_ = column;
    count_ = rows_ ? static_cast<int>(rows_->RecordCount()) : 0;
    endResetModel();
}

void NameListModel::clear() {
    setRows(nullptr, 0);
}

int NameListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return text(index.row());
}

QString NameListModel::text(int row) const {
    if (!rows_ || row < 0 || row >= count_)
        return {};
    try {
        const QVariant value = rows_->ValueAt(row, column_);
        return value.isValid() ? value.toString() : QString();
    } catch (const EngineError&) {
        return {};
    }
}
