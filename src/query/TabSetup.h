#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// How a tab of the query builder sets up the input boxes when it becomes the current one.
struct TabSetup {
    // What becomes of a check box.
    enum Check { DisabledCleared, EnabledKept, EnabledCleared };

    QString operatorCaption; // the caption of the operator box; "" keeps it
    bool operatorEnabled = false;
    std::optional<QStringList> operatorItems; // the operator box's new list, when it gets one
    QString valueCaption;                     // the caption of the value box; "" keeps it
    bool valueEnabled = false;
    bool valueEmptied = false; // the value box's list and text are emptied
    // The connector box is usable only while "多  项" is ticked; else it is disabled.
    bool connectorFollowsMultiple = false;
    bool showValuesEnabled = false;   // "显示值"; when not enabled it is also cleared
    Check multiple = DisabledCleared; // "多  项"
    // When not empty: the field list is disabled and the box of items derived from the
    // statistics is shown with this prompt.
    QString derivedPrompt;
    bool offersSubQuery = false; // "子查询" follows the statement box
    bool needsTwoTables = false; // two tables must be selected, or the user is told
};

// The setup of a tab (QueryTab); statistics tells whether the statistics clause is set.
TabSetup tabSetup(int tab, bool statistics);

// The captions of the eight tabs in tab order, "显示字段" to "表间联结".
const QStringList& tabCaptions();
// The tool tips of the eight tabs in tab order.
const QStringList& tabTips();
