#include "app/ConditionSearch.h"

#include "data/DataControl.h"
#include "data/DataRelease.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "platform/ProgressSteps.h"

ConditionSearch::ConditionSearch(DataControl& target, ReleasedControl& saved)
    : target_(target), saved_(saved) {}

void ConditionSearch::save() {
    saved_.database = target_.address();
    saved_.strRSSource = target_.RecordSource();
    saved_.bookmark = QString();
    commandType_ = target_.CommandType();
    try {
        Recordset* rs = target_.Recordset();
        if (!saved_.strRSSource.isEmpty() && rs != nullptr && !rs->IsEOF() && !rs->IsBOF())
            saved_.bookmark = rs->Bookmark();
    } catch (const EngineError&) {
        // No current row to return to: the empty bookmark stays.
    }
    savedHere_ = true;
}

QStringList ConditionSearch::run(const QString& sql, const std::function<void(int)>& progress) {
    save();
    target_.SetCommandType(DataControl::SqlText);
    target_.SetRecordSource(sql);
    target_.Refresh();
    Recordset* rs = target_.Recordset();
    const long count = rs->RecordCount();
    QStringList names;
    if (count <= 0)
        return names;
    const int name = static_cast<int>(rs->FieldNames().indexOf(QStringLiteral("名称")));
    if (name < 0)
        static_cast<void>(rs->Fields(QStringLiteral("名称"))); // the engine's "not found"
    names.reserve(count);
    ProgressSteps steps(count, progress);
    for (long row = count - 1; row >= 0; --row) {
        steps.step();
        const QVariant value = rs->ValueAt(row, name);
        names << (value.isValid() ? value.toString() : QString());
    }
    return names;
}

void ConditionSearch::restore() {
    if (!savedHere_)
        return;
    // The search left the control reading a statement; what it read before comes back as it
    // was named then.
    target_.SetCommandType(commandType_);
    DataRelease::reacquire(target_, saved_);
}
