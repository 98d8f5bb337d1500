#include "users/LoginCheck.h"

#include "data/DataControl.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "users/PasswordCodec.h"

namespace {

// Columns of the account table, read by position.
constexpr int colCategory = 0;
constexpr int colPassword = 2;

} // namespace

QString LoginCheck::statement(const QString& user, const QString& category) {
    return QStringLiteral("select * from ") + schema::userTable + QStringLiteral(" where ") +
           QStringLiteral("用户=") + quoteText(user) + QStringLiteral(" And 类别=") +
           quoteText(category);
}

LoginCheck::Outcome LoginCheck::check(const QString& user, const QString& category,
                                      const QString& typedPassword) {
    users_.SetCommandType(DataControl::SqlText);
    users_.SetRecordSource(statement(user, category));
    users_.Refresh();
    Recordset* rs = users_.Recordset();
    if (rs->IsBOF() || rs->IsEOF())
        return Outcome::NoSuchUser;
    // The stored category decides first: only an account of the chosen category has its
    // password compared.
    if (rs->Fields(colCategory).Text() != category)
        return Outcome::WrongCategory;
    if (rs->Fields(colPassword).Text() != password::pwdencode(typedPassword))
        return Outcome::WrongPassword;
    return Outcome::Accepted;
}
