// The record editor's six commands and the states they lead through: Browsing, Adding and
// Editing. A row that is open keeps everything typed into it until 保存 writes it or 撤消
// drops it; a refused save changes nothing.

#include "data/EngineError.h"
#include "data/JetErrors.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "editor/DataNavigator.h"
#include "editor/DuplicateCheck.h"
#include "editor/EditPreview.h"
#include "editor/FieldBoxes.h"
#include "editor/Frmedit.h"
#include "platform/PointerShape.h"
#include "platform/Prompter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <utility>

namespace {

using editstate::State;

const QString kSaveTitle = QStringLiteral("保存记录");
const QString kUndoQuestion = QStringLiteral("您确定要取消对记录的修改吗?");

template <typename Step> void attempt(Step step) {
    try {
        step();
    } catch (const EngineError&) {
        // Each step is tried on its own; a failed one leaves the rest to run.
    }
}

// The bookmark of the current row, or the empty string when there is none.
QVariant currentBookmark(Recordset& rs) {
    return !rs.IsEOF() && !rs.IsBOF() ? rs.Bookmark() : QVariant(QString());
}

bool isEmptyBookmark(const QVariant& bookmark) {
    return !bookmark.isValid() ||
           (bookmark.typeId() == QMetaType::QString && bookmark.toString().isEmpty());
}

} // namespace

Recordset& Frmedit::rows() {
    Recordset* rs = Adodc1.Recordset();
    if (rs == nullptr)
        throw jeterrors::objectClosed();
    return *rs;
}

void Frmedit::lockBoxes(bool locked) {
    for (FieldBox* box : Textbnd)
        box->setLocked(locked);
    RText->setLocked(locked);
}

void Frmedit::arrange(const editstate::Controls& controls) {
    lockBoxes(!controls.boxesUnlocked);
    Combo2->setEnabled(controls.tableSelector);
    Adodc1Bar->setEnabled(controls.navigation);
    cmdAdd->setEnabled(controls.add);
    cmdedit->setEnabled(controls.edit);
    cmdDelete->setEnabled(controls.remove);
    cmdUpdate->setEnabled(controls.save);
    cmdredo->setEnabled(controls.undo);
    cmdRefresh->setEnabled(controls.refresh);
}

void Frmedit::add() {
    PointerShape busy;
    try {
        // The new row is started first: when the engine refuses it nothing else changes.
        Recordset& rs = rows();
        const QVariant bookmark = currentBookmark(rs);
        rs.AddNew();
        cancelLookup();
        savedBookmark_ = bookmark;
        arrange(editstate::controlsFor(State::Adding));
        adding_ = true;
        Imgshow(0);
        Adodc1Bar->setCaption(QStringLiteral("新记录"));
        // A move would write the open row: the lookup box waits until it is closed.
        Text1->setEnabled(false);
        emit rowOpenChanged(true);
        boxWidget(0)->setFocus();
    } catch (const EngineError& e) {
        busy.normal();
        host_.prompter().warning(e.description());
    }
}

void Frmedit::edit() {
    try {
        Recordset& rs = rows();
        const QVariant bookmark = rs.Bookmark();
        editedName_ = rs.Fields(1).Text();
        savedBookmark_ = bookmark;
        editing_ = true;
        arrange(editstate::controlsFor(State::Editing));
        Imgshow(0);
        cancelLookup();
        Text1->setEnabled(false);
        emit rowOpenChanged(true);
        boxWidget(0)->setFocus();
    } catch (const EngineError& e) {
        host_.prompter().plain(e.description());
    }
}

bool Frmedit::saveChecksPass(PointerShape& busy) {
    const QString name = Textbnd[1]->text();
    const QString nameLabel = Labban[1]->text();
    const QString table = Combo2->currentText();
    if (name.trimmed().isEmpty()) {
        busy.normal();
        host_.prompter().warning(QStringLiteral("请输入") + nameLabel + QStringLiteral("！"));
        return false;
    }
    // A new row, or a row whose name was changed, may not take the name of another.
    const bool nameIsNew = adding_ || name != editedName_;
    if (nameIsNew && DuplicateCheck(host_.dataControl()).exists(table, nameLabel, name)) {
        busy.normal();
        host_.prompter().warning(nameLabel + QStringLiteral("为：“") + name +
                                 QStringLiteral("”的记录巳存在，请重新录入数据！"));
        return false;
    }
    if (table == schema::drugTable && Textbnd[schema::colClass]->text().trimmed().isEmpty()) {
        busy.normal();
        host_.prompter().warning(QStringLiteral("请输入功效分类！"));
        return false;
    }
    return true;
}

void Frmedit::writeRow(PointerShape& busy) {
    Recordset& rs = rows();
    if (!Check2->isChecked()) {
        rs.Update();
        return;
    }
    busy.normal();
    if (host_.prompter().message({kSaveTitle, QStringLiteral("您确定要保存对记录的修改吗?"),
                                  MessageBoxSpec::NoIcon, MessageBoxSpec::OkCancel}) ==
        Prompter::AnswerOk) {
        rs.Update();
        writePreview(RichTextBox1, &rs);
    } else {
        rs.CancelUpdate();
        if (!isEmptyBookmark(savedBookmark_))
            rs.SetBookmark(savedBookmark_);
    }
}

void Frmedit::save() {
    PointerShape busy;
    try {
        if (!saveChecksPass(busy))
            return;
        writeRow(busy);
        // The position of the row just written, "新记录" no more.
        setPositionTexts();
        backToBrowsing();
        cmdAdd->setFocus();
    } catch (const EngineError& e) {
        // The row stays open with everything typed into it.
        busy.normal();
        host_.prompter().plain(e.description());
    }
}

void Frmedit::backToBrowsing() {
    arrange(editstate::controlsFor(State::Browsing));
    adding_ = false;
    editing_ = false;
    cancelLookup();
    Text1->setEnabled(!otherTable_);
    List2->hide();
    Combo1->hide();
    emit rowOpenChanged(false);
}

void Frmedit::remove() {
    if (host_.prompter().message({QStringLiteral("删除"), QStringLiteral("您确定要删除一条记录吗?"),
                                  MessageBoxSpec::Stop, MessageBoxSpec::OkCancel}) !=
        Prompter::AnswerOk)
        return;
    try {
        Recordset& rs = rows();
        RichTextBox1->clear();
        rs.Delete();
        rs.MoveNext();
        if (rs.IsEOF() && rs.RecordCount() > 0)
            rs.MoveLast();
    } catch (const EngineError& e) {
        host_.prompter().plain(e.description());
    }
}

void Frmedit::undo() {
    if (Check3->isChecked() &&
        host_.prompter().message({kSaveTitle, kUndoQuestion, MessageBoxSpec::NoIcon,
                                  MessageBoxSpec::OkCancel}) != Prompter::AnswerOk)
        return;
    attempt([this] { rows().CancelUpdate(); });
    if (editing_) {
        attempt([this] { Adodc1.Refresh(); });
        attempt([this] {
            if (!isEmptyBookmark(savedBookmark_))
                rows().SetBookmark(savedBookmark_);
        });
    }
    backToBrowsing();
}

void Frmedit::refresh() {
    PointerShape busy;
    try {
        Adodc1.Refresh();
    } catch (const EngineError& e) {
        busy.normal();
        host_.prompter().plain(e.description());
    }
    arrange(editstate::afterRefresh(state()));
}

void Frmedit::holdOpenRow() {
    held_ = {};
    if (!adding_ && !editing_)
        return;
    held_.state = state();
    for (int i = 0; i < slotrules::kSlots; ++i) {
        const FieldBox* box =
            i < slotrules::kBoxes ? Textbnd[static_cast<size_t>(i)] : static_cast<FieldBox*>(RText);
        if (box->isModified())
            held_.typed.append({i, box->text()});
    }
}

void Frmedit::resumeOpenRow() {
    const HeldRow held = std::exchange(held_, {});
    if (held.state == State::Browsing)
        return;
    bool sameRow = held.state == State::Adding;
    attempt([&] {
        Recordset& rs = rows();
        if (held.state == State::Adding)
            rs.AddNew();
        else
            sameRow = !rs.IsEOF() && !rs.IsBOF() && rs.Fields(1).Text() == editedName_;
    });
    if (!sameRow) {
        // The row being edited is not in the file any more (it was restored from a backup).
        backToBrowsing();
        host_.prompter().warning(QStringLiteral("正在编辑的记录已不在数据库中，修改未能保存。"));
        return;
    }
    for (const auto& [slot, text] : held.typed) {
        FieldBox* box = slot < slotrules::kBoxes ? Textbnd[static_cast<size_t>(slot)]
                                                 : static_cast<FieldBox*>(RText);
        box->enter(text);
    }
    if (held.state == State::Adding)
        Adodc1Bar->setCaption(QStringLiteral("新记录"));
}

void Frmedit::closeEvent(QCloseEvent* event) {
    // Closing the editor with a row open drops what was typed there: the user is asked first.
    if ((adding_ || editing_) &&
        host_.prompter().message({kSaveTitle, kUndoQuestion, MessageBoxSpec::NoIcon,
                                  MessageBoxSpec::OkCancel}) != Prompter::AnswerOk) {
        event->ignore();
        return;
    }
    attempt([this] { rows().CancelUpdate(); });
    if (adding_ || editing_) {
        adding_ = false;
        editing_ = false;
        emit rowOpenChanged(false);
    }
    DocumentWindow::closeEvent(event);
}
