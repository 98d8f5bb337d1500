#pragma once

#include <QString>
#include <exception>

// A failure of the database engine: what every command's error handler reports.
class EngineError : public std::exception {
public:
    // The engine's number for a file that cannot be found.
    static constexpr int FileNotFound = 3024;

    EngineError(int number, QString description);

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    int number_;
    QString description_;
    QByteArray utf8_;
};
