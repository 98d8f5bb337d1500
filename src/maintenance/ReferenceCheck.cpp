#include "maintenance/ReferenceCheck.h"

#include "data/Database.h"
#include "data/EngineError.h"
#include "data/EngineMessages.h"
#include "data/Schema.h"

#include <QFileInfo>

#include <memory>

namespace {

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// The file opened with the program's password, or the reason why it cannot be.
std::unique_ptr<Database> openReference(const QString& file, const QString& noun,
                                        const QString& shown, QString& problem) {
    if (!QFileInfo(file).isFile()) {
        problem = QStringLiteral("找不到%1“%2”").arg(noun, shown);
        return nullptr;
    }
    try {
        auto db = std::make_unique<Database>(file, schema::referencePassword);
        if (!db->hasTable(schema::drugTable)) {
            problem = QStringLiteral("%1“%2”中没有药物表“%3”").arg(noun, shown, schema::drugTable);
            return nullptr;
        }
        return db;
    } catch (const EngineError&) {
        problem =
            QStringLiteral("%1“%2”已损坏，或者不是用本程序的密码保护的数据库").arg(noun, shown);
        return nullptr;
    }
}

} // namespace

QString ReferenceCheck::problem(const QString& file, const QString& shownName,
                                const QString& noun) {
    QString problem;
    openReference(file, noun, enginemessages::displayPath(shownName.isEmpty() ? file : shownName),
                  problem);
    return problem;
}

QString ReferenceCheck::problem(const QString& file, const QStringList& columns) {
    const QString shown = enginemessages::displayPath(file);
    QString problem;
    const std::unique_ptr<Database> db =
        openReference(file, QStringLiteral("文件"), shown, problem);
    if (!db)
        return problem;
    try {
        if (sorted(drugColumns(*db)) == sorted(columns))
            return {};
    } catch (const EngineError&) {
        // A table whose columns cannot be read is as foreign as one with other columns.
    }
    return QStringLiteral("文件“%1”中药物表“%2”的列与本程序的不同").arg(shown, schema::drugTable);
}

QStringList ReferenceCheck::drugColumns(const QString& file) {
    Database db(file, schema::referencePassword);
    return drugColumns(db);
}

QStringList ReferenceCheck::drugColumns(Database& db) {
    QStringList columns;
    Statement st(db,
                 QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(schema::drugTable)));
    while (st.step())
        columns << st.value(1).toString();
    return columns;
}
