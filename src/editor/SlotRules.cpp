#include "editor/SlotRules.h"

#include "data/Schema.h"

namespace slotrules {

namespace {

constexpr char16_t kLastControlCode = 26;

bool isControl(QChar c) {
    return c.unicode() <= kLastControlCode;
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isLatinLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

QString accepted(int slot, const QString& typed) {
    if (slot != schema::colSerial && slot != schema::colStrokes && slot != schema::colPinyin)
        return typed;
    QString kept;
    const bool pinyin = slot == schema::colPinyin;
    for (const QChar c : typed) {
        if (isControl(c) || (!pinyin && isDigit(c)))
            kept += c;
        else if (pinyin && isLatinLetter(c))
            kept += c.toUpper();
    }
    return kept;
}

QString valueTable(int slot) {
    switch (slot) {
    case schema::colPharmacology:
        return QStringLiteral("药理作用");
    case schema::colNature:
        return QStringLiteral("性味");
    case schema::colMeridian:
        return QStringLiteral("归经");
    case schema::colEfficacy:
        return QStringLiteral("功效");
    case schema::colIndication:
        return QStringLiteral("主治");
    default:
        return {};
    }
}

const QStringList& tables() {
    static const QStringList list = [] {
        QStringList names{schema::drugTable};
        for (const QString& table : schema::vocabularyTables)
            names << table;
        return names;
    }();
    return list;
}

} // namespace slotrules
