/*
 * Builds the addresses of the program's two fixed databases by joining the program directory,
 * converted to native separators, with the file name and password that schema gives.
 */
#include "data/DatabaseAddress.h"

#include "base/JoinPath.h"
#include "data/Schema.h"

#include <QDir>

namespace {

// A file of the program directory, with the system's separators: "C:\Herbarix\ms.msf".
QString inProgramDirectory(const QString& programDirectory, const QString& file) {
    // Only the directory is converted; the file name is joined as schema gives it.
    return joinPath(QDir::toNativeSeparators(programDirectory), file);
}

} // namespace

DatabaseAddress DatabaseAddress::reference(const QString& programDirectory) {
    return {inProgramDirectory(programDirectory, schema::referenceFile), schema::referencePassword};
}

DatabaseAddress DatabaseAddress::users(const QString& programDirectory) {
    return {inProgramDirectory(programDirectory, schema::userFile), schema::userPassword};
}
