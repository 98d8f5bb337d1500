#pragma once

#include <QString>

#include <functional>

// Files that take the place of another file in one step. Each function returns an empty string
// when it succeeded, otherwise what failed as a Chinese phrase without closing punctuation that
// names the file and the system's reason, e.g.
//   无法写入文件“/data/backup/ms.msf.bak”（磁盘空间不足）

// Puts a finished file in the place of target: the finished file is flushed to disk, renamed
// over target, and then the folder is flushed, so that after a crash or a power cut target holds
// either its old or its new content in full, never neither and never a part.
QString replaceFile(const QString& finished, const QString& target);

// Why a finished copy must not take the target's place, as a phrase like the failures above;
// empty when it may.
using CopyCheck = std::function<QString(const QString& copy)>;

// Writes a copy of source beside target (target + ".tmp", removed first if an earlier run left
// it), checks it when a check is given, and puts it in target's place with replaceFile. On
// failure, a refusing check included, target is as it was and no copy is left beside it.
QString replaceWithCopy(const QString& source, const QString& target, const CopyCheck& check = {});
