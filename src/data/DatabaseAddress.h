#pragma once

#include <QString>

// Where a database is and how it opens: its file and its password. Inside the program a
// connection is this value; connection strings ("…;Data Source=FILE;…;Jet OLEDB:Database
// Password=PW", ";pwd=PW") are read and written only where the data control and the engine
// object take or give them (see ConnectionStrings.h).
struct DatabaseAddress {
    QString file;
    QString password;

    // The reference database and the user database of a program directory, each with its
    // fixed password: "/opt/herbarix/ms.msf", "/opt/herbarix/db.zpt".
    static DatabaseAddress reference(const QString& programDirectory);
    static DatabaseAddress users(const QString& programDirectory);

    // No file: no database at all.
    bool isEmpty() const { return file.isEmpty(); }
    friend bool operator==(const DatabaseAddress&, const DatabaseAddress&) = default;
};
