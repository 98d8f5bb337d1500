#include "data/Engine.h"

#include "data/ConnectionStrings.h"
#include "data/Database.h"
#include "data/EngineError.h"
#include "data/JetDialect.h"
#include "data/JetErrors.h"
#include "data/TranslatedRun.h"

#include <QFile>
#include <QFileInfo>

EngineDatabase::EngineDatabase(std::shared_ptr<Database> db) : db_(std::move(db)) {}

Database& EngineDatabase::db() const {
    if (!db_)
        throw jeterrors::objectInvalid();
    return *db_;
}

void EngineDatabase::Execute(const QString& jet) {
    try {
        Database& database = db();
        runTranslated(database, JetDialect::translate(jet),
                      [&database](const QString& last) { database.exec(last); });
    } catch (...) {
        rethrowAsEngineError();
    }
}

std::unique_ptr<EngineDatabase::TableRecordset>
EngineDatabase::OpenRecordset(const QString& table) {
    if (!db().hasTable(table))
        throw jeterrors::tableNotFound(table);
    return std::make_unique<TableRecordset>(db_, table);
}

void EngineDatabase::Close() {
    db_.reset();
}

int EngineDatabase::TableDefCollection::Count() const {
    return static_cast<int>(owner_.db().tableNames().size());
}

QString EngineDatabase::TableDefCollection::Item(int index) const {
    const QStringList names = owner_.db().tableNames();
    if (index < 0 || index >= names.size())
        throw jeterrors::itemNotFound();
    return names.at(index);
}

void EngineDatabase::TableDefCollection::Delete(const QString& name) {
    Database& db = owner_.db();
    if (!db.hasTable(name))
        throw jeterrors::itemNotFound();
    db.exec(QStringLiteral("DROP TABLE ") + quoteIdentifier(name));
}

EngineDatabase::TableRecordset::TableRecordset(std::shared_ptr<Database> db, QString table)
    : db_(std::move(db)), table_(std::move(table)) {}

long EngineDatabase::TableRecordset::RecordCount() const {
    if (!db_)
        throw jeterrors::objectInvalid();
    Statement st(*db_, QStringLiteral("SELECT count(*) FROM ") + quoteIdentifier(table_));
    st.step();
    return static_cast<long>(st.integer(0));
}

void EngineDatabase::TableRecordset::Close() {
    db_.reset();
}

std::unique_ptr<EngineDatabase> Engine::OpenDatabase(const QString& file, bool, bool,
                                                     const QString& connect) {
    return std::make_unique<EngineDatabase>(
        Database::shared(file, connection::value(connect, QStringLiteral("pwd"))));
}

void Engine::CompactDatabase(const QString& source, const QString& destination,
                             const QString& locale, const QString& sourceConnect) {
    try {
        if (QFileInfo::exists(destination))
            throw jeterrors::databaseExists();
        // A connection of its own: the copy must see the file as it is on disk, whoever else
        // holds it.
        Database db(source, connection::value(sourceConnect, QStringLiteral("pwd")));
        try {
            db.exec(QStringLiteral("ATTACH DATABASE %1 AS hx_compact KEY %2")
                        .arg(quoteText(destination),
                             quoteText(connection::value(locale, QStringLiteral("pwd")))),
                    destination);
            db.exec(QStringLiteral("SELECT sqlcipher_export('hx_compact')"), destination);
            db.exec(QStringLiteral("DETACH DATABASE hx_compact"), destination);
        } catch (...) {
            // The destination did not exist before: whatever is there now is a partial copy.
            try {
                db.exec(QStringLiteral("DETACH DATABASE hx_compact"));
            } catch (...) {
            }
            QFile::remove(destination);
            throw;
        }
    } catch (...) {
        rethrowAsEngineError();
    }
}
