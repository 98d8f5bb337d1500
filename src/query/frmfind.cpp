/*
 * The query-builder window. Eight tab buttons choose which clause the upper box (Text1) edits. The
 * table list, the field list and the operator, value and connector boxes feed the QueryClauses
 * rules that build each clause. compose joins the clauses into a statement in the lower box
 * (Text2). QueryRunner runs that statement, writing to the report and the grid through
 * ResultWindows; each new statement that ran enters the history box, from which it can be
 * replayed. The current tab's text is stored into clauses_ on every edit and before each tab
 * switch. ruling_ stops the field list from reacting while the code itself changes its selection.
 * Closing asks whether to save the report.
 */
#include "query/frmfind.h"

#include "data/DataControl.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "platform/ActivationFollower.h"
#include "platform/MainHost.h"
#include "platform/PointerShape.h"
#include "platform/Prompter.h"
#include "query/ClearMenu.h"
#include "query/HintFilter.h"
#include "query/KeywordPanel.h"
#include "query/ReportSaving.h"
#include "query/TabSetup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>

namespace {

// The all-fields item. It sits at row 0 of the field list only while the fields tab is current.
const QString kStar = QStringLiteral("*");

// The text of a box with its lines ending in CR LF, as the clauses and statements are written.
QString withCrLf(const QPlainTextEdit* box) {
    // Pairs are first turned into LF so that existing CR LF pairs do not become CR CR LF. For
    // example, "a\r\nb\nc" becomes "a\r\nb\r\nc".
    QString text = box->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Texts come in list order, not in the order they were selected.
QStringList selectedTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            texts << list->item(i)->text();
    return texts;
}

int selectedCount(const QListWidget* list) {
    return static_cast<int>(list->selectedItems().size());
}

} // namespace

// values_ needs Combo2 and Combo4, so it is made after buildClauseControls. connectControls runs
// once every widget exists, and load comes last.
frmfind::frmfind(MainHost& host, std::function<Frmfindtj*()> report,
                 std::function<Frmfindgrid*()> grid, QWidget* parent)
    : QWidget(parent), host_(host), windows_(std::move(report), std::move(grid)),
      runner_(host, windows_), hints_(new HintFilter(host, this)) {
    setObjectName(QStringLiteral("frmfind"));
    setWindowTitle(QStringLiteral("条件设置"));
    setMouseTracking(true);
    quick = new KeywordPanel(host_, runner_, *hints_, this);
    buildClauseControls();
    buildStatementControls();
    buildLayout();
    values_ = std::make_unique<ValueLists>(host_, windows_, Combo2, Combo4);
    connectControls();
    watchHints();
    followActivation(this, [this] { activated(); });
    load();
}

frmfind::~frmfind() = default;

void frmfind::connectControls() {
    // Button i switches to tab i, so Labelm's order must follow the QueryTab values.
    for (int i = 0; i < QueryTabCount; ++i)
        connect(Labelm.at(static_cast<size_t>(i)), &QToolButton::clicked, this,
                [this, i] { switchTab(i); });
    // Every edit stores the text as the clause of curTab_. curTab_ must therefore be right before
    // any programmatic setPlainText.
    connect(Text1, &QPlainTextEdit::textChanged, this, &frmfind::clauseBoxChanged);
    connect(Text2, &QPlainTextEdit::textChanged, this,
            [this] { Command5->setEnabled(!Text2->toPlainText().isEmpty()); });
    // ruling_ is true while switchTab or fieldListClicked change the selection, so those changes
    // do not start another round.
    connect(List2, &QListWidget::itemSelectionChanged, this, [this] {
        if (!ruling_)
            fieldListClicked();
    });
    // Values are loaded only when the box is ticked and enabled and exactly one field is selected.
    // Otherwise the boxes are only emptied.
    connect(Check1, &QCheckBox::clicked, this, [this] {
        const bool one = selectedCount(List2) == 1;
        values_->showValues(Check1->isChecked() && Check1->isEnabled() && one,
                            one ? selectedFields().constFirst() : QString());
    });
    connect(Check2, &QCheckBox::clicked, this, &frmfind::multipleClicked);
    connect(Combo1, &QComboBox::activated, this,
            [this] { values_->operatorChosen(Combo1->currentText()); });
    connect(Command1, &QPushButton::clicked, this, &frmfind::addClause);
    connect(Command2, &QPushButton::clicked, this, [this] { Text1->clear(); });
    connect(Command6, &QPushButton::clicked, this, &frmfind::compose);
    connect(Command5, &QPushButton::clicked, this, &frmfind::runStatement);
    connect(Command4, &QPushButton::clicked, this, [this] {
        Text2->clear();
        Command3->setEnabled(false);
    });
    connect(Command3, &QPushButton::clicked, this, &frmfind::subQuery);
    // adjustSize runs first so the width is final. The menu's top-right corner then sits under
    // Command7's bottom-right corner, in this window's coordinates.
    connect(Command7, &QToolButton::clicked, this, [this] {
        Picture1->adjustSize();
        Picture1->move(Command7->mapTo(
            this, QPoint(Command7->width() - Picture1->width(), Command7->height())));
        Picture1->toggle();
    });
    connect(Picture1, &ClearMenu::chosen, this, &frmfind::clearChosen);
    // The activated index picks the history entry, whose item data holds the full statement.
    connect(Combo5, &QComboBox::activated, this, &frmfind::replay);
}

// curTab_ is set directly, not through switchTab, so no TabSetup is applied. The input boxes are
// just disabled below.
void frmfind::load() {
    // Every step is tried, whatever became of the one before.
    host_.ProgressBarResite();
    // Only the first table is selected, and its fields are the ones listed.
    List1->item(0)->setSelected(true);
    List2->clear();
    quick->load();
    loadFields();
    curTab_ = FieldsTab;
    paintTabs();
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Combo1),
                       static_cast<QWidget*>(Label2), static_cast<QWidget*>(Combo2),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Combo3),
                       static_cast<QWidget*>(Check1), static_cast<QWidget*>(Check2)})
        w->setEnabled(false);
    Combo4->hide();
    quick->Combo12->setCurrentIndex(0);
    // Stores the fields-tab clause and sets which tab buttons and which compose button are usable.
    clauseBoxChanged();
    finish();
}

void frmfind::loadFields() {
    try {
        DataControl& adodc1 = host_.dataControl();
        // The data control is left on this table, so a later pointAtTable for the same table need
        // not reopen it.
        const QString table = List1->item(0)->text();
        adodc1.SetCommandType(DataControl::TableName);
        adodc1.SetRecordSource(table);
        adodc1.Refresh();
        QStringList items{kStar};
        const QStringList fields = adodc1.Recordset()->FieldNames();
        for (const QString& field : fields)
            items << table + QLatin1Char('.') + field;
        // The list becomes "*" followed by one "table.field" item per field.
        List2->addItems(items);
    } catch (const EngineError&) {
        // A drug table that cannot be read leaves the field list empty.
    }
}

QSize frmfind::sizeHint() const {
    // The width is the minimum width; only the height follows the layout.
    return {minimumWidth(), QWidget::sizeHint().height()};
}

void frmfind::finish() {
    host_.hideProgress();
    host_.setStatusText(MainHost::StatePanel, QString());
}

void frmfind::activated() {
    host_.setStatusText(MainHost::TitlePanel, QStringLiteral("数据查询"));
}

QString frmfind::statement() const {
    return withCrLf(Text2);
}

// Each item's data holds the statement with CR LF line ends. Its display text has them turned into
// spaces (see runStatement).
QStringList frmfind::history() const {
    QStringList statements;
    for (int i = 0; i < Combo5->count(); ++i)
        statements << Combo5->itemData(i).toString();
    return statements;
}

// The current tab's caption is red; every other tab gets the window's own palette back.
void frmfind::paintTabs() {
    for (int i = 0; i < QueryTabCount; ++i) {
        QToolButton* tab = Labelm.at(static_cast<size_t>(i));
        QPalette colours = palette();
        if (i == curTab_)
            colours.setColor(QPalette::ButtonText, QColor(255, 0, 0));
        tab->setPalette(colours);
    }
}

void frmfind::setClauseBox(const QString& text) {
    // Compared in CR LF form. Text equal to what is shown leaves the box alone, so the caret stays
    // and no textChanged is sent.
    if (withCrLf(Text1) != text)
        Text1->setPlainText(text);
}

// Example: with only a statistics clause, the grouping tab is usable, the fields tab is not, and
// the filter tab waits for a grouping clause.
void frmfind::clauseBoxChanged() {
    clauses_.setClause(curTab_, withCrLf(Text1));
    const bool statistics = !clauses_.clause(StatisticsTab).isEmpty();
    Labelm[GroupingTab]->setEnabled(statistics);
    Labelm[FieldsTab]->setEnabled(!statistics);
    Labelm[FilterTab]->setEnabled(statistics && !clauses_.clause(GroupingTab).isEmpty());
    Command6->setEnabled(!clauses_.clause(FieldsTab).isEmpty() || statistics);
}

void frmfind::switchTab(int index) {
    PointerShape busy;
    // The text is stored even when the same tab is clicked again, and Command3 is disabled in that
    // case too.
    clauses_.setClause(curTab_, withCrLf(Text1));
    Command3->setEnabled(false);
    if (index == curTab_)
        return;
    try {
        // The rollback puts ruling_ back on every exit, including an exception.
        const QScopedValueRollback<bool> rule(ruling_, true);
        Combo6->hide();
        List2->setEnabled(true);
        // "*" is removed when leaving for any other tab and put back on return to the fields tab,
        // but only when the list has items.
        const bool starred = List2->count() > 0 && List2->item(0)->text() == kStar;
        if (index != FieldsTab && starred)
            delete List2->takeItem(0);
        else if (index == FieldsTab && List2->count() > 0 && !starred)
            List2->insertItem(0, kStar);
        // Must come before setPlainText. The textChanged it causes stores the text under curTab_,
        // and an old curTab_ would get the new tab's clause.
        curTab_ = index;
        paintTabs();
        Text1->setPlainText(clauses_.clause(index));
        List2->clearSelection();
        applyTabSetup(index);
    } catch (const EngineError& e) {
        busy.normal();
        // An EngineError raised while the new tab is set up is shown as a plain message.
        host_.prompter().plain(e.description());
    }
}

void frmfind::applyTabSetup(int index) {
    const TabSetup s = tabSetup(index, !clauses_.clause(StatisticsTab).isEmpty());
    if (!s.operatorCaption.isEmpty())
        Label1->setText(s.operatorCaption);
    Label1->setEnabled(s.operatorEnabled);
    Combo1->setEnabled(s.operatorEnabled);
    if (s.operatorItems) {
        Combo1->clear();
        Combo1->addItems(*s.operatorItems);
        // No operator is preselected, so the user must choose one.
        Combo1->setCurrentIndex(-1);
    }
    if (!s.valueCaption.isEmpty())
        Label2->setText(s.valueCaption);
    Label2->setEnabled(s.valueEnabled);
    Combo2->setEnabled(s.valueEnabled);
    if (s.valueEmptied)
        ValueLists::empty(Combo2);
    Check1->setEnabled(s.showValuesEnabled);
    if (!s.showValuesEnabled)
        Check1->setChecked(false);
    Check2->setEnabled(s.multiple != TabSetup::DisabledCleared);
    if (s.multiple != TabSetup::EnabledKept)
        Check2->setChecked(false);
    // Reads Check2 after the clearing above, so a cleared box also disables the connector.
    const bool connector = s.connectorFollowsMultiple && Check2->isChecked();
    Label3->setEnabled(connector);
    Combo3->setEnabled(connector);
    // The end-value box is hidden on every tab change; it returns only when "两者之间" is chosen
    // again.
    Combo4->hide();
    if (!s.derivedPrompt.isEmpty()) {
        List2->setEnabled(false);
        fillDerivedItems(s.derivedPrompt);
    }
    if (s.offersSubQuery)
        Command3->setEnabled(!Text2->toPlainText().isEmpty());
    // The join tab only warns; the switch still happens.
    if (s.needsTwoTables && selectedCount(List1) != 2)
        host_.prompter().plain(QStringLiteral("此时必须选择二个表"));
}

void frmfind::fillDerivedItems(const QString& prompt) {
    Combo6->clear();
    Combo6->addItems(clauses_.derivedItems());
    // No item is selected, so the prompt shows as the edit text.
    Combo6->setCurrentIndex(-1);
    Combo6->setEditText(prompt);
    Combo6->show();
}

void frmfind::multipleClicked() {
    // Only the condition and filter tabs get a connector here. When it becomes usable, the first
    // connector is chosen.
    const bool connector = Check2->isChecked() && (curTab_ == ConditionTab || curTab_ == FilterTab);
    Label3->setEnabled(connector);
    Combo3->setEnabled(connector);
    if (connector)
        Combo3->setCurrentIndex(0);
}

void frmfind::fieldListClicked() {
    // Selection changes made in this method do not call it again.
    const QScopedValueRollback<bool> rule(ruling_, true);
    PointerShape busy;
    ValueLists::empty(Combo2);
    ValueLists::empty(Combo4);
    const int clicked = List2->currentRow();
    try {
        if (curTab_ == FieldsTab) {
            starRule(clicked);
        } else if (curTab_ >= ConditionTab && curTab_ <= StatisticsTab) {
            // One field at a time: the one just clicked, whose values are offered.
            if (selectedCount(List2) > 1) {
                // Only the clicked row is kept, and only if it is still selected. With rows 2 and
                // 5 selected and 5 just clicked, only 5 remains; had the click deselected 5,
                // nothing would remain.
                for (int i = 0; i < List2->count(); ++i)
                    List2->item(i)->setSelected(i == clicked && List2->item(i)->isSelected());
            }
            if (Check1->isChecked() && Check1->isEnabled() && selectedCount(List2) == 1)
                values_->load(selectedFields().constFirst());
        } else if (curTab_ == JoinTab && selectedCount(List1) == 2 && selectedCount(List2) > 2 &&
                   clicked >= 0) {
            List2->item(clicked)->setSelected(false);
        }
        // offerFunctions can throw EngineError, which lands in the catch below.
        if (curTab_ == StatisticsTab && selectedCount(List2) == 1)
            offerFunctions();
    } catch (const EngineError& e) {
        busy.normal();
        finish();
        host_.prompter().plain(e.description());
        return;
    }
    finish();
}

void frmfind::starRule(int clicked) {
    // "*" is selected exactly when every field is.
    if (List2->count() == 0 || List2->item(0)->text() != kStar)
        return;
    QListWidgetItem* star = List2->item(0);
    if (clicked == 0) {
        const bool all = star->isSelected();
        for (int i = 1; i < List2->count(); ++i)
            List2->item(i)->setSelected(all);
        return;
    }
    if (selectedCount(List2) != List2->count())
        star->setSelected(false);
    if (selectedCount(List2) == List2->count() - 1)
        star->setSelected(true);
}

void frmfind::offerFunctions() {
    const QString field = selectedFields().constFirst();
    Combo1->clear();
    // The type lookup points the data control at the field's table and throws EngineError for an
    // unknown field.
    const int type = typeOf(QueryClauses::tableOf(field), QueryClauses::fieldOf(field));
    // Text and dates can only be counted.
    if (type == fieldtype::Text || type == fieldtype::LongText || type == fieldtype::Date)
        Combo1->addItem(QStringLiteral("Count"));
    else
        Combo1->addItems({QStringLiteral("Sum"), QStringLiteral("Avg"), QStringLiteral("Max"),
                          QStringLiteral("Min"), QStringLiteral("Count")});
    Combo1->setCurrentIndex(-1);
}

int frmfind::typeOf(const QString& table, const QString& field) {
    // The grid is unbound first because fieldType may refresh the data control.
    windows_.detachGrid();
    return fieldType(host_.dataControl(), table, field);
}

QStringList frmfind::selectedTables() const {
    return selectedTexts(List1);
}

QStringList frmfind::selectedFields() const {
    return selectedTexts(List2);
}

ClauseInputs frmfind::inputs() const {
    ClauseInputs in;
    in.tables = selectedTables();
    in.fields = selectedFields();
    // The field the rules act on is the one selected; of several, the current one.
    const QListWidgetItem* current = List2->currentItem();
    // When several fields are selected, the current row counts only if it is itself selected;
    // otherwise the first selected field counts.
    in.currentField =
        current != nullptr && current->isSelected() ? current->text() : in.fields.value(0);
    in.op = Combo1->currentText();
    in.value = Combo2->currentText();
    in.endValue = Combo4->currentText();
    in.connector = Combo3->currentText();
    in.multiple = Check2->isChecked();
    in.derived = Combo6->currentText();
    // Enabled relative to this window only, so the state of windows outside it does not matter.
    in.fieldListEnabled = List2->isEnabledTo(this);
    in.derivedVisible = !Combo6->isHidden();
    return in;
}

// A message of any other kind shows nothing.
void frmfind::showMessage(const ClauseMessage& message) {
    if (message.kind == ClauseMessage::Warning)
        host_.prompter().warning(message.text);
    else if (message.kind == ClauseMessage::Plain)
        host_.prompter().plain(message.text);
}

void frmfind::addClause() {
    PointerShape busy;
    ClauseMessage message;
    try {
        // The clause rules look up field types through typeOf, which may point the data control at
        // another table.
        message =
            clauses_.add(curTab_, inputs(), [this](const QString& table, const QString& field) {
                return typeOf(table, field);
            });
    } catch (const EngineError& e) {
        busy.normal();
        host_.prompter().plain(e.description());
        // On an engine error the clause box is left untouched.
        return;
    }
    // The clause box is updated before the message, so the user sees the clause even when a
    // warning follows.
    setClauseBox(clauses_.clause(curTab_));
    busy.normal();
    showMessage(message);
}

void frmfind::compose() {
    PointerShape busy;
    const QueryClauses::Composed composed = clauses_.compose(selectedTables());
    busy.normal();
    // A message stops compose and leaves the statement box as it was.
    if (composed.message.shown()) {
        showMessage(composed.message);
        return;
    }
    Text2->setPlainText(composed.statement);
    // Only on the condition tab can the composed statement become a sub-query.
    Command3->setEnabled(curTab_ == ConditionTab);
}

void frmfind::subQuery() {
    if (selectedCount(List2) == 0) {
        host_.prompter().warning(QStringLiteral("请选择字段！"));
        return;
    }
    const QString inner = statement();
    if (inner.isEmpty()) {
        host_.prompter().warning(QStringLiteral("请先建立子查询！"));
        return;
    }
    // Example: current field "t.a" and statement "SELECT b FROM u" give "t.a IN (SELECT b FROM
    // u)". With "多  项" ticked and text already in the box, the result is the box text, a space,
    // the connector, a space, and then this condition.
    const QString condition = inputs().currentField + QStringLiteral(" IN (") + inner + ')';
    const QString box = withCrLf(Text1);
    if (!box.isEmpty() && Check2->isChecked()) {
        if (Combo3->currentText().isEmpty()) {
            host_.prompter().warning(QStringLiteral("请选择逻辑运算符！"));
            return;
        }
        setClauseBox(box + QLatin1Char(' ') + Combo3->currentText() + QLatin1Char(' ') + condition);
    } else {
        setClauseBox(condition);
    }
}

void frmfind::clearChosen(int index) {
    // Each Text1->clear() sends textChanged, which stores "" for the current tab as well.
    if (index == ClearMenu::AllItem) {
        clauses_.clearAll();
        Text1->clear();
    } else {
        clauses_.setClause(index, QString());
        if (index == curTab_)
            Text1->clear();
    }
    Picture1->hide();
    // Clearing the statistics clause, or all clauses, makes the fields tab usable again at once.
    if (index == ClearMenu::AllItem || index == StatisticsTab)
        Labelm[FieldsTab]->setEnabled(true);
}

void frmfind::hideClearMenu() {
    Picture1->hide();
}

void frmfind::runStatement() {
    const QString text = statement();
    std::optional<queryreport::Statistics> statistics;
    // The statistics block takes the condition, grouping and statistics clauses as they are stored
    // now.
    if (!clauses_.clause(StatisticsTab).isEmpty())
        statistics =
            queryreport::Statistics{clauses_.clause(ConditionTab), clauses_.clause(GroupingTab),
                                    clauses_.clause(StatisticsTab)};
    // Only statements that ran and are not yet in the history are added. They go to the top,
    // newest first.
    if (!runner_.run(text, statistics) || history().contains(text))
        return;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    Combo5->insertItem(0, shown, text);
    Combo5->setCurrentIndex(0);
}

void frmfind::replay(int index) {
    runner_.replay(Combo5->itemData(index).toString());
}

void frmfind::closeEvent(QCloseEvent* event) {
    // ignore keeps the window open when the save dialog was cancelled or the save failed.
    if (offerToSaveReport(host_, windows_.reportPane()))
        event->accept();
    else
        event->ignore();
}

void frmfind::mouseMoveEvent(QMouseEvent* event) {
    // Only the window's background: moves over a control reach it too when the control
    // ignores them.
    if (childAt(event->position().toPoint()) == nullptr) {
        // Leaving the controls clears the hint panel and closes the clear menu.
        host_.setStatusText(MainHost::HintPanel, QString());
        hideClearMenu();
    }
    QWidget::mouseMoveEvent(event);
}

bool frmfind::eventFilter(QObject* watched, QEvent* event) {
    // Mouse moves over either text box's viewport also close the clear menu. The event is passed
    // on unchanged.
    if (event->type() == QEvent::MouseMove &&
        (watched == Text1->viewport() || watched == Text2->viewport()))
        hideClearMenu();
    return QWidget::eventFilter(watched, event);
}
