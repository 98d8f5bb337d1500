#include "browse/CatalogueBuilder.h"

#include "data/DataControl.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "data/Schema.h"

namespace {

constexpr int kInvalidUseOfNull = 94;
constexpr int kKeyNotUnique = 35602;

} // namespace

CatalogueBuilder::CatalogueBuilder(DataControl& data, std::function<void(int)> progress)
    : data_(data), report_(std::move(progress)) {}

QString CatalogueBuilder::classQuery() {
    return QStringLiteral("select 功效分类 from ") + schema::drugTable +
           QStringLiteral(" group by 功效分类 order by 功效分类 ASC");
}

QString CatalogueBuilder::classStatement(const QString& drugClass) {
    return QStringLiteral("select * from ") + schema::drugTable +
           QStringLiteral(" where 功效分类='") + doubledApostrophes(drugClass) +
           QStringLiteral("' order by 名称 ASC");
}

CatalogueBuilder::Result CatalogueBuilder::build() {
    Result result;
    try {
        data_.SetCommandType(DataControl::TableName);
        data_.SetRecordSource(schema::drugTable);
        data_.Refresh();
        Recordset* rs = data_.Recordset();
        if (rs->IsBOF() || rs->IsEOF()) {
            result.outcome = Outcome::NoRecords;
            return result;
        }
        rs->MoveLast();
        progress_.emplace(rs->RecordCount(), report_);
        result.counted = true;

        const QStringList classes = readClasses();
        if (classes.isEmpty()) {
            result.outcome = Outcome::NoClasses;
            return result;
        }
        for (const QString& drugClass : classes) {
            result.classes.append({drugClass, {}});
            readDrugs(drugClass, result);
        }
    } catch (const EngineError& e) {
        result.outcome = Outcome::Failed;
        result.error = e;
    }
    return result;
}

QStringList CatalogueBuilder::readClasses() {
    data_.SetCommandType(DataControl::SqlText);
    data_.SetRecordSource(classQuery());
    data_.Refresh();
    Recordset* rs = data_.Recordset();
    QStringList classes;
    if (rs->IsBOF() || rs->IsEOF())
        return classes;
    rs->MoveLast();
    const long count = rs->RecordCount();
    rs->MoveFirst();
    const Field classField = rs->Fields(QStringLiteral("功效分类"));
    for (long i = 0; i < count; ++i) {
        const QVariant value = classField.Value();
        if (!value.isValid())
            throw EngineError(kInvalidUseOfNull, QStringLiteral("无效使用 Null"));
        classes << value.toString();
        rs->MoveNext();
    }
    return classes;
}

void CatalogueBuilder::readDrugs(const QString& drugClass, Result& result) {
    data_.SetRecordSource(classStatement(drugClass));
    data_.Refresh();
    Recordset* rs = data_.Recordset();
    if (rs->IsBOF() || rs->IsEOF())
        return;
    rs->MoveLast();
    const long count = rs->RecordCount();
    rs->MoveFirst();
    const Field name = rs->Fields(QStringLiteral("名称"));
    QStringList& drugs = result.classes.last().drugs;
    drugs.reserve(count);
    for (long i = 0; i < count; ++i) {
        const QString text = name.Text();
        // A name is the key of its node: a second drug of one name cannot be placed.
        if (names_.contains(text))
            throw EngineError(kKeyNotUnique, QStringLiteral("关键字在集合中不唯一。"));
        names_.insert(text);
        drugs << text;
        rs->MoveNext();
        progress_->step();
    }
}
