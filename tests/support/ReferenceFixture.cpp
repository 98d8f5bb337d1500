#include "support/ReferenceFixture.h"

#include "data/ConnectionStrings.h"
#include "data/Database.h"
#include "data/ReferenceSchema.h"
#include "data/Schema.h"

#include <QDir>

QList<FixtureDrug> ReferenceFixture::defaultDrugs() {
    return {
        {"麻黄", "MH", "11", "解表药", "发汗散寒，宣肺平喘"},
        {"桂枝", "GZ", "10", "解表药", "发汗解肌，温通经脉"},
        {"大黄", "DH", "3", "泻下药", "泻下攻积，清热泻火"},
        {"当归", "DG", "6", "补虚药", "补血活血，调经止痛"},
        {"党参", "DS", "10", "补虚药", "补脾益肺，养血生津"},
        {"人参", "RS", "2", "补虚药", "大补元气，复脉固脱"},
    };
}

ReferenceFixture::ReferenceFixture(const QList<FixtureDrug>& drugs) {
    createReference(referencePath(), drugs);
}

QString ReferenceFixture::referencePath() const {
    return dir_.filePath(schema::referenceFile);
}

QString ReferenceFixture::userPath() const {
    return dir_.filePath(schema::userFile);
}

QString ReferenceFixture::connectionString() const {
    return connection::referenceConnectionString(dir_.path());
}

std::shared_ptr<Database> ReferenceFixture::open() const {
    return Database::shared(referencePath(), schema::referencePassword);
}

void ReferenceFixture::createReference(const QString& path, const QList<FixtureDrug>& drugs) {
    Database db(path, schema::referencePassword, Database::Mode::Create);
    referenceschema::createReferenceTables(db);
    Statement insert(db, QStringLiteral("INSERT INTO \"中药学各论\" (\"编号\", \"名称\", \"拼音\", "
                                        "\"笔画\", \"功效分类\", \"功效\") VALUES (?,?,?,?,?,?)"));
    int serial = 0;
    for (const FixtureDrug& d : drugs) {
        insert.bind(1, ++serial);
        insert.bind(2, d.name);
        insert.bind(3, d.pinyin);
        insert.bind(4, d.strokes);
        insert.bind(5, d.drugClass.isNull() ? QVariant() : QVariant(d.drugClass));
        insert.bind(6, d.efficacy.isNull() ? QVariant() : QVariant(d.efficacy));
        insert.step();
        insert.reset();
    }
}

void ReferenceFixture::createUsers(const QList<QStringList>& rows) {
    Database db(userPath(), schema::userPassword, Database::Mode::Create);
    referenceschema::createUserTables(db);
    Statement insert(db, QStringLiteral("INSERT INTO dbdlzpt VALUES (?,?,?)"));
    for (const QStringList& row : rows) {
        for (int i = 0; i < 3; ++i)
            insert.bind(i + 1, row.value(i));
        insert.step();
        insert.reset();
    }
}

void ReferenceFixture::addCharacters(const QList<std::tuple<QString, int, QString>>& rows) {
    auto db = open();
    Statement insert(*db, QStringLiteral("INSERT INTO \"汉字信息\" VALUES (?,?,?)"));
    for (const auto& [character, strokes, pinyin] : rows) {
        insert.bind(1, character);
        insert.bind(2, strokes);
        insert.bind(3, pinyin);
        insert.step();
        insert.reset();
    }
}
