#pragma once

#include <QStringList>

class Database;

// The tables of the two shipped database files.
namespace referenceschema {

// The columns of the drug table in their fixed order (positions 0 to 29).
const QStringList& drugColumns();

// Creates the drug table, the six vocabulary tables and the character table with their
// indexes in an empty database.
void createReferenceTables(Database& db);
// Creates the account table dbdlzpt.
void createUserTables(Database& db);

} // namespace referenceschema
