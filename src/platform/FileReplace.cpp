#include "platform/FileReplace.h"

#include <filesystem>
#include <system_error>

QString replaceFile(const QString& finished, const QString& target) {
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(finished.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    return error ? QString::fromLocal8Bit(error.message().c_str()) : QString();
}
