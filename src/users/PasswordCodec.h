#pragma once

#include <QString>

// The scrambled form in which account passwords are stored, and back.
namespace password {

// The 94 printable characters, in the fixed order stored passwords depend on.
const QString& alphabet();

QString pwdencode(const QString& text);
QString pwddecode(const QString& text);

} // namespace password
