#pragma once

#include <QString>

// Connection strings of the two database files, and reading a file and password back out of
// a connection string or a connect string such as ";pwd=…".
namespace connection {

QString referenceConnectionString(const QString& programDirectory);
QString userConnectionString(const QString& programDirectory);

// program directory + separator + file, with a separator added only when the folder text
// lacks one.
QString inProgramDirectory(const QString& programDirectory, const QString& file);

QString dataSource(const QString& connectionString);
QString password(const QString& connectionString);

// ";pwd=" + password: the connect string of direct engine operations.
QString connectString(const QString& password);
// The destination locale of a compacted file: Simplified Chinese, code page 936.
QString compactLocale(const QString& password);
// The value of one key of a ';'-separated list ("pwd", "Data Source"), case-insensitive.
QString value(const QString& list, const QString& key);

} // namespace connection
