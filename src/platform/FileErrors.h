#pragma once

#include <QString>

class QFileDevice;

enum class FileAccess { Read, Write };

// Why a file could not be read or written, in words a user reads: the file's own state
// (missing, a folder, read-only) where that explains it, else what went wrong on the way.
QString describeFileError(const QFileDevice& file, const QString& fileName, FileAccess access);
// The same for a file that no open device describes (a rename that failed, say).
QString describeFileError(const QString& fileName, FileAccess access);
