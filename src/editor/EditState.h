#pragma once

// The record editor's three working states and what each allows.
namespace editstate {

enum class State { Browsing, Adding, Editing };

// Which controls are usable in a state: the field boxes, the table selector, the navigation
// arrows of the data control and the six command buttons.
struct Controls {
    bool boxesUnlocked;
    bool tableSelector;
    bool navigation;
    bool add;
    bool edit;
    bool remove;
    bool save;
    bool undo;
    bool refresh;

    bool operator==(const Controls&) const = default;
};

// Browsing: boxes locked, everything but 保存 and 撤消. Adding: boxes open, only 保存 and
// 撤消. Editing: boxes open, 保存, 撤消 and 刷新.
Controls controlsFor(State state);

// 刷新 pressed while a row is open: the buttons and the arrows of Browsing, while the boxes,
// the table selector and the state stay as they were.
Controls afterRefresh(State state);

} // namespace editstate
