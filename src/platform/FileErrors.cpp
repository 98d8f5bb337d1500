#include "platform/FileErrors.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString readProblem(QFileDevice::FileError error, const QFileInfo& info) {
    if (!info.exists())
        return QStringLiteral("文件不存在。");
    if (!info.isReadable())
        return QStringLiteral("没有读取此文件的权限。");
    if (error == QFileDevice::ResourceError)
        return QStringLiteral("系统资源不足。");
    return QStringLiteral("读取文件时出错。");
}

QString writeProblem(QFileDevice::FileError error, const QFileInfo& info) {
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("文件夹“%1”不存在。").arg(native(folder.absoluteFilePath()));
    if (info.exists() &&
        (!info.isWritable() || !info.permissions().testFlag(QFileDevice::WriteOwner)))
        return QStringLiteral("文件是只读的。");
    if (!folder.isWritable())
        return QStringLiteral("没有在文件夹“%1”中写入的权限。")
            .arg(native(folder.absoluteFilePath()));
    if (error == QFileDevice::ResourceError || error == QFileDevice::WriteError)
        return QStringLiteral("写入文件时出错，磁盘可能已满。");
    return QStringLiteral("文件无法写入。");
}

QString describe(QFileDevice::FileError error, const QString& fileName, FileAccess access) {
    const QFileInfo info(fileName);
    if (info.isDir())
        return QStringLiteral("“%1”是一个文件夹，不是文件。").arg(native(fileName));
    return access == FileAccess::Read ? readProblem(error, info) : writeProblem(error, info);
}

} // namespace

QString describeFileError(const QFileDevice& file, const QString& fileName, FileAccess access) {
    return describe(file.error(), fileName, access);
}

QString describeFileError(const QString& fileName, FileAccess access) {
    return describe(QFileDevice::UnspecifiedError, fileName, access);
}
