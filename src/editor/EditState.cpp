#include "editor/EditState.h"

namespace editstate {

Controls controlsFor(State state) {
    // A row is open while adding or editing; a new row has nothing to refresh yet.
    const bool open = state != State::Browsing;
    return {.boxesUnlocked = open,
            .tableSelector = !open,
            .navigation = !open,
            .add = !open,
            .edit = !open,
            .remove = !open,
            .save = open,
            .undo = open,
            .refresh = state != State::Adding};
}

Controls afterRefresh(State state) {
    Controls controls = controlsFor(State::Browsing);
    const Controls before = controlsFor(state);
    controls.boxesUnlocked = before.boxesUnlocked;
    controls.tableSelector = before.tableSelector;
    return controls;
}

} // namespace editstate
