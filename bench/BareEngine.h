#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// The bare engine: a keyed connection to a reference database and statements stepped by
// hand with the SQLCipher C API, what every measurement is set beside.
class BareEngine {
public:
    explicit BareEngine(const QString& path);
    ~BareEngine();
    BareEngine(const BareEngine&) = delete;
    BareEngine& operator=(const BareEngine&) = delete;

    // Runs a statement and reads column `column` of every row as text (none when column < 0),
    // at most maxRows rows when maxRows >= 0; returns the rows.
    int read(const QString& sql, int column = 0, int maxRows = -1);
    // The first column of every row.
    QStringList values(const QString& sql);
    QStringList columnNames(const QString& table);
    // Runs statements that return no rows.
    void exec(const QString& sql);
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    long long sink_ = 0;
};
