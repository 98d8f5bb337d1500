#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class Database;

// A database opened by the engine object for whole-file work: executing statements, listing
// and deleting tables, counting the rows of a table.
class EngineDatabase {
public:
    // The table definitions of the database, in the order they were created.
    class TableDefCollection {
    public:
        explicit TableDefCollection(EngineDatabase& owner) : owner_(owner) {}
        int Count() const;
        QString Item(int index) const; // the Name of table definition number index
        void Delete(const QString& name);

    private:
        EngineDatabase& owner_;
    };

    // The rows of one table; RecordCount is the table's current row count.
    class TableRecordset {
    public:
        TableRecordset(std::shared_ptr<Database> db, QString table);
        long RecordCount() const;
        void Close();

    private:
        std::shared_ptr<Database> db_;
        QString table_;
    };

    explicit EngineDatabase(std::shared_ptr<Database> db);

    // Runs one statement of the Jet dialect (see runTranslated). Throws EngineError and no other
    // exception.
    void Execute(const QString& jet);
    TableDefCollection TableDefs() { return TableDefCollection(*this); }
    std::unique_ptr<TableRecordset> OpenRecordset(const QString& table);
    void Close();

private:
    Database& db() const;
    std::shared_ptr<Database> db_;
};

// The engine object: opens database files and compacts them.
class Engine {
public:
    // connect: ";pwd=" + password. Throws EngineError (a missing file is FileNotFound).
    std::unique_ptr<EngineDatabase> OpenDatabase(const QString& file, bool exclusive = false,
                                                 bool readOnly = false,
                                                 const QString& connect = QString());
    // Writes a compacted copy of source to destination, which must not exist yet. locale
    // carries the destination's ";pwd=" + password, sourceConnect the source's. Throws
    // EngineError and no other exception; a failed copy leaves no destination file.
    void CompactDatabase(const QString& source, const QString& destination, const QString& locale,
                         const QString& sourceConnect);
};
