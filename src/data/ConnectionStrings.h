#pragma once

#include "data/DatabaseAddress.h"

#include <QString>

// Connection strings, as the data control and the engine object take and give them, and the
// DatabaseAddress they stand for. Nothing else in the program passes them around.
namespace connection {

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=FILE;Mode=ReadWrite;Persist Security
// Info=False;Jet OLEDB:Database Password=PW".
QString connectionString(const DatabaseAddress& database);
// The file and password of a connection string of either kind: "Data Source=FILE" with
// "Jet OLEDB:Database Password=PW" or "pwd=PW".
DatabaseAddress address(const QString& connectionString);

// The connection strings of the reference and user databases of a program directory.
QString referenceConnectionString(const QString& programDirectory);
QString userConnectionString(const QString& programDirectory);

QString dataSource(const QString& connectionString);
QString password(const QString& connectionString);

// ";pwd=" + password: the connect string of direct engine operations.
QString connectString(const QString& password);
// The destination locale of a compacted file: Simplified Chinese, code page 936.
QString compactLocale(const QString& password);
// The value of one key of a ';'-separated list ("pwd", "Data Source"), case-insensitive.
QString value(const QString& list, const QString& key);

} // namespace connection
