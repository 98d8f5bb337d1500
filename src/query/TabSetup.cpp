#include "query/TabSetup.h"

#include "query/QueryClauses.h"

namespace {

const QString kOperator = QStringLiteral("运算符：");
const QString kValue = QStringLiteral("设置值：");

QStringList comparisons() {
    return {QStringLiteral("="),        QStringLiteral("<>"),      QStringLiteral(">"),
            QStringLiteral(">="),       QStringLiteral("<"),       QStringLiteral("<="),
            QStringLiteral("模糊查找"), QStringLiteral("两者之间")};
}

// The condition and the filter tabs set a field (or an aggregate), an operator and a value.
TabSetup comparing() {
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

TabSetup tabSetup(int tab, bool statistics) {
    TabSetup s;
    switch (tab) {
    case FieldsTab:
        s.operatorCaption = kOperator;
        break;
    case ConditionTab:
        s = comparing();
        s.offersSubQuery = true;
        break;
    case FilterTab:
        s = comparing();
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
        s.needsTwoTables = true;
        break;
    default:
        break;
    }
    return s;
}
