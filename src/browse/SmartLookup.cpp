#include "browse/SmartLookup.h"

#include "data/Database.h"
#include "data/Schema.h"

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
    return QStringLiteral("select 名称 from ") + schema::drugTable + QStringLiteral(" where ") +
           name + QStringLiteral(" like  '") + doubledApostrophes(text) + QStringLiteral("%%'");
}

QString entryStatement(const QString& name) {
    return QStringLiteral("SELECT * FROM ") + schema::drugTable + QStringLiteral(" WHERE 名称 ='") +
           doubledApostrophes(name) + QStringLiteral("'");
}

} // namespace smartlookup
