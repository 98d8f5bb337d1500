#include "data/RowSource.h"

#include "data/Database.h"
#include "data/EngineError.h"
#include "data/JetDialect.h"
#include "data/Recordset.h"
#include "data/StatementKeys.h"
#include "data/TableRows.h"
#include "data/WholeResult.h"

namespace {

// The table a statement's rows come from and the table column behind each of its columns,
// when every column is a plain column of one table; otherwise an empty table name.
struct Origin {
    QString table;
    QStringList columns;
};

Origin originOf(Statement& st) {
    Origin origin;
    for (int i = 0; i < st.columnCount(); ++i) {
        const QString table = st.originTable(i);
        origin.columns << st.originColumn(i);
        if (table.isEmpty() || origin.columns.last().isEmpty() || (i > 0 && table != origin.table))
            return {};
        origin.table = table;
    }
    return origin;
}

// The statement's rows by key, or nothing when they have no key of their own.
std::unique_ptr<RowSource> keyedRows(const std::shared_ptr<Database>& db, const QString& sql,
                                     Origin origin) {
    const QString keyQuery = origin.table.isEmpty() ? QString() : JetDialect::keyQuery(sql);
    if (keyQuery.isEmpty())
        return nullptr;
    try {
        return std::make_unique<StatementKeys>(db, std::move(origin.table),
                                               std::move(origin.columns), keyQuery,
                                               JetDialect::ordered(sql));
    } catch (const EngineError&) {
        return nullptr; // such rows are read whole
    }
}

} // namespace

int fieldtype::fromDeclaredType(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("LONGTEXT")) || t.contains(QLatin1String("MEMO")) ||
        t.contains(QLatin1String("LONGCHAR")))
        return LongText;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) ||
        t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("STRING")))
        return Text;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME")))
        return Date;
    if (t.contains(QLatin1String("INT")) || t.contains(QLatin1String("COUNTER")))
        return Integer;
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BINARY")) ||
        t.contains(QLatin1String("IMAGE")) || t.contains(QLatin1String("OLE")))
        return Binary;
    return Double;
}

std::unique_ptr<RowSource> RowSource::table(std::shared_ptr<Database> db, const QString& name,
                                            ResultColumns& columns) {
    {
        Statement st(*db, QStringLiteral("SELECT * FROM ") + quoteIdentifier(name));
        for (int i = 0; i < st.columnCount(); ++i) {
            columns.names << st.columnName(i);
            columns.types.push_back(fieldtype::fromDeclaredType(st.declaredType(i)));
        }
    }
    auto rows = std::make_unique<TableRows>(std::move(db), name, columns.names);
    rows->has(0);
    return rows;
}

std::unique_ptr<RowSource> RowSource::statement(const std::shared_ptr<Database>& db,
                                                const QString& sql, ResultColumns& columns) {
    CachedStatement st(*db, sql);
    for (int i = 0; i < st->columnCount(); ++i) {
        const QString declared = st->declaredType(i);
        columns.names << st->columnName(i);
        columns.types.push_back(declared.isEmpty() ? fieldtype::Text
                                                   : fieldtype::fromDeclaredType(declared));
    }
    if (std::unique_ptr<RowSource> keyed = keyedRows(db, sql, originOf(*st)))
        return keyed;
    return std::make_unique<WholeResult>(*st, columns);
}
