#pragma once

#include <QString>
#include <QStringList>

// The texts of the condition search bar: one condition built from a field, an operator and one
// or two values, the checks made before it is built, and the conditions collected so far.
namespace condition {

// How a field's value is written into a condition: text between apostrophes, a date between
// "#", a number bare.
enum class FieldKind { Text, Date, Number };

// The kind of a field type code: 202 (text) and 203 (long text) are text, 133 a date, every
// other code a number.
FieldKind kindOf(int typeCode);

// The operators in the order the bar lists them: "模糊查找", "=", "<>", ">", ">=", "<", "<=",
// "两者之间".
const QStringList& operators();
// The connectives of several conditions, each followed by one blank: "AND ", "OR ", "NOT ".
const QStringList& connectives();

inline const QString fuzzy = QStringLiteral("模糊查找");
inline const QString between = QStringLiteral("两者之间");
// The texts the value boxes show until a value is typed.
inline const QString valuePrompt = QStringLiteral("输入可能的值");
inline const QString endPrompt = QStringLiteral("输入终末值");

// What the bar's controls hold when a condition is added or searched.
struct Settings {
    QString table;
    QString field;
    QString op;
    QString value;
    QString endValue;
    bool multiple = false;
    QString connective;
};

// The first check a setting fails, as the bar says it, or an empty string when it passes:
// "请先设置好组成条件的各种要素。" (a part is missing, or the value is still the prompt),
// "请选择逻辑运算符。" (several conditions without a connective), "请先设置好终末数据。"
// (a range without its end).
QString problem(const Settings& settings);

// One condition, exactly as the search sends it:
//   text:   功效 like '%%补血%%'   名称='当归'   名称 BETWEEN 'a' AND 'b'
//   date:   日期 like '2020%'      日期>=#2020-1-1#   日期 BETWEEN #1/1/2020# AND #12/31/2020#
//   number: 编号 like '%%12%%'     编号>=12           编号 BETWEEN 1 AND 9
// Apostrophes in a value are doubled. A value that cannot be a number in a number field, or a
// date the engine cannot read in a date field, throws EngineError 3464 ("标准表达式中数据类型
// 不匹配。") and builds nothing.
QString text(FieldKind kind, const QString& field, const QString& op, const QString& value,
             const QString& endValue);

// The conditions collected for a search (the bar's ttj).
class Collected {
public:
    enum class Outcome { Set, Joined, AlreadyThere };

    const QString& text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }
    void clear() { text_.clear(); }

    // 加入条件: with one condition at a time, or nothing collected yet, the condition replaces
    // what was there; otherwise it is joined on a new line after " " + connective + " ", unless
    // it is already part of the text, which is then left as it was.
    Outcome add(const QString& condition, bool multiple, const QString& connective);

private:
    QString text_;
};

// The search statement of the collected conditions.
QString statement(const QString& collected);

} // namespace condition
