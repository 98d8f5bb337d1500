#pragma once

#include <QString>

// What the user reads when the database engine fails: one Chinese sentence with the particulars
// that help (a column, a table, a file), then the failure's number, always in this form:
//
//   语法错误：在“x”附近。（错误号 1）
//   找不到列“拼音x”。（错误号 1）
//   违反唯一性约束：“中药学各论.名称”的值重复。（错误号 19）
//   不可识别的数据库格式“/opt/herbarix/ms.msf”：文件已损坏，或者不是用本程序的密码保护的数据库。（错误号
//   26）
//
// The number is the engine's primary result code (1 to 26), or for failures the program states
// itself: 7 out of memory, 51 an internal error, 3044 a file that could not be replaced.
// The Jet-style failures that the data layer raised before this form existed (3021 no current
// row, 3024 file not found, 3204 database exists, 3265 item not found, 3709 no connection …)
// keep their texts without a number, as the windows have always shown them; they are made in
// one place, JetErrors.h.
namespace enginemessages {

// A sentence ending in "。" with the number appended: "内存不足。（错误号 7）".
QString numbered(const QString& sentence, int number);

// The description of an engine result. code: the engine's result code; engineText: the
// engine's own message for it; file: the database file the statement concerned. Known messages
// become their Chinese counterparts with the particulars kept; any other message of the generic
// error code 1 is quoted after a Chinese lead-in, and every other code is described by its kind.
QString describe(int code, const QString& engineText, const QString& file);

// A file name as messages show it: absolute, with the system's separators.
QString displayPath(const QString& file);

} // namespace enginemessages
