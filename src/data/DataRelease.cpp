/*
 * Saves and clears a data control's address, record source and current bookmark so that the
 * database file is let go, and later restores them and returns to the saved record. Each engine
 * step runs through attempt, which swallows EngineError so that one failure does not stop the
 * remaining steps. CloseADO fills set1 and, when an editor is given, set2; OpenADO reads them
 * back, so it relies on CloseADO having run first.
 */
#include "data/DataRelease.h"

#include "data/DataControl.h"
#include "data/EngineError.h"
#include "data/Recordset.h"

namespace {

template <typename Step> void attempt(Step step) {
    try {
        step();
    } catch (const EngineError&) {
        // Each step is tried on its own; a failed one leaves the rest to run.
    }
}

} // namespace

void DataRelease::release(DataControl& control, ReleasedControl& saved) {
    saved.database = control.address();
    saved.strRSSource = control.RecordSource();
    // The empty string marks that there is no current record, and reacquire skips SetBookmark for
    // it.
    saved.bookmark = QString();
    attempt([&] {
        Recordset* rs = control.Recordset();
        if (!saved.strRSSource.isEmpty() && rs != nullptr && !rs->IsEOF() && !rs->IsBOF())
            saved.bookmark = rs->Bookmark();
    });
    attempt([&] {
        Recordset* rs = control.Recordset();
        if (!saved.strRSSource.isEmpty() && rs != nullptr && rs->State() == 1)
            rs->Close();
    });
    // Emptying the address drops the recordset and the connection and emits connectionReleased, so
    // views that share a recordset let go of it as well.
    control.setAddress({});
    control.SetRecordSource(QString());
    control.ReleaseRecordset();
}

void DataRelease::reacquire(DataControl& control, const ReleasedControl& saved) {
    control.setAddress(saved.database);
    // Without a saved source only the address comes back, and no recordset is opened.
    if (saved.strRSSource.isEmpty())
        return;
    control.SetRecordSource(saved.strRSSource);
    attempt([&] { control.Refresh(); });
    const bool noBookmark =
        saved.bookmark.typeId() == QMetaType::QString && saved.bookmark.toString().isEmpty();
    // Runs only if Refresh did produce a recordset.
    if (!noBookmark && control.Recordset() != nullptr)
        attempt([&] { control.Recordset()->SetBookmark(saved.bookmark); });
}

void DataRelease::CloseADO(DataControl& main, DataControl* editor) {
    release(main, set1);
    if (editor != nullptr)
        release(*editor, set2);
}

void DataRelease::OpenADO(DataControl& main, DataControl* editor) {
    reacquire(main, set1);
    if (editor != nullptr)
        reacquire(*editor, set2);
}
