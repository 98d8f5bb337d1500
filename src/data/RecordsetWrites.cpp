#include "data/JetErrors.h"
#include "data/Recordset.h"
#include "data/RowSource.h"

// The edits of a recordset: a new row (AddNew) or changes to the current one (a field's
// SetValue) are kept until Update writes them, CancelUpdate drops them or a move writes them
// on the way.

void Recordset::requireUpdatable() const {
    if (!source_->updatable())
        throw jeterrors::notUpdatable();
}

void Recordset::edit(int column, const QVariant& value) {
    requireOpen();
    requireUpdatable();
    if (editMode_ == EditNone) {
        requireRow();
        editMode_ = EditInProgress;
    }
    pending_.insert(column, value);
}

void Recordset::AddNew() {
    requireOpen();
    finishPendingEdit();
    requireUpdatable();
    positionBeforeAdd_ = pos_;
    pending_.clear();
    editMode_ = EditAdd;
    if (moved_)
        moved_();
}

void Recordset::Update() {
    requireOpen();
    if (beforeUpdate_)
        beforeUpdate_();
    if (editMode_ == EditNone)
        return;
    if (editMode_ == EditAdd)
        pos_ = source_->insert(pending_);
    else
        source_->update(pos_, pending_);
    editMode_ = EditNone;
    pending_.clear();
    currentDeleted_ = false;
}

void Recordset::CancelUpdate() {
    requireOpen();
    const bool wasAdding = editMode_ == EditAdd;
    editMode_ = EditNone;
    pending_.clear();
    if (wasAdding)
        setPosition(positionBeforeAdd_);
}

void Recordset::Delete() {
    requireOpen();
    requireUpdatable();
    if (editMode_ == EditAdd) {
        CancelUpdate();
        return;
    }
    editMode_ = EditNone;
    pending_.clear();
    requireRow();
    source_->remove(pos_);
    currentDeleted_ = true;
}
