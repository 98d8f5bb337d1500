#include "data/TranslatedRun.h"

#include "data/Database.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Detaches every attached database; a failure leaves the rest to the next run.
void detachAll(Database& db) {
    try {
        QStringList attached;
        Statement list(db, QStringLiteral("PRAGMA database_list"));
        while (list.step()) {
            const QString name = list.value(1).toString();
            if (name != QLatin1String("main") && name != QLatin1String("temp"))
                attached << name;
        }
        for (const QString& name : std::as_const(attached))
            db.exec(QStringLiteral("DETACH DATABASE ") + quoteIdentifier(name));
    } catch (...) {
    }
}

} // namespace

void runTranslated(Database& db, const QStringList& statements,
                   const std::function<void(const QString& last)>& runLast) {
    const QString external =
        statements.size() > 1 ? db.attachedFile(statements.first()) : QString();
    const QFileInfo before(external);
    const bool created = !external.isEmpty() && !before.exists() && !before.isSymLink();
    try {
        for (qsizetype i = 0; i + 1 < statements.size(); ++i)
            db.exec(statements.at(i), external);
        runLast(statements.isEmpty() ? QString() : statements.last());
    } catch (...) {
        if (!external.isEmpty())
            detachAll(db);
        if (created) {
            try {
                QFile::remove(external);
            } catch (...) {
            }
        }
        throw;
    }
}
