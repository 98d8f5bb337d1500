#include "maintenance/ProgramLock.h"

#include "base/JoinPath.h"

ProgramLock::ProgramLock(const QString& programDirectory)
    : file_(joinPath(programDirectory, QStringLiteral("herbarix.lock"))) {
    file_.setStaleLockTime(0);
}

bool ProgramLock::take() {
    return file_.tryLock(0) || file_.error() != QLockFile::LockFailedError;
}
