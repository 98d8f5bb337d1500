/*
 * Turns keyword box texts into SQL text in a fixed pipeline. words() splits a text on "/",
 * condition() turns each word into a LIKE on one column, combined() joins the filled boxes, and
 * statement() wraps the result in a SELECT on the drug table.
 */
#include "query/KeywordSearch.h"

#include "data/Database.h"
#include "data/Schema.h"

namespace keywordsearch {

const std::array<Box, 5>& boxes() {
    // The array index is shared with KeywordPanel::boxes() and with the texts array passed to
    // combined(), so the order of entries must match.
    static const std::array<Box, 5> list = {{
        {QStringLiteral("功效"), QStringLiteral("按功效查找")},
        {QStringLiteral("主治"), QStringLiteral("按主治查找")},
        {QStringLiteral("性味"), QStringLiteral("按性味查找")},
        {QStringLiteral("归经"), QStringLiteral("按归经查找")},
        {QStringLiteral("药理作用"), QStringLiteral("按药理查找")},
    }};
    return list;
}

QStringList connectorItems() {
    return {QStringLiteral(" AND "), QStringLiteral(" OR "), QStringLiteral(" NOT ")};
}

QString connector(const QString& chosen) {
    // For example, " NOT " with words a and b gives "col LIKE …a… AND NOT col LIKE …b…".
    if (chosen == QLatin1String(" AND ") || chosen == QLatin1String(" OR "))
        return chosen;
    if (chosen == QLatin1String(" NOT "))
        return QStringLiteral(" AND NOT ");
    return {};
}

QStringList words(const QString& text) {
    QStringList pieces = text.split(QLatin1Char('/'));
    // Only one trailing empty piece is removed, and only when there are at least two pieces. For
    // example, "补气/" gives [补气], "/" gives [""], and "a//b" keeps the empty middle piece.
    if (pieces.size() > 1 && pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

QString condition(const QString& text, const QString& column, const QString& connector) {
    QStringList parts;
    const QStringList list = words(text);
    for (const QString& word : list)
        parts << column + QStringLiteral(" LIKE '%%") + doubledApostrophes(word) +
                     QStringLiteral("%%'");
    return parts.join(connector);
}

QString combined(const std::array<QString, 5>& texts, const QString& connector) {
    QString whole;
    for (size_t i = 0; i < texts.size(); ++i) {
        const QString& text = texts.at(i);
        if (text.isEmpty() || text == boxes().at(i).placeholder)
            continue;
        const QString part = condition(text, boxes().at(i).column, connector);
        // The first box's condition stays bare and each later one is wrapped in parentheses. For
        // example, two filled boxes with " AND " give "c1 AND (c2)".
        whole =
            whole.isEmpty() ? part : whole + connector + QLatin1Char('(') + part + QLatin1Char(')');
    }
    return whole;
}

QString statement(const QString& condition) {
    return QStringLiteral("SELECT * FROM ") + schema::drugTable + QStringLiteral(" WHERE ") +
           condition;
}

} // namespace keywordsearch
