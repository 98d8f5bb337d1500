#pragma once

#include <QString>
#include <exception>

// A failure of the database engine: what every command's error handler reports. The description
// is Chinese; see EngineMessages.h for its form.
class EngineError : public std::exception {
public:
    // The engine's number for a file that cannot be found.
    static constexpr int FileNotFound = 3024;
    // Memory ran out ("内存不足。").
    static constexpr int OutOfMemory = 7;
    // A fault of the program itself, not of the statement or the file.
    static constexpr int InternalError = 51;

    EngineError(int number, QString description);

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    int number_;
    QString description_;
    QByteArray utf8_;
};

// For a catch (...) handler at the edge of the data layer, so that only EngineError leaves it:
// rethrows an EngineError as it is, std::bad_alloc as OutOfMemory "内存不足。（错误号 7）" and
// anything else as InternalError.
[[noreturn]] void rethrowAsEngineError();
