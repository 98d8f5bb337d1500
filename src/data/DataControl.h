#pragma once

#include "data/DatabaseAddress.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class Database;
class FieldBinding;
class Recordset;

// A window's connection to a database: the database (given as a connection string or as an
// address), a record source (a table name or a statement in the Jet dialect) and the recordset
// that Refresh opens for it. Controls bound to its columns show the current row and are written
// back by Update.
class DataControl : public QObject {
    Q_OBJECT
public:
    enum CommandTypes { SqlText = 1, TableName = 2 };

    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    // The database as a connection string ("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=FILE;
    // …;Jet OLEDB:Database Password=PW"); the empty string without one.
    QString ConnectionString() const;
    // The database of a connection string, which names its file by "Data Source=" and its
    // password by "Jet OLEDB:Database Password=" or "pwd=". The empty string releases the
    // database file.
    void SetConnectionString(const QString& connection);
    const DatabaseAddress& address() const { return address_; }
    // Another database lets go of the recordset and of the connection; an empty address
    // leaves the control without a database.
    void setAddress(const DatabaseAddress& address);
    int CommandType() const { return commandType_; }
    void SetCommandType(int type) { commandType_ = type; }
    const QString& RecordSource() const { return recordSource_; }
    void SetRecordSource(const QString& source) { recordSource_ = source; }

    // Opens a recordset for the record source. Throws EngineError and no other exception.
    void Refresh();
    // The open recordset, or nothing.
    ::Recordset* Recordset() const { return recordset_.get(); }
    // The same recordset, for a view that reads its rows for as long as it shows them, even
    // after this control has moved on to another record source.
    std::shared_ptr<::Recordset> SharedRecordset() const { return recordset_; }
    // Lets go of the recordset ("set it to nothing").
    void ReleaseRecordset();

    // Binds a control to a column, by position or by name, of every recordset this control
    // opens. The control shows the column's value after every move.
    void Bind(FieldBinding* binding, int column);
    void Bind(FieldBinding* binding, const QString& column);
    void Unbind(FieldBinding* binding);
    // Makes every bound control read-only, or editable again.
    void SetLocked(bool locked);

signals:
    // After every change of the current row: moves, Find, AddNew, Refresh.
    void moveComplete();
    // The control let go of its connection (its connection string changed or was emptied):
    // views that keep one of its recordsets must let go of it too, so that nothing holds the
    // file open any more.
    void connectionReleased();

private:
    struct Bound {
        FieldBinding* binding;
        int column;
        QString name;
    };
    int boundColumn(const Bound& bound) const;
    void showBound();
    void writeBound();
    std::shared_ptr<Database> database();

    DatabaseAddress address_;
    int commandType_ = TableName;
    QString recordSource_;
    std::shared_ptr<Database> db_;
    void dropRecordset();

    std::shared_ptr<::Recordset> recordset_;
    QList<Bound> bindings_;
};
