#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The tabs of the query builder; a tab's index is the index of the clause it edits.
enum QueryTab {
    FieldsTab = 0, // 显示字段: the select list
    ConditionTab,  // 条件设置: WHERE
    GroupingTab,   // 分组设置: GROUP BY
    FilterTab,     // 筛选设置: HAVING
    SortingTab,    // 排序设置: ORDER BY
    StatisticsTab, // 统计设置: the aggregates
    RowLimitTab,   // 显示设置: TOP n [PERCENT]
    JoinTab,       // 表间联结: the join condition
    QueryTabCount
};

// What the add rule of a tab reads from the builder's inputs.
struct ClauseInputs {
    QStringList tables;    // the selected tables, in list order
    QStringList fields;    // the selected items of the field list, in list order ("*" included)
    QString currentField;  // the field the rules take as "the" field: the current item
    QString op;            // operator, sort direction, function or row-limit method
    QString value;         // value, display name or row count
    QString endValue;      // end value of "两者之间"
    QString connector;     // "AND ", "OR ", "NOT "
    bool multiple = false; // "多  项": append instead of replacing
    QString derived;       // filter or sort item derived from the statistics
    bool fieldListEnabled = true; // the field list is usable (no statistics on the sort tab)
    bool derivedVisible = false;  // the derived-item box is shown
};

// A box an add rule or the composition shows instead of changing the clause.
struct ClauseMessage {
    enum Kind { None, Warning, Plain };
    Kind kind = None;
    QString text;

    bool shown() const { return kind != None; }
};

// The clause store of the query builder: one text per tab (and a ninth that nothing fills),
// the rule by which each tab turns its inputs into clause text, and the composition of the
// clauses into one SELECT statement. For example the select list 中药学各论.名称, the
// condition 中药学各论.性味 like '%%寒%%', the sort key 中药学各论.笔画 ASC and the row limit
// "TOP 20 " compose to
//   SELECT  TOP 20 中药学各论.名称
//   FROM 中药学各论
//   WHERE 中药学各论.性味 like '%%寒%%'
//   ORDER BY  中药学各论.笔画 ASC
// with CR LF between the lines.
class QueryClauses {
public:
    static constexpr int Count = 9;
    // The type code of a field of a table (202 text, 203 memo, 133 date, else a number). It
    // may throw EngineError, for a field that the table does not have.
    using FieldType = std::function<int(const QString& table, const QString& field)>;

    struct Composed {
        ClauseMessage message;
        QString statement;
    };

    const QString& clause(int index) const { return sqlPart_.at(static_cast<size_t>(index)); }
    void setClause(int index, const QString& text) {
        sqlPart_.at(static_cast<size_t>(index)) = text;
    }
    void clearAll();

    // Applies the add rule of tab to its clause. Returns the box the rule shows instead, with
    // the clause unchanged (the row-limit rule empties it first). A failing type look-up
    // throws and leaves the clause as it was.
    ClauseMessage add(int tab, const ClauseInputs& in, const FieldType& typeOf);

    // Joins the clauses into one statement over the selected tables, or the box that says
    // what is missing. With statistics the select list becomes the grouping field, and stays so.
    Composed compose(const QStringList& tables);

    // The items the filter and sort tabs offer while statistics exist: the grouping field, and
    // each aggregate without its display name, e.g. Count(中药学各论.名称).
    QStringList derivedItems() const;

    // The table and the field of a qualified name: the text before and after the first ".".
    static QString tableOf(const QString& qualified);
    static QString fieldOf(const QString& qualified);

private:
    QString& box(int tab) { return sqlPart_.at(static_cast<size_t>(tab)); }
    ClauseMessage addFields(const ClauseInputs& in);
    ClauseMessage addCondition(const ClauseInputs& in, const FieldType& typeOf);
    ClauseMessage addGrouping(const ClauseInputs& in);
    ClauseMessage addFilter(const ClauseInputs& in);
    ClauseMessage addSorting(const ClauseInputs& in);
    ClauseMessage addStatistics(const ClauseInputs& in);
    ClauseMessage addRowLimit(const ClauseInputs& in);
    ClauseMessage addJoin(const ClauseInputs& in);

    std::array<QString, Count> sqlPart_;
};

// The text of a condition after the field name: the operator and the value written the way
// the field's type wants it (text in apostrophes, dates between "#", numbers bare). Values
// put between apostrophes have their apostrophes doubled.
QString conditionTail(const QString& op, const QString& value, const QString& endValue, int type);
