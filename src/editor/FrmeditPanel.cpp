// The record editor's table selector and field panel: the two layouts, the marking of the
// current slot, the keys typed into the boxes, and the handler that follows every move.

#include "data/Database.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "editor/DataNavigator.h"
#include "editor/EditPreview.h"
#include "editor/FieldBoxes.h"
#include "editor/Frmedit.h"
#include "platform/PointerShape.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// tableChosen compares slot 1's label with this caption to tell whether the panel already shows
// the drug table layout.
const QString kNameCaption = QStringLiteral("名称");
const QColor kCurrentColour(255, 0, 0);
const QColor kFrontColour(128, 128, 255);
// Both pointer offsets are in twips and go through twipsToPixels for this widget before Image1 is
// placed.
constexpr int kPointerAbove = 40;
constexpr int kPointerBefore = 240;

// Only the WindowText role changes, so each label keeps the rest of its palette.
void paint(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// Another table goes to dbedit with its name as both arguments. The drug table is laid out again
// only when slot 1 is not already captioned 名称. The first Refresh gives layOutDrugTable the
// columns whose names it reads. The condition search is switched on even when the layout was kept
// or an error was shown.
void Frmedit::tableChosen(const QString& table) {
    PointerShape busy;
    if (table != schema::drugTable) {
        dbedit(table, table);
        return;
    }
    otherTable_ = false;
    Text1->setEnabled(true);
    if (Labban[1]->text() != kNameCaption) {
        try {
            Adodc1.SetCommandType(DataControl::TableName);
            Adodc1.SetRecordSource(schema::drugTable);
            Adodc1.Refresh();
            layOutDrugTable(false);
            Adodc1.Refresh();
            Imgshow(0);
        } catch (const EngineError& e) {
            busy.normal();
            host_.prompter().plain(e.description());
        }
    }
    // The condition search bar searches the drug table, in this working set too.
    host_.enableConditionSearch(true);
}

// With 30 slots, box 0 reports progress 1*100/30 = 3 and box 28 reports 29*100/30 = 96; the jump
// to 100 comes at kLastBox. Slot 29 reports nothing itself.
void Frmedit::layOutDrugTable(bool opening) {
    // The labels take the names of the columns the boxes are bound to, by position.
    Recordset* rs = Adodc1.Recordset();
    const QStringList names = rs != nullptr ? rs->FieldNames() : QStringList();
    for (int i = 0; i < slotrules::kSlots; ++i) {
        if (opening && i < slotrules::kBoxes)
            host_.setProgress((i + 1) * 100 / slotrules::kSlots);
        QLabel* label = Labban[static_cast<size_t>(i)];
        // A table with fewer columns than slots gives the extra labels an empty caption, since
        // QStringList::value returns an empty string.
        label->setText(names.value(i));
        label->show();
        FieldBox* box =
            i < slotrules::kBoxes ? Textbnd[static_cast<size_t>(i)] : static_cast<FieldBox*>(RText);
        Adodc1.Unbind(box);
        Adodc1.Bind(box, i);
        box->setLocked(true);
        box->widget()->show();
        // Combo2 stays disabled until the layout reaches kLastBox.
        if (i == slotrules::kLastBox) {
            Combo2->setEnabled(true);
            if (opening)
                host_.setProgress(100);
        }
    }
}

// Every label and box is hidden as well as unbound, so dbedit shows only the two slots it binds
// again.
void Frmedit::unbindAll() {
    for (int i = 0; i < slotrules::kSlots; ++i) {
        Labban[static_cast<size_t>(i)]->hide();
        QWidget* box = boxWidget(i);
        box->hide();
        Adodc1.Unbind(i < slotrules::kBoxes ? Textbnd[static_cast<size_t>(i)]
                                            : static_cast<FieldBox*>(RText));
    }
}

// otherTable_ is set before the early return, so choosing the value table already shown still
// counts as a value-table layout.
void Frmedit::dbedit(const QString& tblsource, const QString& fldsource) {
    otherTable_ = true;
    if (Labban[1]->text() == fldsource)
        return;
    PointerShape busy;
    try {
        // All 30 slots are cleared first. Only slots 0 and 1 come back, bound to columns 0 and 1
        // by position.
        unbindAll();
        Adodc1.SetCommandType(DataControl::TableName);
        Adodc1.SetRecordSource(tblsource);
        Adodc1.Refresh();
        const QStringList names = Adodc1.Recordset()->FieldNames();
        for (int i = 0; i < 2; ++i) {
            QLabel* label = Labban[static_cast<size_t>(i)];
            label->setText(names.value(i));
            label->show();
            FieldBox* box = Textbnd[static_cast<size_t>(i)];
            Adodc1.Bind(box, i);
            box->setLocked(true);
            box->widget()->show();
        }
        Adodc1.Refresh();
        // The lookup box and the condition search search the drug table, so both are turned off
        // here.
        Text1->setEnabled(false);
        RichTextBox1->clear();
        Imgshow(0);
        host_.enableConditionSearch(false);
    } catch (const EngineError& e) {
        busy.normal();
        host_.prompter().plain(e.description());
    }
}

// An Index of kBoxes or more is the picture slot, handled by markPicture. Otherwise every label is
// reset to the ordinary colour, the chosen label turns red, and Image1 is placed left of its box
// and above its label.
void Frmedit::Imgshow(int Index) {
    if (Index >= slotrules::kBoxes) {
        markPicture();
        return;
    }
    const QColor ordinary = palette().color(QPalette::ButtonText);
    for (QLabel* label : Labban)
        paint(label, ordinary);
    QLabel* current = Labban[static_cast<size_t>(Index)];
    paint(current, kCurrentColour);
    QWidget* box = boxWidget(Index);
    Image1->move(box->x() - twipsToPixels(kPointerBefore, this),
                 current->y() - twipsToPixels(kPointerAbove, this));
    Image1->show();
    Image1->raise();
    box->raise();
    curField_ = Index;
    // longField_ remembers the last slot at or past kShortSlots. Marking a short slot paints that
    // long slot's label in kFrontColour instead of leaving it ordinary.
    if (Index >= slotrules::kShortSlots)
        longField_ = Index;
    else if (longField_ >= slotrules::kShortSlots)
        paint(Labban[static_cast<size_t>(longField_)], kFrontColour);
}

// curField_ is left as it was, so valueChosen and classChosen still write to the last box marked.
// Only the box labels are reset; label 29 is then painted red.
void Frmedit::markPicture() {
    const QColor ordinary = palette().color(QPalette::ButtonText);
    for (int i = 0; i < slotrules::kBoxes; ++i)
        paint(Labban[static_cast<size_t>(i)], ordinary);
    QLabel* label = Labban[slotrules::kPictureSlot];
    Image1->move(RText->x() - twipsToPixels(kPointerBefore, this),
                 label->y() - twipsToPixels(kPointerAbove, this));
    Image1->show();
    Image1->raise();
    paint(label, kCurrentColour);
    RText->raise();
    longField_ = slotrules::kPictureSlot;
}

// Only the picture slot takes the keyboard focus here; any other label just marks its slot.
void Frmedit::labelClicked(int index) {
    cancelLookup();
    if (index == slotrules::kPictureSlot) {
        markPicture();
        RText->setFocus();
    } else {
        Imgshow(index);
    }
}

// Returning true consumes the key. This happens whenever slotrules::accepted changed the text, and
// then only what it kept is inserted into a writable line edit. Returning false lets the key reach
// the box.
bool Frmedit::keyTyped(int slot, QKeyEvent* event) {
    const QString typed = event->text();
    const QString kept = slotrules::accepted(slot, typed);
    if (kept != typed) {
        // A refused character is dropped; a letter of the pinyin box goes in upper case.
        auto* line = dynamic_cast<QLineEdit*>(boxWidget(slot));
        if (line != nullptr && !line->isReadOnly() && !kept.isEmpty())
            line->insert(kept);
        return true;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter steps through the slots only in the drug table layout. After kLastBox it goes to the
    // picture slot.
    if (enter && !otherTable_) {
        if (slot == slotrules::kLastBox) {
            markPicture();
            RText->setFocus();
        } else {
            // The next slot is marked and brought to the front; the keyboard stays here.
            Imgshow(slot + 1);
        }
    }
    return false;
}

void Frmedit::filterInput(int slot, QEvent* event) {
    // Text an input method commits passes the same filter as typed keys.
    auto* input = static_cast<QInputMethodEvent*>(event);
    const QString kept = slotrules::accepted(slot, input->commitString());
    if (kept != input->commitString())
        input->setCommitString(kept, input->replacementStart(), input->replacementLength());
}

void Frmedit::setPositionTexts() {
    Recordset* rs = Adodc1.Recordset();
    if (rs == nullptr)
        return;
    // For example, position 5 of 120 rows gives the caption 记录：5 and a tooltip naming both
    // numbers.
    const QString position = QString::number(rs->AbsolutePosition());
    Adodc1Bar->setCaption(QStringLiteral("记录：") + position);
    positionTip_ = QStringLiteral("共有") + QString::number(rs->RecordCount()) +
                   QStringLiteral("条记录，这是第") + position + QStringLiteral("条记录");
    Adodc1Bar->setToolTip(positionTip_);
}

void Frmedit::moved() {
    try {
        // In a value-table layout a move only updates the position. While a search runs, a
        // drug-table move changes nothing here but cancelling the lookup.
        if (otherTable_) {
            setPositionTexts();
        } else if (!host_.state().searchRunning) {
            PointerShape busy;
            setPositionTexts();
            showCurrentRow();
            // A new row shows nothing yet, and the lookup list stays as it was.
            const Recordset* rs = Adodc1.Recordset();
            // Returning here skips cancelLookup for an added row. An engine error is shown, and
            // the lookup is still cancelled.
            if (rs != nullptr && rs->EditMode() == Recordset::EditAdd)
                return;
        }
    } catch (const EngineError& e) {
        host_.prompter().plain(e.description());
    }
    cancelLookup();
}

void Frmedit::showCurrentRow() {
    Recordset* rs = Adodc1.Recordset();
    if (rs == nullptr || rs->IsEOF() || rs->IsBOF())
        return;
    // A row being added has nothing stored yet, so the preview is emptied instead of written.
    if (rs->EditMode() == Recordset::EditAdd)
        RichTextBox1->clear();
    else
        writePreview(RichTextBox1, rs);
}

void Frmedit::showFound(const QString& name) {
    try {
        Recordset& rs = rows();
        // The search starts from the first row, so a match above the current row is found too.
        rs.MoveFirst();
        rs.Find(QStringLiteral("名称='") + doubledApostrophes(name) + QStringLiteral("'"));
        // While the search runs the move handler leaves the row to the search.
        if (host_.state().searchRunning) {
            setPositionTexts();
            writePreview(RichTextBox1, &rs);
        }
    } catch (const EngineError&) {
        // A drug that cannot be shown leaves the editor where it is.
    }
}
