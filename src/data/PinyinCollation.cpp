#include "data/PinyinCollation.h"

#include <sqlcipher/sqlite3.h>
#include <unicode/ucol.h>

#include <cstring>

namespace {

UCollator* pinyinCollator() {
    static UCollator* collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("zh@collation=pinyin", &status);
        if (U_FAILURE(status))
            return static_cast<UCollator*>(nullptr);
        ucol_setStrength(c, UCOL_TERTIARY);
        return c;
    }();
    return collator;
}

int bytewise(int n1, const void* s1, int n2, const void* s2) {
    const int r = std::memcmp(s1, s2, static_cast<size_t>(n1 < n2 ? n1 : n2));
    return r != 0 ? r : n1 - n2;
}

int comparePinyin(void*, int n1, const void* s1, int n2, const void* s2) {
    UCollator* collator = pinyinCollator();
    if (collator == nullptr)
        return bytewise(n1, s1, n2, s2);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(collator, static_cast<const char*>(s1), n1,
                                                static_cast<const char*>(s2), n2, &status);
    if (U_FAILURE(status) || r == UCOL_EQUAL)
        return bytewise(n1, s1, n2, s2);
    return r == UCOL_LESS ? -1 : 1;
}

} // namespace

void registerPinyinCollation(sqlite3* db) {
    sqlite3_create_collation(db, "PINYIN", SQLITE_UTF8, nullptr, comparePinyin);
}
