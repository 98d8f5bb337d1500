#pragma once

#include <QString>
#include <QStringList>

class Database;

// Whether a file can serve as the program's reference database: it opens with the program's
// password and holds the drug table. Used on every file before it takes the database's place,
// and on the other file of a merge.
class ReferenceCheck {
public:
    // Why the file cannot serve, as a phrase without closing punctuation that names the file
    // (as messages show it), e.g.
    //   文件“/data/backup/ms.msf.bak”已损坏，或者不是用本程序的密码保护的数据库
    // or an empty string when it can. shownName: the name to show, when it is not file itself
    // (a copy checked on behalf of its original); noun: what the file is called ("备份文件").
    static QString problem(const QString& file, const QString& shownName = QString(),
                           const QString& noun = QStringLiteral("文件"));

    // The same, and the drug table must have exactly the given columns, in any order.
    static QString problem(const QString& file, const QStringList& columns);

    // The columns of the drug table of a database file, in table order. Throws EngineError.
    static QStringList drugColumns(const QString& file);
    static QStringList drugColumns(Database& db);
};
