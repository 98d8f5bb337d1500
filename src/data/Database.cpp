/*
 * Wraps a keyed SQLite connection (SQLCipher) and its prepared statements, and turns engine
 * failures into EngineError. A Database opens its file, sets the key, the page size, the cache and
 * the PINYIN collation, and proves the key by reading the schema. A process-wide table counts live
 * connections per absolute path, and Database::shared hands out one connection per file and
 * password while any holder keeps it. Statement prepares, binds, steps and reads values as
 * QVariant; CachedStatement lends statements kept in the connection's cache_ and marks them busy
 * while they are lent. The free functions at the end quote identifiers, texts and LIKE patterns
 * for statements built as text.
 */
#include "data/Database.h"

#include "data/EngineError.h"
#include "data/EngineMessages.h"
#include "data/JetErrors.h"
#include "data/PinyinCollation.h"

#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

namespace {

// Live connections by absolute file name. (The standard containers, unlike QHash, let a
// failed allocation surface as std::bad_alloc.)
std::unordered_map<QString, int>& connectionCounts() {
    // A function-local static, so it exists before the first Database is built.
    static std::unordered_map<QString, int> counts;
    return counts;
}

// A path for Mode::Existing that names no ordinary file with content is refused before the
// engine sees it: the engine would take an empty file for an empty database, and make one
// where there is none.
void refuseWhatIsNoFile(const QString& path) {
    const QFileInfo info(path);
    const QString shown = enginemessages::displayPath(path);
    // The checks run in order, so a missing path, a folder, another kind of non-regular file and
    // an empty file each get their own error.
    if (!info.exists())
        throw jeterrors::fileNotFound(path);
    if (info.isDir())
        throw EngineError(
            SQLITE_CANTOPEN,
            enginemessages::numbered(
                QStringLiteral("无法打开数据库文件：“%1”是文件夹，不是文件。").arg(shown),
                SQLITE_CANTOPEN));
    if (!info.isFile())
        throw EngineError(SQLITE_CANTOPEN,
                          enginemessages::numbered(
                              QStringLiteral("无法打开数据库文件：“%1”不是普通文件。").arg(shown),
                              SQLITE_CANTOPEN));
    if (info.size() == 0)
        throw EngineError(SQLITE_NOTADB,
                          enginemessages::numbered(
                              QStringLiteral("不可识别的数据库格式“%1”：文件是空的。").arg(shown),
                              SQLITE_NOTADB));
}

// The engine's URI for an existing file, opened read-write and never created:
// "file:///data/ms.msf?mode=rw", with "%", "?" and "#" escaped.
QByteArray existingFileUri(const QString& absolutePath) {
    QByteArray uri("file://");
    if (!absolutePath.startsWith(QLatin1Char('/')))
        uri += '/'; // "C:/…"
    for (const char c : absolutePath.toUtf8()) {
        if (c == '%' || c == '?' || c == '#')
            uri += '%' + QByteArray::number(static_cast<unsigned char>(c), 16).toUpper();
        else
            uri += c;
    }
    return uri + "?mode=rw";
}

// Notes the file of an ATTACH statement while it is prepared. Called by the engine, so no
// exception may leave it.
int noteAttachedFile(void* file, int action, const char* name, const char*, const char*,
                     const char*) {
    try {
        // Only an ATTACH that has a name sets the file; every action is allowed.
        if (action == SQLITE_ATTACH && name != nullptr)
            *static_cast<QString*>(file) = QString::fromUtf8(name);
        return SQLITE_OK;
    } catch (...) {
        // A failure while copying the name denies the statement, so its prepare fails and
        // attachedFile reports no file.
        return SQLITE_DENY;
    }
}

// Pages the connection may keep decrypted; keyed reads are several times dearer than plain
// ones, so a browse session should decrypt each page once. Negative: size in KiB.
constexpr const char* kCacheSize = "PRAGMA cache_size = -1048576";

} // namespace

Statement::Statement(Database& db, const QString& sql) : db_(&db) {
    const QByteArray text = sql.toUtf8();
    // The byte length is passed, so the text is not scanned for its end; only the first statement
    // of sql is prepared.
    const int rc = sqlite3_prepare_v2(db.handle(), text.constData(), static_cast<int>(text.size()),
                                      &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        db.fail(rc);
    }
    // A prepare can succeed without a statement when the text is empty or only a comment, and that
    // case is reported as misuse instead of leaving a null handle.
    if (stmt_ == nullptr)
        throw EngineError(SQLITE_MISUSE, enginemessages::numbered(QStringLiteral("SQL 语句为空。"),
                                                                  SQLITE_MISUSE));
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
    // The moved-from object keeps db_ but no handle, and finalizing a null handle does nothing.
    other.stmt_ = nullptr;
}

void Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    // Both an invalid QVariant and a null one of any type bind SQL NULL.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(stmt_, index, bytes.constData(), static_cast<int>(bytes.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        // Every other type binds as the UTF-8 of its toString text.
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text(stmt_, index, text.constData(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        db_->fail(rc);
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Reset before throwing, so the statement is ready for another run.
    sqlite3_reset(stmt_);
    db_->fail(rc);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // Bindings are cleared too, so a reused statement never carries a value over from its last
    // user.
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

QString Statement::declaredType(int column) const {
    return QString::fromUtf8(sqlite3_column_decltype(stmt_, column));
}

QString Statement::originTable(int column) const {
    return QString::fromUtf8(sqlite3_column_table_name(stmt_, column));
}

QString Statement::originColumn(int column) const {
    return QString::fromUtf8(sqlite3_column_origin_name(stmt_, column));
}

QVariant Statement::value(int column) const {
    // Reads by the storage class of this row's value, not by the declared column type, so one
    // column can yield different QVariant types from row to row.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(stmt_, column);
        return QVariant(
            QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt_, column)));
    }
    case SQLITE_NULL:
        return QVariant();
    default: {
        // The text is fetched before its byte count, as the engine requires, and is converted with
        // that length.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)));
    }
    }
}

qlonglong Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Database::Database(const QString& path, const QString& password, Mode mode)
    : path_(path), password_(password) {
    try {
        // The absolute path is the key of the connection count, so relative and absolute names of
        // one file count together.
        absolutePath_ = QFileInfo(path).absoluteFilePath();
        open(mode);
        // Counted only after open succeeded, so every constructed Database has its own count for
        // the destructor to decrement.
        ++connectionCounts()[absolutePath_];
    } catch (...) {
        // The engine may return a handle even when opening fails, and closing a null handle is
        // harmless, so this covers failures both before and after sqlite3_open_v2.
        sqlite3_close(db_);
        db_ = nullptr;
        rethrowAsEngineError();
    }
}

void Database::open(Mode mode) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    QByteArray name = path_.toUtf8();
    if (mode == Mode::Existing) {
        refuseWhatIsNoFile(path_);
        // The file itself is opened only if it is there ("mode=rw"); files attached later
        // (compaction, SELECT … INTO another file) may still be created.
        flags |= SQLITE_OPEN_URI;
        name = existingFileUri(absolutePath_);
    }
    const int rc = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    const QByteArray key = password_.toUtf8();
    // The key is set before the first statement that reads the file; a wrong key shows only when
    // the schema is read below.
    sqlite3_key(db_, key.constData(), static_cast<int>(key.size()));
    registerPinyinCollation(db_);
    // The page sizes are set after the key and before any page is read.
    exec(QStringLiteral("PRAGMA cipher_page_size = 4096"));
    exec(QStringLiteral("PRAGMA cipher_default_page_size = 4096"));
    exec(QString::fromLatin1(kCacheSize));
    // Reading the schema is the first statement that needs the key; it also finds a file cut
    // short, whose header promises more pages than there are.
    exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

Database::~Database() {
    // Cached statements are finalized first, because sqlite3_close refuses to close a connection
    // that still has unfinalized statements.
    cache_.clear();
    sqlite3_close(db_);
    auto& counts = connectionCounts();
    const auto it = counts.find(absolutePath_);
    // The entry is erased at zero, so openConnections reports 0 through its not-found branch.
    if (--it->second == 0)
        counts.erase(it);
}

int Database::openConnections(const QString& path) {
    const auto& counts = connectionCounts();
    // Made absolute just as in the constructor, so any spelling of the file finds its count.
    const auto it = counts.find(QFileInfo(path).absoluteFilePath());
    return it == counts.end() ? 0 : it->second;
}

CachedStatement::CachedStatement(Database& db, const QString& sql) : db_(db), sql_(sql) {
    // Enough for the fetches and look-ups of every open window; more is not worth keeping.
    constexpr size_t kLimit = 512;
    auto it = db.cache_.find(sql);
    if (it == db.cache_.end()) {
        // Prepared before eviction, so a statement that fails to prepare leaves the cache
        // untouched.
        auto statement = std::make_unique<Statement>(db, sql);
        // When the cache is full, every idle statement is evicted; statements that are lent out
        // stay, so the cache can exceed the limit while many of them are busy.
        if (db.cache_.size() >= kLimit) {
            for (auto old = db.cache_.begin(); old != db.cache_.end();)
                old = old->second.busy ? std::next(old) : db.cache_.erase(old);
        }
        it = db.cache_.emplace(sql, Database::Cached{std::move(statement), false}).first;
    } else if (it->second.busy) {
        own_ = std::make_unique<Statement>(db, sql);
        statement_ = own_.get();
        return;
    }
    it->second.busy = true;
    statement_ = it->second.statement.get();
    // The reset also clears the bindings, so the borrower starts from a clean statement.
    statement_->reset();
}

CachedStatement::~CachedStatement() {
    // The reset on return ends any read in progress, so the statement holds no read open on the
    // file.
    statement_->reset();
    if (own_)
        return;
    auto it = db_.cache_.find(sql_);
    // Found again by its text and marked free for the next borrower.
    if (it != db_.cache_.end())
        it->second.busy = false;
}

std::shared_ptr<Database> Database::shared(const DatabaseAddress& address) {
    try {
        // Holds weak pointers only, so the map never keeps a connection open; an expired entry is
        // filled again by the next request for the same key.
        static std::unordered_map<QString, std::weak_ptr<Database>> open;
        const QString key =
            QFileInfo(address.file).absoluteFilePath() + QChar(0) + address.password;
        std::weak_ptr<Database>& held = open[key];
        if (auto db = held.lock())
            return db;
        // Always uses the default Mode::Existing, so shared never creates a database file.
        auto db = std::make_shared<Database>(address.file, address.password);
        held = db;
        return db;
    } catch (...) {
        rethrowAsEngineError();
    }
}

void Database::exec(const QString& sql, const QString& concerning) {
    char* message = nullptr;
    // sqlite3_exec runs each statement of sql in turn and stops at the first failure.
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The engine's own message is preferred; without one, the generic text of the code is
        // used.
        const QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        // rc & 0xff keeps the primary result code of an extended one, e.g. SQLITE_IOERR_READ
        // reports as SQLITE_IOERR, while describe still gets the full code.
        throw EngineError(rc & 0xff, enginemessages::describe(
                                         rc, text, concerning.isEmpty() ? path_ : concerning));
    }
}

QString Database::attachedFile(const QString& sql) {
    QString file;
    // The authorizer is active only during this prepare, which reveals the file an ATTACH names
    // without running the statement.
    sqlite3_set_authorizer(db_, noteAttachedFile, &file);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &stmt, nullptr);
    // The statement is only prepared and never stepped, so nothing is attached.
    sqlite3_finalize(stmt);
    sqlite3_set_authorizer(db_, nullptr, nullptr);
    // A statement that fails to prepare reports no file, even if the authorizer saw one.
    return rc == SQLITE_OK ? file : QString();
}

qlonglong Database::lastInsertRowid() const {
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const {
    return sqlite3_changes(db_);
}

QStringList Database::tableNames() {
    QStringList names;
    // Tables come in rowid order of the schema table, and names matching 'sqlite_%' are left out.
    Statement st(*this, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                       "name NOT LIKE 'sqlite_%' ORDER BY rowid"));
    while (st.step())
        names << st.value(0).toString();
    return names;
}

bool Database::hasTable(const QString& name) {
    // Compared with NOCASE, so hasTable("PLANTS") finds a table named plants.
    Statement st(*this, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                       "name = ? COLLATE NOCASE"));
    st.bind(1, name);
    return st.step();
}

void Database::fail(int code) const {
    // Without a connection (it could not be made) the engine knows only the code's own text.
    const char* text = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    throw EngineError(code & 0xff, enginemessages::describe(code, QString::fromUtf8(text), path_));
}

QString quoteIdentifier(const QString& name) {
    QString inner = name;
    // Example: a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString doubledApostrophes(const QString& text) {
    QString inner = text;
    return inner.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString likeLiteral(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is escaped too, since it is the ESCAPE character itself: 50%_a\b becomes
        // 50\%\_a\\b.
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    // Apostrophes are doubled after escaping, so the result can go inside '…' as it is.
    return doubledApostrophes(escaped);
}

QString quoteText(const QString& text) {
    // Example: it's becomes 'it''s'.
    return QLatin1Char('\'') + doubledApostrophes(text) + QLatin1Char('\'');
}
