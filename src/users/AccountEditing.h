#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class DataControl;

// The rules of the account page of the system management window, without its widgets: the
// state (browsing, adding, editing), the user names collected when adding or editing starts,
// the checks of a save, and deleting that never touches the first row. Works on the page's
// data control over the account table; the boxes bound to it hand in their texts when a row is
// written. Throws EngineError.
class AccountEditing {
public:
    enum class State { Browsing, Adding, Editing };
    enum class Refusal { None, NoName, NoPassword, Duplicate };

    explicit AccountEditing(DataControl& accounts) : accounts_(accounts) {}

    State state() const { return state_; }

    // "添加": collects the names, moves to the first row and appends a new empty row.
    void beginAdding();
    // "编辑": remembers the current row and its name, collects the names and comes back to it.
    void beginEditing();

    // What stops a save of this user name and password. Names compare exactly: "Li" and "li"
    // are two names, and an edited account may keep its own name.
    Refusal check(const QString& name, const QString& password) const;
    // The exclamation box's text for a refusal, e.g.
    //   用户名为：“张三”的用户巳存在，请更换用户名。
    static QString message(Refusal refusal, const QString& name);

    // Writes the pending addition or change (the bound boxes hand in their texts), or drops
    // it and shows the row as stored; browsing again either way.
    void save();
    void discard();

    // The current row's position from 1, or a negative value when there is none.
    long position() const;
    // Whether "删除" may delete the current row: never the first row, never while adding or
    // editing.
    bool deletable() const;
    // Deletes the current row and moves to the next one, or to the last row when it was the
    // last; does nothing on a row that is not deletable.
    void deleteCurrent();

private:
    void collectNames();
    // Shows the current row again in the bound boxes, as stored.
    void showCurrentRow();

    DataControl& accounts_;
    State state_ = State::Browsing;
    QStringList names_;
    QString oldName_;
    QVariant savedPosition_;
};
