#pragma once

#include <QString>

class DataControl;

// Whether an account exists in a category and its password matches: the user database's row
// for the name and category, and the stored password against the transformed typed one.
class LoginCheck {
public:
    enum class Outcome { Accepted, NoSuchUser, WrongPassword, WrongCategory };

    explicit LoginCheck(DataControl& users) : users_(users) {}

    // The statement that finds the account; the name and category are quoted, apostrophes
    // doubled.
    static QString statement(const QString& user, const QString& category);
    // Runs the statement on the user database's data control. Throws EngineError.
    Outcome check(const QString& user, const QString& category, const QString& typedPassword);

private:
    DataControl& users_;
};
