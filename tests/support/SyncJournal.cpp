#include "support/SyncJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <unistd.h>

namespace {

QStringList& journal() {
    static QStringList events;
    return events;
}

// A path with its folder resolved, whether or not the file itself is still there.
QString resolved(const char* path) {
    const QFileInfo file(QFile::decodeName(path));
    return QFileInfo(file.absolutePath()).canonicalFilePath() + QLatin1Char('/') + file.fileName();
}

QString pathOf(int fd) {
    return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).canonicalFilePath();
}

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    journal() << QStringLiteral("sync ") + pathOf(fd);
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    journal() << QStringLiteral("sync ") + pathOf(fd);
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    const QString event = QStringLiteral("rename %1 -> %2").arg(resolved(from), resolved(to));
    const int rc = real(from, to);
    if (rc == 0)
        journal() << event;
    return rc;
}

namespace syncjournal {

void clear() {
    journal().clear();
}

QStringList events() {
    return journal();
}

} // namespace syncjournal
