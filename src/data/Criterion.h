#pragma once

#include <QRegularExpression>
#include <QString>
#include <QVariant>

#include <optional>

// A criterion of Recordset::Find: one column, an operator and a value.
//
//   名称='麻黄'   [名称] <> 'It''s'   编号 >= 4   拼音 like 'd%'   日期 < #1/2/2003#
//
// The column is a name, bracketed or not; the operator one of = <> < > <= >= LIKE (in any
// case); the value a text between apostrophes (an apostrophe inside doubled), a date between
// #…# (it stands for its text '2003-01-02', as the engine stores dates) or a number. In a LIKE
// pattern "%" and "*" stand for any run of characters, "_" and "?" for one character.
//
// A recordset whose rows are in memory asks the criterion whether each value meets it; one
// whose rows are in the file gives the engine the criterion's condition.
class Criterion {
public:
    enum class Op { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, Like };

    // The criterion that `text` states; anything else is EngineError 3001
    // "条件“名称 = ”无效。".
    static Criterion parse(const QString& text);

    const QString& column() const { return column_; }

    // Whether a value of the column meets the criterion; null meets none. A number is compared
    // with numbers as a number and with texts as it is written; everything else as text.
    bool matches(const QVariant& value) const;

    // The criterion as an engine condition on `column` (already quoted), its value the
    // parameter numbered `parameter`: "\"名称\" = ?2".
    QString condition(const QString& column, int parameter) const;
    // What the engine gets for that parameter: the text (a LIKE pattern in the engine's
    // wildcards), or the number.
    QVariant parameter() const;

private:
    Criterion() = default;
    bool holds(int order) const;

    QString column_;
    Op op_ = Op::Equal;
    QString text_;                 // the value as text: unquoted, a date as '2003-01-02'
    std::optional<double> number_; // a number value
    QRegularExpression like_;      // a LIKE pattern, for values in memory
};
