/*
 * Fills the value box (Combo2) and the end-value box (Combo4) of the condition tab from the
 * database. load chooses between the host's vocabulary lists, through listaddfield, and a grouped
 * query on the field's distinct values. Both paths copy the items into the end-value box only
 * while that box is visible. The grid is unbound before the data control is pointed elsewhere.
 * load and showValues both end by hiding the progress bar and clearing the status panel. An engine
 * error is shown as a plain message, and the boxes keep whatever was already added.
 */
#include "query/ValueLists.h"

#include "data/DataControl.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "editor/RowRendering.h"
#include "platform/MainHost.h"
#include "platform/PointerShape.h"
#include "platform/ProgressSteps.h"
#include "platform/Prompter.h"
#include "query/QueryClauses.h"
#include "query/ResultWindows.h"

#include <QComboBox>

namespace {

const QString kStartTip = QStringLiteral("请输入初始值");
const QString kEndTip = QStringLiteral("请输入终末值");

// Matches the unqualified field name exactly, so both "table.功效" and "功效" go to the vocabulary
// path.
bool hasVocabulary(const QString& field) {
    static const QStringList fields = {QStringLiteral("性味"), QStringLiteral("药理作用"),
                                       QStringLiteral("归经"), QStringLiteral("功效"),
                                       QStringLiteral("主治")};
    return fields.contains(field);
}

QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    items.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

const QString ValueLists::EndPrompt = QStringLiteral("输入终末值");

ValueLists::ValueLists(MainHost& host, const ResultWindows& windows, QComboBox* values,
                       QComboBox* endValues)
    : host_(host), windows_(windows), Combo2(values), Combo4(endValues) {}

// Both the item list and the edit text are cleared, so no old value stays in view.
void ValueLists::empty(QComboBox* box) {
    box->clear();
    box->setEditText(QString());
}

void ValueLists::load(const QString& qualifiedField) {
    PointerShape busy;
    const QString table = QueryClauses::tableOf(qualifiedField);
    const QString field = QueryClauses::fieldOf(qualifiedField);
    windows_.detachGrid();
    try {
        // When loadDistinct returns false (a memo field), no prompts or tool tips are set and the
        // boxes stay as they were.
        if (hasVocabulary(field))
            loadVocabulary(field);
        else if (loadDistinct(table, field)) {
            Combo4->setEditText(EndPrompt);
            Combo2->setToolTip(kStartTip);
            Combo4->setToolTip(kEndTip);
            Combo2->setEditText(QString());
        }
    } catch (const EngineError& e) {
        // The pointer is set back before the message, and the progress bar is hidden on this path
        // too.
        busy.normal();
        finish();
        host_.prompter().plain(e.description());
        return;
    }
    finish();
}

void ValueLists::loadVocabulary(const QString& field) {
    listaddfield(host_, host_.dataControl(), Combo2, field, field);
    // The end-value box is visible only after "两者之间" was chosen. Only then does it get a copy of
    // the list, its prompt and the two tool tips.
    if (!Combo4->isHidden()) {
        if (Combo2->count() > 0) {
            Combo4->addItems(itemsOf(Combo2));
            Combo4->setEditText(EndPrompt);
        }
        Combo2->setToolTip(kStartTip);
        Combo4->setToolTip(kEndTip);
    }
    Combo2->setEditText(QString());
}

// Returns false only for a memo field, and that is decided before any query runs. Otherwise it
// returns true, even when no rows come back.
bool ValueLists::loadDistinct(const QString& table, const QString& field) {
    DataControl& adodc1 = host_.dataControl();
    // fieldType also leaves the control pointed at the table, and throws EngineError for an
    // unknown table or field.
    if (fieldType(adodc1, table, field) == fieldtype::LongText)
        return false;
    adodc1.SetCommandType(DataControl::SqlText);
    // The drug table is named whatever table was selected.
    adodc1.SetRecordSource(QStringLiteral("select ") + field + QStringLiteral(" from ") +
                           schema::drugTable + QStringLiteral(" group by ") + field +
                           QStringLiteral(" order by ") + field + QStringLiteral(" DESC "));
    adodc1.Refresh();
    Recordset& rs = *adodc1.Recordset();
    const long count = rs.RecordCount();
    // With no rows, neither box gets items and no progress bar is shown.
    if (count > 0) {
        host_.ProgressBarResite();
        rs.MoveLast();
        QStringList values;
        // count is an upper bound: null and empty values are skipped below.
        values.reserve(count);
        ProgressSteps progress(count, [this](int percent) { host_.setProgress(percent); });
        // From the last row to the first: smallest first.
        for (long row = count - 1; row >= 0; --row) {
            progress.step();
            const QVariant value = rs.ValueAt(row, 0);
            // A null or empty value adds no item, but the progress still steps once for that row.
            // For example, three rows with one null give two items after three steps.
            if (value.isValid() && !value.toString().isEmpty())
                values << value.toString();
        }
        // The end-value box gets the same list only while it is visible.
        Combo2->addItems(values);
        if (!Combo4->isHidden())
            Combo4->addItems(values);
    }
    return true;
}

// Both boxes are emptied first, whatever shown is. When values are to be loaded, load calls finish
// and sets the prompts itself, so this path returns early.
void ValueLists::showValues(bool shown, const QString& qualifiedField) {
    PointerShape busy;
    empty(Combo2);
    empty(Combo4);
    windows_.detachGrid();
    if (shown && !qualifiedField.isEmpty()) {
        busy.normal();
        load(qualifiedField);
        return;
    }
    // With nothing loaded, the end-value box still gets EndPrompt, even while hidden.
    Combo2->setEditText(QString());
    Combo4->setEditText(EndPrompt);
    finish();
}

void ValueLists::operatorChosen(const QString& op) {
    // Only this exact text shows the end-value box. The box is refilled from the value box's
    // current items, so values that were already loaded carry over.
    if (op == QStringLiteral("两者之间")) {
        Combo4->show();
        empty(Combo4);
        if (Combo2->count() > 0) {
            Combo4->addItems(itemsOf(Combo2));
            Combo4->setEditText(QStringLiteral("终末值"));
        }
        Combo2->setToolTip(kStartTip);
        Combo4->setToolTip(kEndTip);
    } else {
        Combo2->setToolTip(QStringLiteral("输入可能的值"));
        // Any other operator hides the end-value box; its items stay until the next emptying.
        Combo4->hide();
    }
}

// Same reset as QueryRunner::finish: hides the progress bar and clears the state panel.
void ValueLists::finish() {
    host_.hideProgress();
    host_.setStatusText(MainHost::StatePanel, QString());
}
