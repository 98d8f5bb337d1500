#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class Database;
class Recordset;
class RowSource;
struct ResultColumns;

// Type codes of a field, as the windows test them.
namespace fieldtype {
constexpr int Integer = 3;
constexpr int Double = 5;
constexpr int Date = 133;
constexpr int Text = 202;
constexpr int LongText = 203;
constexpr int Binary = 205;

// The code of a declared column type ("TEXT", "LONGTEXT", "DATETIME", "INTEGER", …).
int fromDeclaredType(const QString& declared);
} // namespace fieldtype

// One column of the current row of a recordset.
class Field {
public:
    Field(Recordset* owner, int index) : owner_(owner), index_(index) {}

    QString Name() const;
    int Type() const;
    // The value of the current row; a null value is an invalid QVariant.
    QVariant Value() const;
    // The value as the windows concatenate it: null is the empty string.
    QString Text() const;
    // Changes the value of the current row; Update writes it.
    void SetValue(const QVariant& value);

private:
    Recordset* owner_;
    int index_;
};

// The rows of a table or of a statement, with a current row that moves over them. Rows of a
// table, and of a statement that reads one table, are addressed by key and read column by
// column only when a field is read, so nobody pays for rows or columns nobody reads; such
// recordsets also write changes through to the file. Other statements (grouping, joins,
// aggregates) are read whole when opened. (The recordset is the cursor and its edits; the
// rows come from a RowSource.)
class Recordset {
public:
    enum EditMode { EditNone, EditInProgress, EditAdd };
    // AbsolutePosition when there is no current row.
    static constexpr long PosUnknown = -1;
    static constexpr long PosBOF = -2;
    static constexpr long PosEOF = -3;

    // A table by name; the current row is its first row.
    static std::unique_ptr<Recordset> openTable(std::shared_ptr<Database> db, const QString& table);
    // A statement in engine SQL; the current row is its first row.
    static std::unique_ptr<Recordset> openQuery(const std::shared_ptr<Database>& db,
                                                const QString& sql);
    ~Recordset();

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool IsEOF();
    bool IsBOF() const;
    long RecordCount();
    long AbsolutePosition();
    void SetAbsolutePosition(long position);

    int FieldCount() const;
    // The value of a column of any row (0-based, in recordset order) without moving the current
    // row: what grids and lists read. Pending changes are not seen here.
    QVariant ValueAt(long row, int column);
    Field Fields(int index);
    Field Fields(const QString& name);
    QStringList FieldNames() const;

    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const { return editMode_; }

    // Moves to the first row from the current one on (the current row included) that meets
    // the criterion "column operator value" (see Criterion.h); without one the recordset is at
    // EOF. A criterion of another form is EngineError 3001, an unknown column 3265.
    void Find(const QString& criteria);

    QVariant Bookmark();
    void SetBookmark(const QVariant& bookmark);

    int State() const { return open_ ? 1 : 0; }
    void Close();

    // Called after every change of the current row.
    void setMoveHandler(std::function<void()> handler) { moved_ = std::move(handler); }
    // Called by Update before it writes, so bound controls can hand in their text.
    void setBeforeUpdateHandler(std::function<void()> handler) {
        beforeUpdate_ = std::move(handler);
    }

private:
    friend class Field;

    Recordset(std::unique_ptr<RowSource> source, ResultColumns columns, bool open);
    void requireOpen() const;
    void requireRow();
    void requireUpdatable() const;
    int fieldIndex(const QString& name) const;
    void setPosition(long index);
    void finishPendingEdit();
    QVariant value(int column);
    void edit(int column, const QVariant& value);

    std::unique_ptr<RowSource> source_;
    QStringList names_;      // result column names
    std::vector<int> types_; // result column type codes
    bool open_ = true;
    long pos_ = 0; // -1 BOF, the row count EOF
    bool currentDeleted_ = false;

    int editMode_ = EditNone;
    long positionBeforeAdd_ = 0;
    QHash<int, QVariant> pending_;

    std::function<void()> moved_;
    std::function<void()> beforeUpdate_;
};
