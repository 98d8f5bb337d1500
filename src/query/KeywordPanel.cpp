/*
 * Shows five editable word boxes, a connector box and a search button, and turns what is typed
 * into keyword searches. The constructor builds and lays out the widgets. It also hooks each word
 * box so that Enter searches that box's column. load() fills three box lists from database tables
 * and then puts every box's placeholder text back. The query text is built by the keywordsearch
 * functions and run through the shared QueryRunner, so this panel holds no query state of its own.
 */
#include "query/KeywordPanel.h"

#include "data/DataControl.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "platform/MainHost.h"
#include "platform/PointerShape.h"
#include "platform/Prompter.h"
#include "query/HintFilter.h"
#include "query/KeywordSearch.h"
#include "query/QueryRunner.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The box is editable, and NoInsert stops Enter from adding the typed text to the list. Its width
// is sized to fit at least six characters.
QComboBox* wordBox(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(6);
    box->setToolTip(
        QStringLiteral("如有多项内容，请用“/”分开，并设置好逻辑关系。按“回车键”开始查找。"));
    return box;
}

QLabel* caption(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// Every label and box is created in the initializer list with this as parent, so the panel owns
// them. Combo9 and Combo10 get fixed word lists below, while Combo7, Combo8 and Combo11 stay empty
// until load().
KeywordPanel::KeywordPanel(MainHost& host, QueryRunner& runner, HintFilter& hints, QWidget* parent)
    : QWidget(parent), Label4(caption(QStringLiteral("Label4"), QStringLiteral("功效"), this)),
      Combo7(wordBox(QStringLiteral("Combo7"), this)),
      Label5(caption(QStringLiteral("Label5"), QStringLiteral("主治"), this)),
      Combo8(wordBox(QStringLiteral("Combo8"), this)),
      Label6(caption(QStringLiteral("Label6"), QStringLiteral("性味"), this)),
      Combo9(wordBox(QStringLiteral("Combo9"), this)),
      Label7(caption(QStringLiteral("Label7"), QStringLiteral("归经"), this)),
      Combo10(wordBox(QStringLiteral("Combo10"), this)),
      Label9(caption(QStringLiteral("Label9"), QStringLiteral("药理"), this)),
      Combo11(wordBox(QStringLiteral("Combo11"), this)),
      Label8(caption(QStringLiteral("Label8"), QStringLiteral("关系"), this)),
      Combo12(new QComboBox(this)), Command8(new QPushButton(QStringLiteral("查找"), this)),
      host_(host), runner_(runner) {
    setObjectName(QStringLiteral("KeywordPanel"));
    Combo9->addItems({"酸",   "苦",   "甘",   "辛",   "咸",   "涩",   "淡",
                      "平",   "麻",   "寒",   "凉",   "温",   "热",   "微寒",
                      "大寒", "微温", "大热", "无毒", "有毒", "小毒", "大毒"});
    Combo10->addItems(
        {"心", "肝", "脾", "肺", "肾", "心包", "胃", "胆", "小肠", "大肠", "膀胱", "三焦"});
    Combo12->setObjectName(QStringLiteral("Combo12"));
    // Index 0 is " AND ", so a fresh panel joins words with AND.
    Combo12->addItems(keywordsearch::connectorItems());
    Combo12->setToolTip(QStringLiteral("在此选择逻辑运算符。"));
    Command8->setObjectName(QStringLiteral("Command8"));
    Command8->setToolTip(QStringLiteral("点击，进行查询。"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    const QList<QPair<QLabel*, QComboBox*>> cells = {{Label4, Combo7},  {Label5, Combo8},
                                                     {Label6, Combo9},  {Label7, Combo10},
                                                     {Label9, Combo11}, {Label8, Combo12}};
    // Pair i goes to row i / 2, with the label in column (i % 2) * 2 and the box to its right. For
    // example, i = 3 (Label7, Combo10) lands in row 1, columns 2 and 3. The six pairs fill rows 0
    // to 2.
    for (int i = 0; i < cells.size(); ++i) {
        grid->addWidget(cells[i].first, i / 2, (i % 2) * 2);
        grid->addWidget(cells[i].second, i / 2, (i % 2) * 2 + 1);
    }
    // Row 3 holds only the button, right-aligned under the right-hand boxes.
    grid->addWidget(Command8, 3, 3, Qt::AlignRight);
    // Only the two box columns stretch, so the labels keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The box keeps the focus and hands its keys to its text: Enter is caught on the box.
    for (QComboBox* box : boxes()) {
        box->installEventFilter(this);
        hints.watch(box);
    }
    // The connector box and the button get hints only; Enter on them is not intercepted.
    for (QWidget* control : {static_cast<QWidget*>(Combo12), static_cast<QWidget*>(Command8)})
        hints.watch(control);
    connect(Command8, &QPushButton::clicked, this, &KeywordPanel::searchAll);
}

// Each loadList call clears its box, which also clears the edit text, so the placeholders are set
// only after all three lists are loaded. Index i of boxes() is paired with
// keywordsearch::boxes()[i] to find its placeholder.
void KeywordPanel::load() {
    loadList(Combo7, QStringLiteral("功效"), 0);
    loadList(Combo8, QStringLiteral("主治"), 1);
    loadList(Combo11, QStringLiteral("药理作用"), 2);
    for (size_t i = 0; i < boxes().size(); ++i)
        boxes().at(i)->setEditText(keywordsearch::boxes().at(i).placeholder);
    Combo12->setCurrentIndex(0);
}

// The box is cleared before the read, so a table that throws leaves it empty. The share value (0,
// 1 or 2) chooses which third of the progress bar this table advances.
void KeywordPanel::loadList(QComboBox* box, const QString& table, int share) {
    box->clear();
    try {
        DataControl& adodc1 = host_.dataControl();
        adodc1.SetCommandType(DataControl::TableName);
        adodc1.SetRecordSource(table);
        adodc1.Refresh();
        Recordset& rs = *adodc1.Recordset();
        const long count = rs.RecordCount();
        // The list is read from the field that has the same name as the table.
        const int column = static_cast<int>(rs.FieldNames().indexOf(table));
        QStringList items;
        // From the last row to the first; the three tables fill the bar once.
        for (long i = 1; i <= count; ++i) {
            // For example, with count = 50, i = 25 and share = 1: 25 * 100 / 50 / 3 ≈ 16.67, plus
            // 33.33, rounds to 50. Rows are read from index count - 1 down to 0, so the list comes
            // out in reverse row order. Invalid values are skipped.
            host_.setProgress(qRound(static_cast<double>(i) * 100 / static_cast<double>(count) / 3 +
                                     share * 100.0 / 3));
            const QVariant value = rs.ValueAt(count - i, column);
            if (value.isValid())
                items << value.toString();
        }
        box->addItems(items);
    } catch (const EngineError&) {
        // A table that cannot be read leaves its box without a list.
    }
}

QString KeywordPanel::connector() const {
    return keywordsearch::connector(Combo12->currentText());
}

// Words in one box are joined by the currently chosen connector, the same one that joins boxes in
// searchAll.
QString KeywordPanel::tj(const QString& text, const QString& column) const {
    return keywordsearch::condition(text, column, connector());
}

void KeywordPanel::cztj(const QString& text, const QString& column) {
    runner_.search(keywordsearch::statement(tj(text, column)));
}

// The five texts are collected in boxes() order, which is the order combined() pairs them with
// their columns.
void KeywordPanel::searchAll() {
    std::array<QString, 5> texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts.at(i) = boxes().at(i)->currentText();
    const QString whole = keywordsearch::combined(texts, connector());
    // An empty result means every box was empty or still showed its placeholder, so the user is
    // prompted and nothing runs.
    if (whole.isEmpty()) {
        host_.prompter().plain(QStringLiteral("请设置好你所需查找的条件。"));
        return;
    }
    runner_.search(keywordsearch::statement(whole));
}

// Enter on one of the five word boxes searches that box's column only, and only an empty text is
// skipped. The key is consumed even when the text is empty, so the box itself never handles it.
// Every other key and event goes to QWidget.
bool KeywordPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (size_t i = 0; i < boxes().size(); ++i) {
                QComboBox* box = boxes().at(i);
                if (watched != box)
                    continue;
                if (!box->currentText().isEmpty())
                    cztj(box->currentText(), keywordsearch::boxes().at(i).column);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
