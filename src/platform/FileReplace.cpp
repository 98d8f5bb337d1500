#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// The system's reason for a failure, as the user reads it.
QString reason(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("文件或文件夹不存在");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有访问权限");
    case EROFS:
        return QStringLiteral("磁盘是只读的");
    case ENOSPC:
        return QStringLiteral("磁盘空间不足");
    case EDQUOT:
        return QStringLiteral("超出了磁盘配额");
    case EFBIG:
        return QStringLiteral("文件超过了系统允许的大小");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case EISDIR:
        return QStringLiteral("这是一个文件夹");
    case ENOTDIR:
        return QStringLiteral("路径中有一部分不是文件夹");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case EXDEV:
        return QStringLiteral("不能跨磁盘替换文件");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正在使用中");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件太多");
    case ENOMEM:
        return QStringLiteral("内存不足");
    default:
        return QStringLiteral("系统错误 %1").arg(error);
    }
}

QString failure(const QString& what, const QString& path, int error) {
    return QStringLiteral("%1“%2”（%3）")
        .arg(what, QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason(error));
}

QString cannotRead(const QString& path, int error) {
    return failure(QStringLiteral("无法读取文件"), path, error);
}

QString cannotWrite(const QString& path, int error) {
    return failure(QStringLiteral("无法写入文件"), path, error);
}

// A file descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; 0, or the system's error (a write that the system held back can fail here).
    int close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Flushes a file or a folder to disk: 0, or the system's error.
int flushToDisk(const QString& path, int flags) {
    Descriptor file(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC));
    if (file.get() < 0)
        return errno;
    if (::fsync(file.get()) != 0)
        return errno;
    return file.close();
}

// Lets the system copy what it can of in into out without passing the bytes through the
// program, which is quicker for a large file; stops at the end or at the first failure,
// leaving both files' positions where the copy got to. Each piece copied is sent on its way to
// the disk at once, so that the flush before the copy takes its place has little left to do.
void copyInKernel(int in, int out) {
    constexpr size_t kPiece = size_t{8} << 20;
    off_t written = 0;
    for (;;) {
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, kPiece, 0);
        if (copied <= 0)
            return;
        ::sync_file_range(out, written, copied, SYNC_FILE_RANGE_WRITE);
        written += copied;
    }
}

// Copies source into the new file unfinished; failures to write name target. Whatever the
// system did not copy by itself (a file system that cannot, a full disk) is copied through a
// buffer, which also tells what went wrong.
QString copyInto(const QString& source, const QString& unfinished, const QString& target) {
    Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        return cannotRead(source, errno);
    Descriptor out(::open(QFile::encodeName(unfinished).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (out.get() < 0)
        return cannotWrite(target, errno);
    copyInKernel(in.get(), out.get());
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return cannotRead(source, errno);
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::write(out.get(), buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return cannotWrite(target, errno);
            }
            done += put;
        }
    }
    if (const int error = out.close())
        return cannotWrite(target, error);
    return {};
}

} // namespace

QString replaceFile(const QString& finished, const QString& target) {
    if (const int error = flushToDisk(finished, O_RDONLY))
        return cannotWrite(target, error);
    if (::rename(QFile::encodeName(finished).constData(), QFile::encodeName(target).constData()) !=
        0)
        return failure(QStringLiteral("无法替换文件"), target, errno);
    const QString folder = QFileInfo(target).absolutePath();
    if (const int error = flushToDisk(folder, O_RDONLY | O_DIRECTORY))
        return failure(QStringLiteral("无法写入文件夹"), folder, error);
    return {};
}

QString replaceWithCopy(const QString& source, const QString& target, const CopyCheck& check) {
    const QString unfinished = target + QStringLiteral(".tmp");
    QFile::remove(unfinished);
    QString failed = copyInto(source, unfinished, target);
    if (failed.isEmpty() && check)
        failed = check(unfinished);
    if (failed.isEmpty())
        failed = replaceFile(unfinished, target);
    if (!failed.isEmpty())
        QFile::remove(unfinished);
    return failed;
}
