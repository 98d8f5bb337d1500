#pragma once

#include <QAbstractListModel>

#include <memory>

class Recordset;

// The values of one column of a recordset as list lines, read only when a line is shown:
// a lookup matching tens of thousands of names lists them all without reading them all.
class NameListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit NameListModel(QObject* parent = nullptr);

    // Shows every row of the recordset; the model keeps it for as long as it shows it.
    void setRows(std::shared_ptr<Recordset> rows, int column);
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QString text(int row) const;

private:
    std::shared_ptr<Recordset> rows_;
    int column_ = 0;
    int count_ = 0;
};
