#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

class DataControl;

// The rows of a data control's recordset for a grid bound to the control: column headers are
// the field names, rows are handed to the grid a chunk at a time as it scrolls, and values are
// read without moving the current row. After the control opens another recordset the grid
// shows that one.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Chunk = 256;

    explicit RecordsetModel(QObject* parent = nullptr);

    // Binds to control, or to nothing, and shows its current recordset.
    void setDataControl(DataControl* control);
    DataControl* dataControl() const;
    // Makes row the current row of the control's recordset, as choosing a row of a bound grid
    // does.
    void moveTo(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void reload();
    void controlMoved();
    // How many rows exist up to limit, reading no more than one value.
    long availableRows(long limit) const;

    QPointer<DataControl> control_;
    QMetaObject::Connection moves_;
    QMetaObject::Connection released_;
    QStringList names_;
    long rows_ = 0;
    bool complete_ = true;
    bool moving_ = false;
    bool reloadPending_ = false;
};
