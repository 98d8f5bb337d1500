#include "editor/EditState.h"

namespace editstate {

Controls controlsFor(State state) {
    switch (state) {
    case State::Adding:
        return {.boxesUnlocked = true,
                .tableSelector = false,
                .navigation = false,
                .add = false,
                .edit = false,
                .remove = false,
                .save = true,
                .undo = true,
                .refresh = false};
    case State::Editing:
        return {.boxesUnlocked = true,
                .tableSelector = false,
                .navigation = false,
                .add = false,
                .edit = false,
                .remove = false,
                .save = true,
                .undo = true,
                .refresh = true};
    case State::Browsing:
        break;
    }
    return {.boxesUnlocked = false,
            .tableSelector = true,
            .navigation = true,
            .add = true,
            .edit = true,
            .remove = true,
            .save = false,
            .undo = false,
            .refresh = true};
}

Controls afterRefresh(State state) {
    Controls controls = controlsFor(State::Browsing);
    const Controls before = controlsFor(state);
    controls.boxesUnlocked = before.boxesUnlocked;
    controls.tableSelector = before.tableSelector;
    return controls;
}

} // namespace editstate
