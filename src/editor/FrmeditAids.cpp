// The record editor's entry aids: clicking a box of an open row pastes the clipboard, offers the
// efficacy classes, numbers a new drug or fills its stroke count and pinyin initials; a
// double-click on slots 15–19 offers the entries of their value table; and the lookup box
// moves the editor to a drug found by name, stroke count or pinyin.

#include "browse/LookupBox.h"
#include "data/Database.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "editor/CharacterLookup.h"
#include "editor/FieldBoxes.h"
#include "editor/Frmedit.h"
#include "editor/RowRendering.h"
#include "editor/SerialNumber.h"
#include "platform/PointerShape.h"
#include "platform/Prompter.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>

namespace {

const QString kClassCaption = QStringLiteral("功效分类");
const QString kSerialCaption = QStringLiteral("编号");
const QString kStrokesCaption = QStringLiteral("笔画");
const QString kPinyinCaption = QStringLiteral("拼音");

} // namespace

void Frmedit::boxClicked(int slot) {
    PointerShape busy;
    if (adding_ || editing_) {
        const QString label = Labban[static_cast<size_t>(slot)]->text();
        const QWidget* box = boxWidget(slot);
        Combo1->setGeometry(box->x(), box->y(), box->width(), Combo1->height());
        Combo1->clear();
        Combo1->raise();
        try {
            if (label == kClassCaption) {
                offerClasses(slot);
            } else {
                Combo1->hide();
                if (label == kSerialCaption)
                    numberNewRow();
                else if (label == kStrokesCaption)
                    fillStrokes();
                else if (label == kPinyinCaption)
                    fillInitials();
                else
                    pasteInto(slot);
            }
        } catch (const EngineError& e) {
            busy.normal();
            host_.prompter().plain(e.description());
        }
    }
    lookupBox->hideMatches();
}

void Frmedit::pasteInto(int slot) {
    if (Check1->isChecked())
        Textbnd[static_cast<size_t>(slot)]->enter(QGuiApplication::clipboard()->text());
}

void Frmedit::offerClasses(int slot) {
    pasteInto(slot);
    DataControl& data = host_.dataControl();
    data.SetCommandType(DataControl::SqlText);
    data.SetRecordSource(QStringLiteral("select 功效分类 from 中药学各论 group by 功效分类 "
                                        "order by 功效分类 ASC"));
    data.Refresh();
    Recordset* rs = data.Recordset();
    QStringList classes;
    if (!rs->IsBOF() && !rs->IsEOF()) {
        const long count = rs->RecordCount();
        for (long row = 0; row < count; ++row) {
            // A drug without a class offers no empty line.
            const QString value = rs->ValueAt(row, 0).toString();
            if (!value.isEmpty())
                classes << value;
        }
    }
    Combo1->addItems(classes);
    Combo1->setEditText(QString());
    Combo1->show();
    Combo1->setFocus();
}

void Frmedit::numberNewRow() {
    if (!adding_)
        return;
    // The new row counts among the rows of the recordset, as it does once saved.
    const long rowsWithNew = rows().RecordCount() + 1;
    Textbnd[schema::colSerial]->enter(SerialNumber(host_.dataControl()).next(rowsWithNew));
}

void Frmedit::fillStrokes() {
    const QString name = Textbnd[schema::colName]->text();
    if (name.isEmpty())
        return;
    // A character the table lacks leaves the box as it was.
    if (const auto strokes = CharacterLookup(host_.dataControl()).strokesOfFirst(name))
        Textbnd[schema::colStrokes]->enter(*strokes);
}

void Frmedit::fillInitials() {
    FieldBox* pinyin = Textbnd[schema::colPinyin];
    pinyin->enter(QString());
    pinyin->enter(CharacterLookup(host_.dataControl()).initials(Textbnd[schema::colName]->text()));
}

void Frmedit::boxDoubleClicked(int slot) {
    const QString table = slotrules::valueTable(slot);
    if (table.isEmpty() || (!adding_ && !editing_) || List2->isVisible()) {
        List2->hide();
        return;
    }
    List2->show();
    List2->raise();
    List2->clear();
    listaddfield(host_, host_.dataControl(), List2, table, table);
}

void Frmedit::valueChosen(QListWidgetItem* item) {
    FieldBox* box = Textbnd[static_cast<size_t>(curField_)];
    box->enter(box->text().isEmpty() ? item->text()
                                     : box->text() + QStringLiteral("，") + item->text());
}

void Frmedit::classChosen(int index) {
    Textbnd[static_cast<size_t>(curField_)]->enter(Combo1->itemText(index));
    Imgshow(curField_ + 1);
    Combo1->hide();
}

void Frmedit::followFocus(QWidget* now) {
    // The class list goes when the focus leaves it, but not for its own drop-down.
    if (now == nullptr || !Combo1->isVisible())
        return;
    const bool inCombo =
        now == Combo1 || Combo1->isAncestorOf(now) || now->window() == Combo1->view()->window();
    if (!inCombo)
        Combo1->hide();
}

void Frmedit::moveToName(const QString& name) {
    try {
        Recordset& rs = rows();
        rs.MoveFirst();
        rs.Find(QStringLiteral("名称='") + doubledApostrophes(name) + QStringLiteral("'"));
    } catch (const EngineError& e) {
        host_.prompter().plain(e.description());
    }
}

void Frmedit::cancelLookup() {
    lookupBox->cancel();
}
