#pragma once

#include <QString>

class MainHost;
class QComboBox;
class ResultWindows;

// The value lists of the condition tab: the values a field already holds offered as the items
// of the value box and, for "两者之间", of the end-value box. The five fields backed by a
// vocabulary table (性味, 药理作用, 归经, 功效, 主治) list that table; any other field lists its
// distinct values in the drug table, smallest first; a memo field lists nothing.
class ValueLists {
public:
    static const QString EndPrompt; // "输入终末值", which the condition rule takes for empty

    ValueLists(MainHost& host, const ResultWindows& windows, QComboBox* values,
               QComboBox* endValues);

    // Fills the boxes with the values of a qualified field (table.field).
    void load(const QString& qualifiedField);
    // "显示值" was ticked or cleared: the boxes are emptied, then filled when it is ticked and
    // exactly one field (qualifiedField) is selected.
    void showValues(bool shown, const QString& qualifiedField);
    // An operator was chosen: "两者之间" shows the end-value box with the value list's items,
    // any other hides it.
    void operatorChosen(const QString& op);

    // Empties a box's list and its text.
    static void empty(QComboBox* box);

private:
    void loadVocabulary(const QString& field);
    bool loadDistinct(const QString& table, const QString& field);
    void finish();

    MainHost& host_;
    const ResultWindows& windows_;
    QComboBox* Combo2;
    QComboBox* Combo4;
};
