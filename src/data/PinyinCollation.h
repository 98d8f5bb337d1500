#pragma once

struct sqlite3;

// Registers the collation "PINYIN" on a connection: Chinese text in pinyin order, as a
// Chinese-locale engine sorts it. Strings the collator holds equal fall back to their bytes,
// so equality stays exact.
void registerPinyinCollation(sqlite3* db);
