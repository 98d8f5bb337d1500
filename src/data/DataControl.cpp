/*
 * Keeps one database address, opens a shared connection to it only when needed, opens a recordset
 * for the record source on Refresh, and keeps the bound controls in step with that recordset's
 * current row. setAddress and Refresh both drop the current recordset first and detach its move
 * and before-update handlers, so a view that still shares it no longer calls back here. After
 * Refresh, each move shows the bound values and emits moveComplete, and each update first writes
 * the modified bound controls into the fields. Failures in SetConnectionString and Refresh pass
 * through rethrowAsEngineError.
 */
#include "data/DataControl.h"

#include "data/ConnectionStrings.h"
#include "data/Database.h"
#include "data/EngineError.h"
#include "data/FieldBinding.h"
#include "data/JetDialect.h"
#include "data/JetErrors.h"
#include "data/Recordset.h"
#include "data/TranslatedRun.h"

DataControl::DataControl(QObject* parent) : QObject(parent) {}

DataControl::~DataControl() = default;

QString DataControl::ConnectionString() const {
    // An empty address gives the empty string instead of a connection string built from no file.
    return address_.isEmpty() ? QString() : connection::connectionString(address_);
}

void DataControl::SetConnectionString(const QString& connection) {
    DatabaseAddress address;
    try {
        // A string that connection::address cannot read fails here, before any state of the
        // control has changed.
        address = connection::address(connection);
    } catch (...) {
        rethrowAsEngineError();
    }
    setAddress(address);
}

void DataControl::setAddress(const DatabaseAddress& address) {
    // The same file and password again keep the open recordset and connection, and no
    // connectionReleased is emitted.
    if (address == address_)
        return;
    address_ = address;
    dropRecordset();
    // Lets go of this control's share only; the connection closes once no other holder from
    // Database::shared for the same file and password remains.
    db_.reset();
    emit connectionReleased();
}

std::shared_ptr<Database> DataControl::database() {
    // Connects on first need and reuses that connection until setAddress resets it.
    if (!db_) {
        if (address_.isEmpty())
            throw jeterrors::noConnection();
        db_ = Database::shared(address_);
    }
    return db_;
}

void DataControl::dropRecordset() {
    // A view may keep the old recordset; it must no longer report to this control.
    if (recordset_) {
        recordset_->setMoveHandler({});
        recordset_->setBeforeUpdateHandler({});
    }
    recordset_.reset();
}

void DataControl::Refresh() {
    try {
        // Dropped before the source is checked, so a failed Refresh never leaves the previous
        // source's recordset behind.
        dropRecordset();
        if (recordSource_.trimmed().isEmpty())
            throw jeterrors::noCommand();
        std::shared_ptr<Database> db = database();
        if (commandType_ == TableName) {
            recordset_ = ::Recordset::openTable(db, recordSource_);
        } else {
            // The source is translated to engine SQL, and the recordset is opened from the text
            // that runTranslated hands to the callback.
            runTranslated(*db, JetDialect::translate(recordSource_), [&](const QString& last) {
                recordset_ = ::Recordset::openQuery(db, last);
            });
        }
        // The handlers capture this, and dropRecordset clears them before the control stops using
        // the recordset.
        recordset_->setMoveHandler([this] {
            showBound();
            emit moveComplete();
        });
        recordset_->setBeforeUpdateHandler([this] { writeBound(); });
        // The newly opened position is shown and announced here, just as it is after each later
        // move.
        showBound();
        emit moveComplete();
    } catch (...) {
        rethrowAsEngineError();
    }
}

void DataControl::ReleaseRecordset() {
    recordset_.reset();
}

void DataControl::Bind(FieldBinding* binding, int column) {
    bindings_.append({binding, column, QString()});
}

void DataControl::Bind(FieldBinding* binding, const QString& column) {
    // A name binding stores -1 as its position, which makes boundColumn look it up by name.
    bindings_.append({binding, -1, column});
}

void DataControl::Unbind(FieldBinding* binding) {
    // Removes every entry for the binding, so a control that was bound twice loses both entries.
    bindings_.removeIf([binding](const Bound& b) { return b.binding == binding; });
}

void DataControl::SetLocked(bool locked) {
    for (const Bound& b : std::as_const(bindings_))
        b.binding->setLocked(locked);
}

// A position must be below FieldCount, and a name matches case-insensitively, with the first match
// winning; -1 means no recordset or no such column. Example: position 5 on a 3-field recordset
// gives -1.
int DataControl::boundColumn(const Bound& bound) const {
    if (!recordset_)
        return -1;
    if (bound.column >= 0)
        return bound.column < recordset_->FieldCount() ? bound.column : -1;
    const QStringList names = recordset_->FieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(bound.name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataControl::showBound() {
    if (bindings_.isEmpty())
        return;
    // Outside a row (no recordset, State other than 1, at BOF or at EOF), every bound control is
    // given an invalid QVariant.
    const bool onRow =
        recordset_ && recordset_->State() == 1 && !recordset_->IsEOF() && !recordset_->IsBOF();
    for (const Bound& b : std::as_const(bindings_)) {
        const int column = boundColumn(b);
        QVariant value;
        if (onRow && column >= 0) {
            try {
                value = recordset_->Fields(column).Value();
            } catch (const EngineError&) {
                // A row deleted meanwhile shows as empty boxes.
            }
        }
        b.binding->showValue(value);
    }
}

void DataControl::writeBound() {
    for (const Bound& b : std::as_const(bindings_)) {
        const int column = boundColumn(b);
        // Only controls whose text changed are written, and each as its text; a binding with no
        // matching column is skipped.
        if (column >= 0 && b.binding->isModified())
            recordset_->Fields(column).SetValue(b.binding->text());
    }
}
