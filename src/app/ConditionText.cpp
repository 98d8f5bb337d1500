#include "app/ConditionText.h"

#include "data/Database.h"
#include "data/JetErrors.h"
#include "data/JetTokens.h"
#include "data/Recordset.h"
#include "data/Schema.h"

#include <QRegularExpression>

namespace condition {

namespace {

// A number as the engine reads one: digits with an optional sign, fraction and exponent.
QString number(const QString& value) {
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!form.match(value).hasMatch())
        throw jeterrors::typeMismatch();
    return value;
}

// A date literal #value# that the engine reads as a date.
QString date(const QString& value) {
    QString literal = QLatin1Char('#') + value + QLatin1Char('#');
    const jet::Tokens tokens(literal);
    if (tokens.size() != 1 || tokens[0].kind != jet::Kind::Date)
        throw jeterrors::typeMismatch();
    return literal;
}

QString quoted(const QString& value) {
    return QLatin1Char('\'') + doubledApostrophes(value) + QLatin1Char('\'');
}

// A value as its field's kind writes it in a comparison.
QString literal(FieldKind kind, const QString& value) {
    switch (kind) {
    case FieldKind::Text:
        return quoted(value);
    case FieldKind::Date:
        return date(value);
    case FieldKind::Number:
        break;
    }
    return number(value);
}

} // namespace

FieldKind kindOf(int typeCode) {
    if (typeCode == fieldtype::Text || typeCode == fieldtype::LongText)
        return FieldKind::Text;
    return typeCode == fieldtype::Date ? FieldKind::Date : FieldKind::Number;
}

const QStringList& operators() {
    static const QStringList list = {fuzzy,
                                     QStringLiteral("="),
                                     QStringLiteral("<>"),
                                     QStringLiteral(">"),
                                     QStringLiteral(">="),
                                     QStringLiteral("<"),
                                     QStringLiteral("<="),
                                     between};
    return list;
}

const QStringList& connectives() {
    static const QStringList list = {QStringLiteral("AND "), QStringLiteral("OR "),
                                     QStringLiteral("NOT ")};
    return list;
}

QString problem(const Settings& s) {
    if (s.table.isEmpty() || s.field.isEmpty() || s.op.isEmpty() || s.value.isEmpty() ||
        s.value == valuePrompt)
        return QStringLiteral("请先设置好组成条件的各种要素。");
    if (s.multiple && s.connective.isEmpty())
        return QStringLiteral("请选择逻辑运算符。");
    if (s.op == between && (s.endValue.isEmpty() || s.endValue == endPrompt))
        return QStringLiteral("请先设置好终末数据。");
    return {};
}

QString text(FieldKind kind, const QString& field, const QString& op, const QString& value,
             const QString& endValue) {
    if (op == between)
        return field + QStringLiteral(" BETWEEN ") + literal(kind, value) +
               QStringLiteral(" AND ") + literal(kind, endValue);
    if (op == fuzzy) {
        // A date is matched against the pattern as typed; text and numbers anywhere inside.
        if (kind == FieldKind::Date)
            return field + QStringLiteral(" like ") + quoted(value);
        return field + QStringLiteral(" like '%%") + doubledApostrophes(value) +
               QStringLiteral("%%'");
    }
    return field + op + literal(kind, value);
}

Collected::Outcome Collected::add(const QString& condition, bool multiple,
                                  const QString& connective) {
    if (!multiple || text_.isEmpty()) {
        text_ = condition;
        return Outcome::Set;
    }
    if (text_.contains(condition))
        return Outcome::AlreadyThere;
    text_ += QStringLiteral("\r\n ") + connective + QLatin1Char(' ') + condition;
    return Outcome::Joined;
}

QString statement(const QString& collected) {
    return QStringLiteral("select * from ") + schema::drugTable + QStringLiteral(" where ") +
           collected;
}

} // namespace condition
