#include "data/Engine.h"

#include "data/ConnectionStrings.h"
#include "data/Database.h"
#include "data/EngineError.h"
#include "data/JetDialect.h"
#include "data/JetErrors.h"
#include "data/TranslatedRun.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The password of a connect string such as ";pwd=PW" or ";LANGID=0x0804;CP=936;COUNTRY=0;pwd=PW".
QString connectPassword(const QString& connect) {
    return connection::value(connect, QStringLiteral("pwd"));
}

// Writes a compacted copy of one database into a new file keyed with the destination's
// password; a failed copy leaves no destination file.
void compact(const DatabaseAddress& source, const DatabaseAddress& destination) {
    if (QFileInfo::exists(destination.file))
        throw jeterrors::databaseExists();
    // A connection of its own: the copy must see the file as it is on disk, whoever else holds
    // it.
    Database db(source.file, source.password);
    try {
        db.exec(QStringLiteral("ATTACH DATABASE %1 AS hx_compact KEY %2")
                    .arg(quoteText(destination.file), quoteText(destination.password)),
                destination.file);
        db.exec(QStringLiteral("SELECT sqlcipher_export('hx_compact')"), destination.file);
        db.exec(QStringLiteral("DETACH DATABASE hx_compact"), destination.file);
    } catch (...) {
        // The destination did not exist before: whatever is there now is a partial copy.
        try {
            db.exec(QStringLiteral("DETACH DATABASE hx_compact"));
        } catch (...) {
        }
        QFile::remove(destination.file);
        throw;
    }
}

} // namespace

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
    try {
        return std::make_unique<EngineDatabase>(
            Database::shared(DatabaseAddress{file, connectPassword(connect)}));
    } catch (...) {
        rethrowAsEngineError();
    }
}

void Engine::CompactDatabase(const QString& source, const QString& destination,
                             const QString& locale, const QString& sourceConnect) {
    try {
        compact(DatabaseAddress{source, connectPassword(sourceConnect)},
                DatabaseAddress{destination, connectPassword(locale)});
    } catch (...) {
        rethrowAsEngineError();
    }
}
