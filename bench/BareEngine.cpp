#include "BareEngine.h"

#include "data/Database.h"
#include "data/PinyinCollation.h"
#include "data/Schema.h"

#include <sqlcipher/sqlite3.h>

BareEngine::BareEngine(const QString& path) {
    sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    const QByteArray key = schema::referencePassword.toUtf8();
    sqlite3_key(db_, key.constData(), static_cast<int>(key.size()));
    registerPinyinCollation(db_);
    sqlite3_exec(db_, "PRAGMA cipher_page_size = 4096; PRAGMA cache_size = -1048576", nullptr,
                 nullptr, nullptr);
}

BareEngine::~BareEngine() {
    sqlite3_close(db_);
}

int BareEngine::read(const QString& sql, int column, int maxRows) {
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &st, nullptr);
    int rows = 0;
    while ((maxRows < 0 || rows < maxRows) && sqlite3_step(st) == SQLITE_ROW) {
        if (column >= 0)
            sink_ +=
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)))
                    .size();
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

QStringList BareEngine::values(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr);
    QStringList list;
    while (sqlite3_step(st) == SQLITE_ROW)
        list << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return list;
}

QStringList BareEngine::columnNames(const QString& table) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, ("SELECT * FROM " + quoteIdentifier(table)).toUtf8().constData(), -1,
                       &st, nullptr);
    sqlite3_step(st);
    QStringList names;
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        names << QString::fromUtf8(sqlite3_column_name(st, i));
    sqlite3_finalize(st);
    return names;
}

void BareEngine::exec(const QString& sql) {
    sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}
