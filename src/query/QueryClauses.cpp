/*
 * Keeps one clause text per builder tab in a nine-slot array. add() sends a tab index to that
 * tab's rule, which checks the inputs and either writes or appends the clause or returns a message
 * while leaving it as it was. compose() then reads the slots and assembles a SELECT statement, and
 * with statistics it overwrites the select-list slot with the grouping field. derivedItems() reads
 * the grouping and statistics slots back, giving the filter and sort tabs their choices. No slot
 * is cleared except by clearAll(), setClause() or the row-limit rule.
 */
#include "query/QueryClauses.h"

#include "data/Database.h"
#include "data/Recordset.h"

#include <QHash>

namespace {

// Separates appended condition and filter lines, and the lines of the composed statement.
const QString kCrLf = QStringLiteral("\r\n");
const QString kStar = QStringLiteral("*");
const QString kLike = QStringLiteral("模糊查找");
const QString kBetween = QStringLiteral("两者之间");

ClauseMessage warning(const QString& text) {
    return {ClauseMessage::Warning, text};
}

ClauseMessage plain(const QString& text) {
    return {ClauseMessage::Plain, text};
}

// The display name an aggregate gets when none is typed: the field followed by a word that
// says what the function computes, e.g. 笔画之平均值.
QString aggregateSuffix(const QString& function) {
    static const QHash<QString, QString> suffixes = {
        {QStringLiteral("Sum"), QStringLiteral("之和")},
        {QStringLiteral("Avg"), QStringLiteral("之平均值")},
        {QStringLiteral("Max"), QStringLiteral("之最大值")},
        {QStringLiteral("Min"), QStringLiteral("之最小值")},
        {QStringLiteral("Count"), QStringLiteral("之计数")},
    };
    // An unknown function name gives an empty suffix, so the display name becomes the bare field
    // name.
    return suffixes.value(function);
}

} // namespace

// The fuzzy operator is tested first, so it applies to every type. On a date it adds no "%%".
// Between and plain operators then split by type, and only text values are quoted. For example, op
// "=" with O'Neil on a text field gives "='O''Neil'", and op ">" with 10 on a number gives ">10".
QString conditionTail(const QString& op, const QString& value, const QString& endValue, int type) {
    const bool text = type == fieldtype::Text || type == fieldtype::LongText;
    const bool date = type == fieldtype::Date;
    const QString v = doubledApostrophes(value);
    const QString w = doubledApostrophes(endValue);
    if (op == kLike)
        return date ? QStringLiteral(" like '") + v + QLatin1Char('\'')
                    : QStringLiteral(" like '%%") + v + QStringLiteral("%%'");
    if (op == kBetween) {
        if (text)
            return QStringLiteral(" BETWEEN '") + v + QStringLiteral("' AND '") + w +
                   QLatin1Char('\'');
        // Date values go between "#" as typed, without apostrophe doubling.
        if (date)
            return QStringLiteral(" BETWEEN #") + value + QStringLiteral("# AND #") + endValue +
                   QLatin1Char('#');
        return QStringLiteral(" BETWEEN ") + value + QStringLiteral(" AND ") + endValue;
    }
    if (text)
        return op + QLatin1Char('\'') + v + QLatin1Char('\'');
    if (date)
        return op + QLatin1Char('#') + value + QLatin1Char('#');
    return op + value;
}

// Without a dot, the table is empty.
QString QueryClauses::tableOf(const QString& qualified) {
    const qsizetype dot = qualified.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : qualified.left(dot);
}

// Without a dot, indexOf gives -1, so mid(0) returns the whole text as the field. "a.b.c" gives
// field "b.c".
QString QueryClauses::fieldOf(const QString& qualified) {
    return qualified.mid(qualified.indexOf(QLatin1Char('.')) + 1);
}

void QueryClauses::clearAll() {
    for (QString& part : sqlPart_)
        part.clear();
}

ClauseMessage QueryClauses::add(int tab, const ClauseInputs& in, const FieldType& typeOf) {
    switch (tab) {
    case FieldsTab:
        return addFields(in);
    case ConditionTab:
        return addCondition(in, typeOf);
    case GroupingTab:
        return addGrouping(in);
    case FilterTab:
        return addFilter(in);
    case SortingTab:
        return addSorting(in);
    case StatisticsTab:
        return addStatistics(in);
    case RowLimitTab:
        return addRowLimit(in);
    case JoinTab:
        return addJoin(in);
    // An unknown tab shows nothing and changes no clause.
    default:
        return {};
    }
}

ClauseMessage QueryClauses::addFields(const ClauseInputs& in) {
    if (in.fields.isEmpty())
        return warning(QStringLiteral("请先选择好要显示的数据！"));
    // "*" stands alone, whatever else is selected beside it.
    if (in.fields.contains(kStar)) {
        box(FieldsTab) = kStar;
    } else {
        box(FieldsTab) = in.fields.join(QLatin1Char(','));
    }
    return {};
}

ClauseMessage QueryClauses::addCondition(const ClauseInputs& in, const FieldType& typeOf) {
    // The typed placeholder texts count as missing values.
    if (in.value.isEmpty() || in.value == QStringLiteral("输入可能的值") || in.op.isEmpty() ||
        in.op == QStringLiteral("运算符") || in.fields.isEmpty() || in.tables.isEmpty())
        return warning(QStringLiteral("请先设置好组成条件的各种要素。"));
    if (in.multiple && in.connector.isEmpty())
        return warning(QStringLiteral("请选择逻辑运算符。"));
    if (in.op == kBetween && (in.endValue.isEmpty() || in.endValue == QStringLiteral("输入终末值")))
        return warning(QStringLiteral("请先设置好终末数据。"));
    // Only the first selected field is used. typeOf is called before the clause is touched, so if
    // it throws the clause stays as it was.
    const QString& qualified = in.fields.first();
    const QString table = tableOf(qualified);
    const QString field = fieldOf(qualified);
    const int type = typeOf(table, field);
    const QString condition =
        table + QLatin1Char('.') + field + conditionTail(in.op, in.value, in.endValue, type);
    QString& clause = box(ConditionTab);
    if (in.multiple && !clause.isEmpty()) {
        // This is a substring test, so a condition contained in an existing one is also refused.
        if (clause.contains(condition))
            return warning(QStringLiteral("条件巳存在，请重新设置条件！"));
        clause += kCrLf + in.connector + QLatin1Char(' ') + condition;
    } else {
        // Without "multiple", or when the clause is empty, the new condition replaces the clause.
        clause = condition;
    }
    return {};
}

ClauseMessage QueryClauses::addGrouping(const ClauseInputs& in) {
    if (in.fields.isEmpty())
        return warning(QStringLiteral("请选择分组的字段！"));
    // The grouping is a single field, taken from the current item and replaced on each add.
    box(GroupingTab) = in.currentField;
    return {};
}

ClauseMessage QueryClauses::addFilter(const ClauseInputs& in) {
    if (in.derived.isEmpty() || in.derived == QStringLiteral("选择筛选项目") || in.op.isEmpty() ||
        in.value.isEmpty())
        return warning(QStringLiteral("请先设置好筛选的字段、运算符和值！"));
    // The parts are joined without spaces or quoting. For example, Count(a.b), ">" and "3" give
    // "Count(a.b)>3".
    const QString filter = in.derived + in.op + in.value;
    QString& clause = box(FilterTab);
    if (!clause.isEmpty() && in.multiple) {
        // Here the duplicate check comes before the connector check, the reverse of addCondition.
        if (clause.contains(filter))
            return warning(QStringLiteral("筛选条件巳存在，请重新设置筛选条件！"));
        if (in.connector.isEmpty())
            return warning(QStringLiteral("请先选择逻辑运算符！"));
        clause += kCrLf + QLatin1Char(' ') + in.connector + QLatin1Char(' ') + filter;
    } else {
        clause = filter;
    }
    return {};
}

ClauseMessage QueryClauses::addSorting(const ClauseInputs& in) {
    ClauseMessage missing = warning(QStringLiteral("请先选择好要排序的字段和排序方法！"));
    QString item;
    if (in.fieldListEnabled) {
        if (in.fields.isEmpty() || in.op.isEmpty())
            return missing;
        item = in.currentField;
    } else {
        // With statistics only what the statement shows can be sorted.
        if (!in.derivedVisible || in.derived.isEmpty() ||
            in.derived == QStringLiteral("选择排序项目") || in.op.isEmpty())
            return missing;
        item = in.derived;
    }
    // Any direction other than "升序" gives DESC.
    const QString key =
        item + (in.op == QStringLiteral("升序") ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    QString& clause = box(SortingTab);
    if (!clause.isEmpty() && in.multiple) {
        // The test is whether the item occurs anywhere in the clause, so an item that is part of
        // an existing key also counts as present.
        if (clause.contains(item))
            return warning(QStringLiteral("你当前选择的字段的排序方法巳存在！"));
        clause += QLatin1Char(',') + key;
    } else {
        clause = key;
    }
    return {};
}

ClauseMessage QueryClauses::addStatistics(const ClauseInputs& in) {
    if (in.op.isEmpty() || in.fields.isEmpty())
        return warning(QStringLiteral("请先设置好统计的字段、应用的函数！"));
    const QString call = in.op + QLatin1Char('(') + in.currentField + QLatin1Char(')');
    // For example, op Avg, current field 中药学各论.笔画 and an empty value give "Avg(中药学各论.笔画) AS
    // 笔画之平均值".
    const QString name =
        in.value.isEmpty() ? fieldOf(in.currentField) + aggregateSuffix(in.op) : in.value;
    const QString item = call + QStringLiteral(" AS ") + name;
    QString& clause = box(StatisticsTab);
    if (clause.isEmpty() || !in.multiple) {
        clause = item;
        return {};
    }
    // Duplicate display names are checked only for typed names, ignoring case. A repeated call
    // only gives a plain message.
    if (!in.value.isEmpty() &&
        clause.contains(QStringLiteral(" AS ") + in.value, Qt::CaseInsensitive))
        return warning(QStringLiteral("你填入的显示名称“") + in.value +
                       QStringLiteral("”巳存在，请更换！"));
    if (clause.contains(call))
        return plain(QStringLiteral("统计函数巳存在，请重新设置！"));
    clause += QLatin1Char(',') + item;
    return {};
}

ClauseMessage QueryClauses::addRowLimit(const ClauseInputs& in) {
    // When both inputs are empty the clause is emptied, so the statement loses its TOP.
    if (in.op.isEmpty() && in.value.isEmpty()) {
        box(RowLimitTab).clear();
        return warning(QStringLiteral("请先设置好数据！"));
    }
    // The trailing blank lets compose() put the fields straight after, as in "TOP 20 PERCENT 名称".
    box(RowLimitTab) = QStringLiteral("TOP ") + in.value +
                       (in.op == QStringLiteral("占总数据的百分比") ? QStringLiteral(" PERCENT ")
                                                                    : QStringLiteral(" "));
    return {};
}

ClauseMessage QueryClauses::addJoin(const ClauseInputs& in) {
    if (in.tables.size() != 2 && in.fields.size() != 2)
        return warning(QStringLiteral("请先设置好要联结的表和字段！"));
    // The sides are kept in three places: a fourth selected field has none.
    if (in.fields.size() > 3)
        return plain(QStringLiteral("下标越界"));
    // value() returns an empty string for a missing index, so a single field gives "a=".
    const QString join = in.fields.value(0) + QLatin1Char('=') + in.fields.value(1);
    QString& clause = box(JoinTab);
    // Each join is appended with "  and  "; there is no replace mode and no duplicate check.
    clause = clause.isEmpty() ? join : clause + QStringLiteral("  and  ") + join;
    return {};
}

QueryClauses::Composed QueryClauses::compose(const QStringList& tables) {
    if (tables.isEmpty())
        return {warning(QStringLiteral("请选择表格！")), QString()};
    if (clause(FieldsTab).isEmpty() && clause(StatisticsTab).isEmpty())
        return {warning(QStringLiteral("请选择要显示的字段！")), QString()};
    const QString& aggregates = clause(StatisticsTab);
    // With statistics the statement shows the grouping field beside them, or nothing else.
    if (!aggregates.isEmpty())
        box(FieldsTab) = clause(GroupingTab);
    const QString& fields = clause(FieldsTab);
    // With a row limit this gives "SELECT  TOP 20 fields"; without one the fields follow the two
    // blanks directly.
    QString s = QStringLiteral("SELECT  ") + clause(RowLimitTab) + fields;
    if (fields.isEmpty())
        s += aggregates;
    else if (!aggregates.isEmpty())
        s += QLatin1Char(',') + aggregates;
    s += kCrLf + QStringLiteral("FROM ") + tables.join(QLatin1Char(','));
    const QString& condition = clause(ConditionTab);
    const QString& join = clause(JoinTab);
    // When there are both a condition and a join, the join is appended with "  AND  " to the same
    // WHERE line.
    if (!condition.isEmpty()) {
        s += kCrLf + QStringLiteral("WHERE ") + condition;
        if (!join.isEmpty())
            s += QStringLiteral("  AND  ") + join;
    } else if (!join.isEmpty()) {
        s += kCrLf + QStringLiteral("WHERE ") + join;
    }
    // GROUP BY is written only together with statistics, and HAVING only inside it. A filter
    // without statistics never reaches the statement.
    if (!clause(GroupingTab).isEmpty() && !aggregates.isEmpty()) {
        s += kCrLf + QStringLiteral("GROUP BY  ") + clause(GroupingTab);
        if (!clause(FilterTab).isEmpty())
            s += QStringLiteral(" HAVING ") + clause(FilterTab);
    }
    if (!clause(SortingTab).isEmpty())
        s += kCrLf + QStringLiteral("ORDER BY  ") + clause(SortingTab);
    return {{}, s};
}

QStringList QueryClauses::derivedItems() const {
    QStringList items;
    if (!clause(GroupingTab).isEmpty())
        items << clause(GroupingTab);
    if (clause(StatisticsTab).isEmpty())
        return items;
    // The statistics clause is split at every comma into pieces. Each piece is cut just after the
    // ")" of ") AS", so "Count(a.b) AS n" gives "Count(a.b)". Pieces without ") AS" are dropped.
    const QStringList pieces = clause(StatisticsTab).split(QLatin1Char(','));
    for (const QString& piece : pieces) {
        const qsizetype end = piece.indexOf(QStringLiteral(") AS"), 0, Qt::CaseInsensitive);
        if (end >= 0)
            items << piece.left(end + 1);
    }
    return items;
}
