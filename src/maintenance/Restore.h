#pragma once

#include <QString>

// Puts a backup copy in the place of the program's reference database: the copy is written
// beside ms.msf, flushed, checked to open with the password and to hold the drug table, and
// renamed over ms.msf in one step. A damaged or foreign backup, or a copy that fails, leaves
// ms.msf as it was. The database must be released beforehand.
class Restore {
public:
    // An empty string when ms.msf now holds the backup; otherwise what failed, as a phrase
    // that names the file (see replaceWithCopy and ReferenceCheck), e.g.
    //   备份文件“/data/backup/ms.msf.bak”已损坏，或者不是用本程序的密码保护的数据库
    static QString restoreReferenceDatabase(const QString& backupFile,
                                            const QString& programDirectory);
};
