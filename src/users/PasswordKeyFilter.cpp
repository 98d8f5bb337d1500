#include "users/PasswordKeyFilter.h"

#include <QStringView>

namespace password {

namespace {

constexpr char16_t kLastControlCode = 26;

bool isAsciiLetterOrDigit(char16_t code) {
    return (code >= u'0' && code <= u'9') || (code >= u'a' && code <= u'z') ||
           (code >= u'A' && code <= u'Z');
}

} // namespace

bool acceptsKey(QChar character) {
    static constexpr QStringView punctuation = u" \"~!@#$%^&*()_+|`-=\\;',./<>?:";
    const char16_t code = character.unicode();
    return code <= kLastControlCode || isAsciiLetterOrDigit(code) ||
           punctuation.contains(character);
}

} // namespace password
