#pragma once

#include "app/ConditionText.h"

#include <QObject>

#include <functional>

class DataControl;
class Frmedit;
class MainHost;
class PointerShape;
class QAction;
class QCheckBox;
class QComboBox;
class QToolBar;
struct ReleasedControl;

// The condition search bar on the main window's second tool-bar band: a field of the drug
// table, an operator and one or two values make a condition; several conditions may be joined
// with AND, OR or NOT; the search lists the names found in Combo7 and shows the first at once,
// in the entry viewer while browsing and in the record editor while editing.
class ConditionBar : public QObject {
    Q_OBJECT
public:
    // editor gives the record editor while the edit set is shown, else nullptr.
    ConditionBar(MainHost& host, QToolBar* bar, std::function<Frmedit*()> editor);

    // The bar was shown or hidden by 数据查找: it starts over on the fields of the drug table.
    void reset();
    // While the record editor has a row open, the bar neither searches nor moves the editor.
    void setSearchAllowed(bool allowed);
    // The conditions collected so far.
    const QString& collected() const { return ttj.text(); }

    QCheckBox* Check1; // 多条件查询
    QComboBox* Combo1; // the table
    QComboBox* Combo2; // the field
    QComboBox* Combo3; // the operator
    QComboBox* Combo4; // the value
    QComboBox* Combo5; // the end of a range
    QComboBox* Combo6; // the connective
    QCheckBox* Check2; // 显示数据可能的值
    QComboBox* Combo7; // the names found
    // The bar's buttons by key: the places of Combo4, Combo5 and Combo6, the separator, and
    // 加入条件, 清除条件, 开始查找.
    QAction* space1;
    QAction* space2;
    QAction* space3;
    QAction* separ1;
    QAction* tadd;
    QAction* tdel;
    QAction* tsch;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(QToolBar* bar);
    void connectControls();
    QComboBox* combo(QToolBar* bar, const char* name, const char* tip, int widthTwips,
                     bool editable);
    void multipleToggled();
    void valuesToggled();
    void fieldChosen();
    void operatorChosen();
    void refillValueBoxes();
    void loadValueLists();
    void loadDistinctValues(const QString& field);
    void addCondition();
    void clearConditions();
    void forgetConditions();
    void search();
    void runSearch(PointerShape& busy);
    void showFound(const QString& name);
    bool settingsAccepted(PointerShape& busy);
    QString buildCondition();
    void useDrugTable();
    void endLongStep();

    MainHost& host_;
    std::function<Frmedit*()> editor_;
    condition::Collected ttj;
    bool searchAllowed_ = true;
};
