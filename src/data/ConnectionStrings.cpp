#include "data/ConnectionStrings.h"

#include <QStringList>

namespace connection {

QString connectionString(const DatabaseAddress& database) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + database.file +
           QStringLiteral(
               ";Mode=ReadWrite;Persist Security Info=False;Jet OLEDB:Database Password=") +
           database.password;
}

DatabaseAddress address(const QString& connectionString) {
    return {dataSource(connectionString), password(connectionString)};
}

QString referenceConnectionString(const QString& programDirectory) {
    return connectionString(DatabaseAddress::reference(programDirectory));
}

QString userConnectionString(const QString& programDirectory) {
    return connectionString(DatabaseAddress::users(programDirectory));
}

QString value(const QString& list, const QString& key) {
    // The password is the last item of every string we build and may itself hold any
    // character but ';', so items are split on ';' and only the first '=' separates.
    const QStringList items = list.split(QLatin1Char(';'));
    for (const QString& item : items) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (item.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return item.mid(eq + 1);
    }
    return {};
}

QString dataSource(const QString& connectionString) {
    return value(connectionString, QStringLiteral("Data Source"));
}

QString password(const QString& connectionString) {
    const QString jet = value(connectionString, QStringLiteral("Jet OLEDB:Database Password"));
    return jet.isEmpty() ? value(connectionString, QStringLiteral("pwd")) : jet;
}

QString connectString(const QString& password) {
    return QStringLiteral(";pwd=") + password;
}

QString compactLocale(const QString& password) {
    return QStringLiteral(";LANGID=0x0804;CP=936;COUNTRY=0") + connectString(password);
}

} // namespace connection
