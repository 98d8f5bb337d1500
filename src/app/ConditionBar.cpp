#include "app/ConditionBar.h"

#include "app/ConditionSearch.h"
#include "browse/SmartLookup.h"
#include "data/ConnectionStrings.h"
#include "data/DataControl.h"
#include "data/DataRelease.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "editor/Frmedit.h"
#include "editor/RowRendering.h"
#include "platform/AppState.h"
#include "platform/MainHost.h"
#include "platform/PointerShape.h"
#include "platform/ProgressSteps.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QIcon>
#include <QLayout>
#include <QListView>
#include <QToolBar>

#include <optional>

namespace {

const QIcon& icon(const char* name) {
    static QHash<QString, QIcon> icons;
    const QString key = QString::fromLatin1(name);
    auto it = icons.find(key);
    if (it == icons.end())
        it = icons.insert(key, QIcon(QStringLiteral(":/icons/%1.png").arg(key)));
    return *it;
}

// The fields whose value lists hold every value of every drug, as their value tables feed them.
bool listsEveryValue(const QString& field) {
    static const QStringList fields = {QStringLiteral("主治"), QStringLiteral("功效"),
                                       QStringLiteral("归经"), QStringLiteral("性味"),
                                       QStringLiteral("药理作用")};
    return fields.contains(field);
}

QStringList itemsOf(const QComboBox* combo) {
    QStringList items;
    items.reserve(combo->count());
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

ConditionBar::ConditionBar(MainHost& host, QToolBar* bar, std::function<Frmedit*()> editor)
    : QObject(bar), host_(host), editor_(std::move(editor)) {
    build(bar);
}

QComboBox* ConditionBar::combo(QToolBar* bar, const char* name, const char* tip, int widthTwips,
                               bool editable) {
    auto* box = new QComboBox(bar);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromUtf8(tip));
    box->setEditable(editable);
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    // Lists of a hundred thousand values: the width is fixed, never measured over the items.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setFixedWidth(twipsToPixels(widthTwips, bar));
    if (auto* view = qobject_cast<QListView*>(box->view()))
        view->setUniformItemSizes(true);
    return box;
}

void ConditionBar::build(QToolBar* bar) {
    // Nine-point type and narrow gaps: every control fits a window 1024 pixels wide.
    QFont small = bar->font();
    small.setPointSize(9);
    bar->setFont(small);
    bar->layout()->setSpacing(2);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    Check1 = new QCheckBox(QStringLiteral("多条件查询"), bar);
    Check1->setObjectName(QStringLiteral("Check1"));
    bar->addWidget(Check1);
    Combo1 = combo(bar, "Combo1", "选择查找范围", 1300, false);
    Combo1->addItem(schema::drugTable);
    bar->addWidget(Combo1);
    Combo2 = combo(bar, "Combo2", "选择查找项目", 1200, false);
    bar->addWidget(Combo2);
    Combo3 = combo(bar, "Combo3", "选择运算符", 1150, false);
    Combo3->addItems(condition::operators());
    bar->addWidget(Combo3);
    Check2 = new QCheckBox(QStringLiteral("显示数据可能的值"), bar);
    Check2->setObjectName(QStringLiteral("Check2"));
    bar->addWidget(Check2);
    Combo4 = combo(bar, "Combo4", "请输入查找的关键字", 1650, true);
    Combo4->setEditText(condition::valuePrompt);
    space1 = bar->addWidget(Combo4);
    Combo5 = combo(bar, "Combo5", "请输入查找的关键字", 1650, true);
    space2 = bar->addWidget(Combo5);
    Combo6 = combo(bar, "Combo6", "在此选择逻辑运算符（多重条件选择时）", 800, false);
    Combo6->addItems(condition::connectives());
    space3 = bar->addWidget(Combo6);
    separ1 = bar->addSeparator();
    tadd = bar->addAction(icon("add0"), QStringLiteral("加入条件"));
    tdel = bar->addAction(icon("jjj0"), QStringLiteral("清除条件"));
    tsch = bar->addAction(icon("tcz"), QStringLiteral("开始查找"));
    const QList<QPair<QAction*, const char*>> keys = {
        {space1, "space1"}, {space2, "space2"}, {space3, "space3"}, {separ1, "separ1"},
        {tadd, "tadd"},     {tdel, "tdel"},     {tsch, "tsch"}};
    for (const auto& [action, key] : keys)
        action->setObjectName(QString::fromLatin1(key));
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    Combo7 = combo(bar, "Combo7", "在此显示查找结果", 2200, false);
    bar->addWidget(Combo7);
    // Combo7 keeps 160 twips from the window's right edge.
    bar->setContentsMargins(0, 0, twipsToPixels(160, bar), 0);

    connectControls();
}

void ConditionBar::connectControls() {
    for (QAction* hidden : {space2, space3, separ1, tadd, tdel})
        hidden->setVisible(false);
    for (QWidget* untilAField : {static_cast<QWidget*>(Combo3), static_cast<QWidget*>(Combo4),
                                 static_cast<QWidget*>(Check2)})
        untilAField->setEnabled(false);
    tsch->setEnabled(false);
    for (QWidget* hinted : {static_cast<QWidget*>(Check1), static_cast<QWidget*>(Check2)}) {
        hinted->setMouseTracking(true);
        hinted->installEventFilter(this);
    }
    connect(Check1, &QCheckBox::clicked, this, &ConditionBar::multipleToggled);
    connect(Check2, &QCheckBox::clicked, this, &ConditionBar::valuesToggled);
    connect(Combo2, &QComboBox::activated, this, &ConditionBar::fieldChosen);
    connect(Combo3, &QComboBox::activated, this, &ConditionBar::operatorChosen);
    connect(tadd, &QAction::triggered, this, &ConditionBar::addCondition);
    connect(tdel, &QAction::triggered, this, &ConditionBar::clearConditions);
    connect(tsch, &QAction::triggered, this, &ConditionBar::search);
    connect(Combo7, &QComboBox::activated, this,
            [this](int index) { showFound(Combo7->itemText(index)); });
}

bool ConditionBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        if (watched == Check1)
            host_.setStatusText(MainHost::HintPanel,
                                QStringLiteral("若需设置多个条件，请将此选中。"));
        else if (watched == Check2)
            host_.setStatusText(MainHost::HintPanel,
                                QStringLiteral("若选中，可自动导入数据可能的值以备选择。"));
    }
    return QObject::eventFilter(watched, event);
}

void ConditionBar::endLongStep() {
    host_.hideProgress();
    host_.setStatusText(MainHost::StatePanel, QString());
}

void ConditionBar::reset() {
    PointerShape busy;
    try {
        for (QAction* hidden : {space2, space3, separ1, tadd, tdel})
            hidden->setVisible(false);
        // One condition at a time again, matching the controls just hidden.
        Check1->setChecked(false);
        Combo1->setCurrentIndex(0);
        Combo2->setEnabled(true);
        DataControl& main = host_.dataControl();
        main.SetConnectionString(connection::referenceConnectionString(host_.programDirectory()));
        main.SetCommandType(DataControl::TableName);
        main.SetRecordSource(schema::drugTable);
        main.Refresh();
        Combo2->clear();
        Combo2->addItems(main.Recordset()->FieldNames());
        Combo2->setCurrentIndex(0);
        fieldChosen();
        Combo3->setCurrentIndex(0);
        operatorChosen();
        Combo4->setEditText(condition::valuePrompt);
        Combo1->setCurrentIndex(0);
    } catch (const EngineError& e) {
        busy.normal();
        host_.prompter().plain(e.description());
    }
}

void ConditionBar::setSearchAllowed(bool allowed) {
    searchAllowed_ = allowed;
    tsch->setEnabled(allowed && Check2->isEnabled());
    Combo7->setEnabled(allowed);
}

void ConditionBar::multipleToggled() {
    const bool multiple = Check1->isChecked();
    for (QAction* shown : {space3, separ1, tadd, tdel})
        shown->setVisible(multiple);
    if (multiple)
        Combo6->setCurrentIndex(0);
}

void ConditionBar::operatorChosen() {
    if (Combo3->currentText() == condition::between) {
        space2->setVisible(true);
        Combo5->clear();
        const QStringList values = itemsOf(Combo4);
        Combo5->addItems(values);
        if (!values.isEmpty())
            Combo5->setEditText(condition::endPrompt);
    } else {
        Combo5->setEditText(QString());
        space2->setVisible(false);
    }
}

void ConditionBar::fieldChosen() {
    PointerShape busy;
    try {
        Combo3->setEnabled(true);
        Combo4->setEnabled(true);
        refillValueBoxes();
        Check2->setEnabled(true);
        tsch->setEnabled(searchAllowed_);
    } catch (const EngineError& e) {
        busy.normal();
        host_.prompter().plain(e.description());
    }
    busy.normal();
    endLongStep();
}

void ConditionBar::valuesToggled() {
    PointerShape busy;
    try {
        refillValueBoxes();
    } catch (const EngineError&) {
        // The lists keep what was read; nothing is reported.
    }
    busy.normal();
    endLongStep();
}

// The value boxes afresh for the chosen field: its values when 显示数据可能的值 is ticked,
// else the prompts to type one.
void ConditionBar::refillValueBoxes() {
    Combo4->clear();
    Combo5->clear();
    if (Check2->isChecked()) {
        loadValueLists();
    } else {
        Combo4->setEditText(condition::valuePrompt);
        Combo5->setEditText(condition::endPrompt);
    }
}

void ConditionBar::loadValueLists() {
    const QString field = Combo2->currentText();
    if (listsEveryValue(field)) {
        listaddfield(host_, host_.dataControl(), Combo4, schema::drugTable, field);
        if (space2->isVisible() && Combo4->count() > 0) {
            Combo5->addItems(itemsOf(Combo4));
            Combo5->setEditText(condition::endPrompt);
        }
    } else {
        loadDistinctValues(field);
    }
    Combo4->setEditText(condition::valuePrompt);
}

void ConditionBar::loadDistinctValues(const QString& field) {
    DataControl& main = host_.dataControl();
    if (main.RecordSource() != schema::drugTable) {
        main.SetCommandType(DataControl::TableName);
        main.SetRecordSource(schema::drugTable);
        main.Refresh();
    }
    if (main.Recordset()->Fields(field).Type() == fieldtype::LongText)
        return;
    main.SetCommandType(DataControl::SqlText);
    main.SetRecordSource(QStringLiteral("select ") + field + QStringLiteral(" from ") +
                         schema::drugTable + QStringLiteral(" group by ") + field +
                         QStringLiteral(" order by ") + field + QStringLiteral(" DESC "));
    main.Refresh();
    Recordset* rs = main.Recordset();
    const long count = rs->RecordCount();
    if (count <= 0)
        return;
    host_.ProgressBarResite();
    // Walking the descending rows from the last gives the values in ascending order.
    QStringList values;
    values.reserve(count);
    ProgressSteps steps(count, [this](int percent) { host_.setProgress(percent); });
    for (long row = count - 1; row >= 0; --row) {
        steps.step();
        const QVariant value = rs->ValueAt(row, 0);
        if (value.isValid() && !value.toString().isEmpty())
            values << value.toString();
    }
    Combo4->addItems(values);
    if (space2->isVisible())
        Combo5->addItems(values);
}

void ConditionBar::useDrugTable() {
    DataControl& main = host_.dataControl();
    if (main.RecordSource() == schema::drugTable && main.CommandType() == DataControl::TableName)
        return;
    main.SetCommandType(DataControl::TableName);
    main.SetRecordSource(schema::drugTable);
    main.Refresh();
}

bool ConditionBar::settingsAccepted(PointerShape& busy) {
    const condition::Settings settings{
        Combo1->currentText(), Combo2->currentText(), Combo3->currentText(), Combo4->currentText(),
        Combo5->currentText(), Check1->isChecked(),   Combo6->currentText()};
    const QString problem = condition::problem(settings);
    if (problem.isEmpty())
        return true;
    busy.normal();
    host_.prompter().plain(problem);
    return false;
}

QString ConditionBar::buildCondition() {
    const QString field = Combo2->currentText();
    const int type = host_.dataControl().Recordset()->Fields(field).Type();
    return condition::text(condition::kindOf(type), field, Combo3->currentText(),
                           Combo4->currentText(), Combo5->currentText());
}

void ConditionBar::addCondition() {
    PointerShape busy;
    try {
        useDrugTable();
        if (!settingsAccepted(busy))
            return;
        const QString cond = buildCondition();
        if (ttj.add(cond, Check1->isChecked(), Combo6->currentText()) ==
            condition::Collected::Outcome::AlreadyThere) {
            busy.normal();
            host_.prompter().plain(QStringLiteral("条件巳存在，请重新设置条件！"));
            return;
        }
        tadd->setIcon(icon("add1"));
        tdel->setIcon(icon("jjj1"));
    } catch (const EngineError& e) {
        busy.normal();
        if (e.number() != 0)
            host_.prompter().plain(e.description());
        host_.state().searchRunning = false;
        endLongStep();
    }
}

void ConditionBar::forgetConditions() {
    ttj.clear();
    tdel->setIcon(icon("jjj0"));
    tadd->setIcon(icon("add0"));
}

void ConditionBar::clearConditions() {
    forgetConditions();
    host_.setStatusText(MainHost::HintPanel, QString());
}

void ConditionBar::search() {
    PointerShape busy;
    try {
        useDrugTable();
        if (!settingsAccepted(busy))
            return;
    } catch (const EngineError& e) {
        busy.normal();
        host_.prompter().plain(e.description());
        return;
    }
    host_.ProgressBarResite();
    runSearch(busy);
    host_.state().searchRunning = false;
    endLongStep();
}

void ConditionBar::runSearch(PointerShape& busy) {
    std::optional<ConditionSearch> running;
    try {
        const QString cond = buildCondition();
        ttj.add(cond, Check1->isChecked() && !ttj.isEmpty(), Combo6->currentText());
        host_.state().searchRunning = true;
        const QString sql = condition::statement(ttj.text());
        Combo7->clear();
        Frmedit* editor = host_.state().editMode() ? editor_() : nullptr;
        DataRelease& release = host_.releaseSet();
        running.emplace(editor != nullptr ? editor->Adodc1 : host_.dataControl(),
                        editor != nullptr ? release.set2 : release.set1);
        // While editing, the bar does not move the progress bar.
        const QStringList names = running->run(sql, [this, editor](int percent) {
            if (editor == nullptr)
                host_.setProgress(percent);
        });
        if (!names.isEmpty()) {
            Combo7->addItems(names);
            Combo7->setToolTip(QStringLiteral("找到") + QString::number(names.size()) +
                               QStringLiteral("条记录。/") + sql);
            Combo7->setCurrentIndex(0);
            showFound(names.first());
        }
        host_.setStatusText(MainHost::HintPanel, Combo7->toolTip());
        // The conditions were used up: the buttons show none collected.
        forgetConditions();
    } catch (const EngineError& e) {
        busy.normal();
        if (e.number() != 0)
            host_.prompter().plain(e.description());
        host_.state().searchRunning = false;
        if (running)
            running->restore();
    }
}

void ConditionBar::showFound(const QString& name) {
    if (name.isEmpty())
        return;
    try {
        if (host_.state().editMode()) {
            if (Frmedit* editor = editor_())
                editor->showFound(name);
            return;
        }
        DataControl& main = host_.dataControl();
        main.SetCommandType(DataControl::SqlText);
        main.SetRecordSource(smartlookup::entryStatement(name));
        main.Refresh();
        Recordset* rs = main.Recordset();
        if (!rs->IsEOF())
            rs->MoveFirst();
        if (QTextEdit* viewer = host_.state().panes.pane(DocumentState::EntryViewer))
            showfields(viewer, main);
    } catch (const EngineError&) {
        // A drug that cannot be shown leaves the viewer as it is.
    }
}
