/*
 * Maps each tab of the query builder to a TabSetup, which frmfind::applyTabSetup applies when that
 * tab becomes current. Also holds the tabs' captions and tips. Fields left at their defaults keep
 * the captions, disable the operator and value boxes, and disable and clear both check boxes. The
 * grouping tab and any unknown index get exactly those defaults.
 */
#include "query/TabSetup.h"

#include "query/QueryClauses.h"

namespace {

const QString kOperator = QStringLiteral("运算符：");
const QString kValue = QStringLiteral("设置值：");

// "两者之间" is matched by its text in ValueLists::operatorChosen, which then shows the end-value box.
QStringList comparisons() {
    return {QStringLiteral("="),        QStringLiteral("<>"),      QStringLiteral(">"),
            QStringLiteral(">="),       QStringLiteral("<"),       QStringLiteral("<="),
            QStringLiteral("模糊查找"), QStringLiteral("两者之间")};
}

// The condition and the filter tabs set a field (or an aggregate), an operator and a value.
TabSetup comparing() {
    // EnabledKept leaves "多  项" as the user set it. A ticked box therefore carries over between
    // the condition and filter tabs, and the connector box follows it.
    TabSetup s;
    s.operatorCaption = kOperator;
    s.operatorEnabled = true;
    s.operatorItems = comparisons();
    s.valueCaption = kValue;
    s.valueEnabled = true;
    s.valueEmptied = true;
    s.connectorFollowsMultiple = true;
    s.showValuesEnabled = true;
    s.multiple = TabSetup::EnabledKept;
    return s;
}

} // namespace

// The statistics flag changes only the sorting tab: with it set, sorting picks from the derived
// items instead of the field list.
TabSetup tabSetup(int tab, bool statistics) {
    TabSetup s;
    switch (tab) {
    case FieldsTab:
        // Only the caption changes; the operator box stays disabled on the fields tab.
        s.operatorCaption = kOperator;
        break;
    case ConditionTab:
        s = comparing();
        // Only the condition tab can turn a statement into an IN sub-query.
        s.offersSubQuery = true;
        break;
    case FilterTab:
        s = comparing();
        // The filter tab picks from items derived from the statistics clause, with the field list
        // disabled.
        s.derivedPrompt = QStringLiteral("选择筛选项目");
        break;
    case SortingTab:
        s.operatorCaption = QStringLiteral("排序方法");
        s.operatorEnabled = true;
        s.operatorItems = QStringList{QStringLiteral("升序"), QStringLiteral("降序")};
        s.connectorFollowsMultiple = true;
        s.multiple = TabSetup::EnabledCleared;
        if (statistics)
            s.derivedPrompt = QStringLiteral("选择排序项目");
        break;
    case StatisticsTab:
        s.operatorCaption = QStringLiteral("统计方法");
        s.operatorEnabled = true;
        // The list is emptied here. It is filled by frmfind::offerFunctions once a single field is
        // selected, according to that field's type.
        s.operatorItems = QStringList();
        s.valueCaption = QStringLiteral("显示名称");
        s.valueEnabled = true;
        s.valueEmptied = true;
        s.multiple = TabSetup::EnabledCleared;
        break;
    case RowLimitTab:
        s.operatorCaption = QStringLiteral("设置方法");
        s.operatorEnabled = true;
        s.operatorItems =
            QStringList{QStringLiteral("显示的行数"), QStringLiteral("占总数据的百分比")};
        s.valueCaption = kValue;
        s.valueEnabled = true;
        s.valueEmptied = true;
        break;
    case JoinTab:
        // Nothing else is set, so every input box is disabled on the join tab.
        s.needsTwoTables = true;
        break;
    // The grouping tab lands here with all defaults: the input boxes are disabled, and only the
    // field list is used.
    default:
        break;
    }
    return s;
}

const QStringList& tabCaptions() {
    // Built once on first use and returned by reference. The order follows the tab order.
    static const QStringList captions = {QStringLiteral("显示字段"), QStringLiteral("条件设置"),
                                         QStringLiteral("分组设置"), QStringLiteral("筛选设置"),
                                         QStringLiteral("排序设置"), QStringLiteral("统计设置"),
                                         QStringLiteral("显示设置"), QStringLiteral("表间联结")};
    return captions;
}

const QStringList& tabTips() {
    static const QStringList tips = {
        QStringLiteral("选择要显示的字段，在统计时，只能选择一个字段，且必须与分组的字段相同。"
                       "若有分组，将自动产生显示字段。"),
        QStringLiteral("根据你的需要设置条件，条件是对数据源的过滤。"),
        QStringLiteral("选择分组的字段，分组是为了给统计设定统计的单位。"),
        QStringLiteral("设置筛选数据的条件，筛选是对查询结果的过滤。"),
        QStringLiteral("设置显示时数据的排列顺序。在统计时，只能选择显示的项目进行排序。"),
        QStringLiteral("选择要统计的字段、统计方法和显示的名称，通常要同时设置分组的字段。"),
        QStringLiteral("设置要显示的数据的数量"),
        QStringLiteral("当在两个表中查询时，必须设置好两个表之间联结方法")};
    return tips;
}
