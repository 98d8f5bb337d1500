#pragma once

#include <QString>

// Names of the files, tables and columns that the program addresses.
namespace schema {

inline const QString referenceFile = QStringLiteral("ms.msf");
inline const QString userFile = QStringLiteral("db.zpt");
inline const QString compactScratchFile = QStringLiteral("temp.mdb");

// The reference database and the user database each carry a fixed password.
inline const QString referencePassword = QStringLiteral("￥ㄅ青山绿水白云红日书院编ǎ明月清风ぃж");
inline const QString userPassword = QStringLiteral("j02022558");

inline const QString drugTable = QStringLiteral("中药学各论");
inline const QString mergeTable = QStringLiteral("t中药学各论");
inline const QString characterTable = QStringLiteral("汉字信息");
inline const QString userTable = QStringLiteral("dbdlzpt");

// Columns of the drug table whose positions the windows rely on.
enum DrugColumn {
    colSerial = 0,  // 编号
    colName = 1,    // 名称
    colClass = 6,   // 功效分类
    colStrokes = 7, // 笔画
    colPinyin = 8,  // 拼音
    colPharmacology = 15,
    colNature = 16,
    colMeridian = 17,
    colEfficacy = 18,
    colIndication = 19,
    colPicture = 29, // 图片
};

inline const QString pictureColumn = QStringLiteral("图片");

// The vocabulary tables, in the order the record editor offers them.
inline const QString vocabularyTables[] = {
    QStringLiteral("功效分类"), QStringLiteral("性味"), QStringLiteral("归经"),
    QStringLiteral("功效"),     QStringLiteral("主治"), QStringLiteral("药理作用"),
};

} // namespace schema
