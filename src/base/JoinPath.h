#pragma once

#include <QDir>
#include <QString>

// Whether a path text ends in a separator: "/" or the system's own ("\" on Windows).
inline bool endsWithSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator());
}

// folder + separator + name, the separator (the system's own) added only when the folder text
// lacks one: joinPath("/data", "ms.msf") and joinPath("/data/", "ms.msf") are both
// "/data/ms.msf". With an empty name it is the folder ready for names: joinPath("/data", "")
// is "/data/".
inline QString joinPath(const QString& folder, const QString& name) {
    return endsWithSeparator(folder) ? folder + name : folder + QDir::separator() + name;
}
