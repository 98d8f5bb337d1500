#pragma once

#include <QChar>

namespace password {

// Whether a key typed into the password box goes in. Control characters (codes up to 26)
// always do; above that only the digits, the ASCII letters, the blank, the double quote and
// the punctuation ~ ! @ # $ % ^ & * ( ) _ + | ` - = \ ; ' , . / < > ? : are taken. Square
// and curly brackets, other symbols and every non-ASCII character are refused.
bool acceptsKey(QChar character);

} // namespace password
