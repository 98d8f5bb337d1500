#include "browse/SmartLookup.h"

#include "data/Database.h"

namespace smartlookup {

Column columnFor(const QString& text) {
    static const QString letters =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static const QString digits = QStringLiteral("0123456789");
    if (text.isEmpty())
        return Column::Name;
    const QChar first = text.at(0);
    if (letters.contains(first))
        return Column::Pinyin;
    if (digits.contains(first))
        return Column::Strokes;
    return Column::Name;
}

QString statement(const QString& text) {
    const Column column = columnFor(text);
    const QString name = column == Column::Pinyin    ? QStringLiteral("拼音")
                         : column == Column::Strokes ? QStringLiteral("笔画")
                                                     : QStringLiteral("名称");
    return QStringLiteral("select 名称 from 中药学各论 where ") + name +
           QStringLiteral(" like  '") + doubledApostrophes(text) + QStringLiteral("%%'");
}

QString entryStatement(const QString& name) {
    return QStringLiteral("SELECT * FROM 中药学各论 WHERE 名称 ='") + doubledApostrophes(name) +
           QStringLiteral("'");
}

} // namespace smartlookup
