#pragma once

#include "query/QueryClauses.h"
#include "query/QueryRunner.h"
#include "query/ResultWindows.h"
#include "query/ValueLists.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class ClearMenu;
class Frmfindgrid;
class Frmfindtj;
class HintFilter;
class KeywordPanel;
class MainHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The query builder "条件设置" of the query working set. Eight tabs each set one clause of a
// SELECT statement ("加入" adds the inputs of the current tab to its clause), "显示查询"
// composes the statement into the statement box, where it may still be edited, and "运行SQL "
// runs it: the rows appear in the result-grid window, a block about them is appended to the
// report window, and the statement enters the history, from which it can be run again. Above
// the tabs, the quick keyword search. Closing the window offers to save the report.
class frmfind : public QWidget {
    Q_OBJECT
public:
    frmfind(MainHost& host, std::function<Frmfindtj*()> report, std::function<Frmfindgrid*()> grid,
            QWidget* parent = nullptr);
    ~frmfind() override;

    // The window's width in twips; the report and the grid stand to its right.
    static constexpr double WidthTwips = 5700;

    const QueryClauses& clauses() const { return clauses_; }
    int curTab() const { return curTab_; }
    // The statement of the statement box, lines ending in CR LF.
    QString statement() const;
    // The statements of the history, most recent first.
    QStringList history() const;
    QueryRunner& runner() { return runner_; }
    // As wide as the window is fixed, whatever its controls would like.
    QSize sizeHint() const override;

    std::array<QToolButton*, QueryTabCount> Labelm{};
    QListWidget* List1;
    QListWidget* List2;
    QLabel* Label1;
    QComboBox* Combo1;
    QLabel* Label2;
    QComboBox* Combo2;
    QComboBox* Combo4;
    QLabel* Label3;
    QComboBox* Combo3;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QComboBox* Combo6;
    QPushButton* Command1;
    QPushButton* Command2;
    QToolButton* Command7;
    QPlainTextEdit* Text1;
    ClearMenu* Picture1;
    QPushButton* Command6;
    QPushButton* Command5;
    QPushButton* Command4;
    QPushButton* Command3;
    QComboBox* Combo5;
    QPlainTextEdit* Text2;
    KeywordPanel* quick;

public slots:
    void activated();
    // Hides the clear menu, as any mouse movement away from it does.
    void hideClearMenu();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, their places and hints (FrmfindControls.cpp).
    void buildClauseControls();
    void buildStatementControls();
    void buildLayout();
    void watchHints();
    void connectControls();
    void load();
    void loadFields();

    void switchTab(int index);
    void applyTabSetup(int index);
    void fillDerivedItems(const QString& prompt);
    void paintTabs();
    void clauseBoxChanged();
    void fieldListClicked();
    void starRule(int clicked);
    void offerFunctions();
    void multipleClicked();
    void addClause();
    void compose();
    void subQuery();
    void clearChosen(int index);
    void runStatement();
    void replay(int index);
    void finish();

    ClauseInputs inputs() const;
    QStringList selectedTables() const;
    QStringList selectedFields() const;
    int typeOf(const QString& table, const QString& field);
    void setClauseBox(const QString& text);
    void showMessage(const ClauseMessage& message);

    MainHost& host_;
    ResultWindows windows_;
    QueryRunner runner_;
    HintFilter* hints_;
    QueryClauses clauses_;
    std::unique_ptr<ValueLists> values_;
    int curTab_ = FieldsTab;
    // Set while the program changes the field list's selection, which is no click of the user.
    bool ruling_ = false;
};
