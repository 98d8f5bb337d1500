#include "users/AccountEditing.h"

#include "data/DataControl.h"
#include "data/EngineError.h"
#include "data/Recordset.h"

namespace {

// The user-name column of dbdlzpt, read by position.
constexpr int colUser = 1;

Recordset& rows(const DataControl& accounts) {
    Recordset* rs = accounts.Recordset();
    if (rs == nullptr)
        throw EngineError(3704, QStringLiteral("对象关闭时，不允许操作。"));
    return *rs;
}

} // namespace

void AccountEditing::collectNames() {
    // From the last row to the first, the way the names have always been gathered.
    Recordset& rs = rows(accounts_);
    names_.clear();
    rs.MoveLast();
    const long count = rs.RecordCount();
    for (long i = 0; i < count; ++i) {
        const QString name = rs.Fields(colUser).Text();
        if (!name.isEmpty())
            names_ << name;
        rs.MovePrevious();
    }
}

void AccountEditing::beginAdding() {
    collectNames();
    Recordset& rs = rows(accounts_);
    rs.MoveFirst();
    rs.AddNew();
    state_ = State::Adding;
}

void AccountEditing::beginEditing() {
    Recordset& rs = rows(accounts_);
    oldName_ = rs.Fields(colUser).Text();
    savedPosition_ = rs.Bookmark();
    collectNames();
    rs.SetBookmark(savedPosition_);
    state_ = State::Editing;
}

AccountEditing::Refusal AccountEditing::check(const QString& name, const QString& password) const {
    if (name.isEmpty())
        return Refusal::NoName;
    if (password.isEmpty())
        return Refusal::NoPassword;
    const bool renamed = state_ == State::Adding || name != oldName_;
    if (renamed && names_.contains(name, Qt::CaseSensitive))
        return Refusal::Duplicate;
    return Refusal::None;
}

QString AccountEditing::message(Refusal refusal, const QString& name) {
    switch (refusal) {
    case Refusal::NoName:
        return QStringLiteral("请输入用户名。");
    case Refusal::NoPassword:
        return QStringLiteral("请输入密码。");
    case Refusal::Duplicate:
        return QStringLiteral("用户名为：“%1”的用户巳存在，请更换用户名。").arg(name);
    case Refusal::None:
        break;
    }
    return {};
}

void AccountEditing::showCurrentRow() {
    Recordset& rs = rows(accounts_);
    if (!rs.IsEOF() && !rs.IsBOF())
        rs.SetBookmark(rs.Bookmark());
}

void AccountEditing::save() {
    // A row that cannot be written stays pending, and the page stays adding or editing.
    rows(accounts_).Update();
    state_ = State::Browsing;
    showCurrentRow();
}

void AccountEditing::discard() {
    const bool adding = state_ == State::Adding;
    state_ = State::Browsing;
    Recordset& rs = rows(accounts_);
    rs.CancelUpdate();
    // Giving up an addition returns to the row before it, which shows itself; a change lives
    // in the boxes only until the row is shown again.
    if (!adding)
        showCurrentRow();
}

long AccountEditing::position() const {
    Recordset* rs = accounts_.Recordset();
    return rs == nullptr ? Recordset::PosUnknown : rs->AbsolutePosition();
}

bool AccountEditing::deletable() const {
    return state_ == State::Browsing && position() > 1;
}

void AccountEditing::deleteCurrent() {
    if (!deletable())
        return;
    Recordset& rs = rows(accounts_);
    rs.Delete();
    rs.MoveNext();
    if (rs.IsEOF() && rs.RecordCount() > 0)
        rs.MoveLast();
}
