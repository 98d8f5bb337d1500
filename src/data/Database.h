#pragma once

#include "data/DatabaseAddress.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class Database;

// One prepared statement of a connection. Values come back as QVariant: a null column is an
// invalid QVariant, text a QString, integers qlonglong, reals double, blobs QByteArray.
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;

    void bind(int index, const QVariant& value); // 1-based, as the engine counts
    bool step();                                 // true while a row is there
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QString declaredType(int column) const;
    QString originTable(int column) const;
    QString originColumn(int column) const;
    QVariant value(int column) const;
    qlonglong integer(int column) const;
    bool isNull(int column) const;
    sqlite3_stmt* handle() const { return stmt_; }

private:
    Database* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A statement the connection keeps prepared because it runs again and again (row fetches,
// look-ups). Borrowing it resets it and clears its bindings; giving it back resets it, so no
// read stays open. A statement borrowed twice at once is prepared afresh for the second.
class CachedStatement {
public:
    CachedStatement(Database& db, const QString& sql);
    ~CachedStatement();
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;
    Statement* operator->() { return statement_; }
    Statement& operator*() { return *statement_; }

private:
    Database& db_;
    QString sql_;
    Statement* statement_ = nullptr;
    std::unique_ptr<Statement> own_;
};

// A connection to one keyed database file. Files are keyed with the UTF-8 bytes of their
// password and written in 4096-byte pages; every connection knows the PINYIN collation.
// Nothing but EngineError leaves its constructor or its statements (see EngineMessages.h).
class Database {
public:
    enum class Mode { Existing, Create };

    // Opens a file. With Mode::Existing the file must already be a database of this program: a
    // missing file is EngineError::FileNotFound, and a folder, an empty file, a damaged or
    // truncated file, a file that is no database and one keyed with another password are
    // refused; such a file is neither created nor changed. Mode::Create makes the file when
    // there is none.
    Database(const QString& path, const QString& password, Mode mode = Mode::Existing);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A connection shared by everyone who asks for the same file and password while it is
    // held; it closes when the last holder lets go.
    static std::shared_ptr<Database> shared(const DatabaseAddress& address);
    // The same for callers that hold the file and the password apart (tools, test fixtures).
    static std::shared_ptr<Database> shared(const QString& path, const QString& password) {
        return shared(DatabaseAddress{path, password});
    }

    // How many connections of this process have the file open now, shared ones and private
    // ones alike. Files that a statement attaches for its run are not counted.
    static int openConnections(const QString& path);

    const QString& path() const { return path_; }
    const QString& password() const { return password_; }
    sqlite3* handle() const { return db_; }

    // Engine SQL, no results. A failure that concerns a file (a full disk, a damaged file) names
    // concerning, or the connection's own file when that is empty.
    void exec(const QString& sql, const QString& concerning = QString());
    qlonglong lastInsertRowid() const;
    int changes() const;
    QStringList tableNames();
    bool hasTable(const QString& name);

    // The file that an ATTACH statement would open, as the statement names it; empty for every
    // other statement, and for one whose file is not given as a literal text.
    QString attachedFile(const QString& sql);

    // The failure of the last call, described from the engine's result.
    [[noreturn]] void fail(int code) const;

private:
    friend class CachedStatement;
    struct Cached {
        std::unique_ptr<Statement> statement;
        bool busy = false;
    };

    void open(Mode mode);

    QString path_;
    QString absolutePath_;
    QString password_;
    sqlite3* db_ = nullptr;
    std::unordered_map<QString, Cached> cache_;
};

// Quotes an identifier for the engine: "name" with inner quotes doubled.
QString quoteIdentifier(const QString& name);
// Quotes a text value: 'text' with inner apostrophes doubled.
QString quoteText(const QString& text);
// A value for the windows' statements, which put it between apostrophes themselves: every
// apostrophe in it doubled, so it can neither end the value early nor change the statement.
QString doubledApostrophes(const QString& text);
// A value for the inside of a LIKE pattern that the statement closes with ESCAPE '\': its
// "%", "_" and "\" match themselves, and its apostrophes are doubled.
QString likeLiteral(const QString& text);
