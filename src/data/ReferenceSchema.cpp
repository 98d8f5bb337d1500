#include "data/ReferenceSchema.h"

#include "data/Database.h"
#include "data/Schema.h"

namespace referenceschema {

namespace {

struct Column {
    const char* name;
    const char* type;
};

// Short texts are TEXT (type 202), prose LONGTEXT (203). The five columns backed by
// vocabulary tables stay TEXT so that value lists are offered for them.
constexpr Column kDrugColumns[] = {
    {"编号", "INTEGER"},      {"名称", "TEXT"},         {"英文名", "TEXT"},
    {"拉丁名", "TEXT"},       {"别名", "TEXT"},         {"商品名", "TEXT"},
    {"功效分类", "TEXT"},     {"笔画", "TEXT"},         {"拼音", "TEXT"},
    {"处方名", "TEXT"},       {"药材分类", "TEXT"},     {"掌握程度", "TEXT"},
    {"原植物", "LONGTEXT"},   {"药源分布", "LONGTEXT"}, {"采制储藏", "LONGTEXT"},
    {"药理作用", "TEXT"},     {"性味", "TEXT"},         {"归经", "TEXT"},
    {"功效", "TEXT"},         {"主治", "TEXT"},         {"用法用量", "LONGTEXT"},
    {"用药忌宜", "LONGTEXT"}, {"药物配伍", "LONGTEXT"}, {"化学成份", "LONGTEXT"},
    {"药材鉴别", "LONGTEXT"}, {"炮制方法", "LONGTEXT"}, {"历史", "LONGTEXT"},
    {"不良反应", "LONGTEXT"}, {"备注", "LONGTEXT"},     {"图片", "LONGTEXT"},
};

QString declaration(const Column& c) {
    const QString type = QString::fromUtf8(c.type);
    // Text sorts and compares in pinyin order, as a Chinese-locale engine does.
    const QString collation =
        type == QLatin1String("INTEGER") ? QString() : QStringLiteral(" COLLATE PINYIN");
    return quoteIdentifier(QString::fromUtf8(c.name)) + QLatin1Char(' ') + type + collation;
}

} // namespace

const QStringList& drugColumns() {
    static const QStringList names = [] {
        QStringList list;
        for (const Column& c : kDrugColumns)
            list << QString::fromUtf8(c.name);
        return list;
    }();
    return names;
}

void createReferenceTables(Database& db) {
    QStringList columns;
    for (const Column& c : kDrugColumns)
        columns << declaration(c);
    const QString drugs = quoteIdentifier(schema::drugTable);
    db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(drugs, columns.join(QStringLiteral(", "))));
    // Exact look-ups and the order of names; prefix LIKE needs indexes that ignore case.
    db.exec(QStringLiteral("CREATE INDEX \"ix_名称\" ON %1 (\"名称\")").arg(drugs));
    db.exec(
        QStringLiteral("CREATE INDEX \"ix_名称_like\" ON %1 (\"名称\" COLLATE NOCASE)").arg(drugs));
    db.exec(QStringLiteral("CREATE INDEX \"ix_拼音\" ON %1 (\"拼音\" COLLATE NOCASE)").arg(drugs));
    db.exec(QStringLiteral("CREATE INDEX \"ix_笔画\" ON %1 (\"笔画\" COLLATE NOCASE)").arg(drugs));
    db.exec(
        QStringLiteral("CREATE INDEX \"ix_功效分类\" ON %1 (\"功效分类\", \"名称\")").arg(drugs));
    // A new drug's number asks for one number and for the largest.
    db.exec(QStringLiteral("CREATE INDEX \"ix_编号\" ON %1 (\"编号\")").arg(drugs));
    // A fuzzy search reads a whole column: for the short columns searched most, the narrow index
    // is read instead of every monograph.
    for (const char* searched : {"功效", "主治", "性味", "归经", "药理作用"}) {
        const QString column = QString::fromUtf8(searched);
        db.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                    .arg(quoteIdentifier(QStringLiteral("ix_") + column), drugs,
                         quoteIdentifier(column)));
    }

    for (const QString& table : schema::vocabularyTables)
        db.exec(QStringLiteral("CREATE TABLE %1 (\"序号\" INTEGER, %2 TEXT COLLATE PINYIN)")
                    .arg(quoteIdentifier(table), quoteIdentifier(table)));

    const QString characters = quoteIdentifier(schema::characterTable);
    db.exec(QStringLiteral("CREATE TABLE %1 (\"汉字\" TEXT COLLATE PINYIN, \"笔画数\" INTEGER, "
                           "\"全拼\" TEXT COLLATE PINYIN)")
                .arg(characters));
    db.exec(QStringLiteral("CREATE INDEX \"ix_汉字\" ON %1 (\"汉字\")").arg(characters));
}

void createUserTables(Database& db) {
    db.exec(QStringLiteral("CREATE TABLE %1 (\"类别\" TEXT, \"用户\" TEXT, \"密码\" TEXT)")
                .arg(quoteIdentifier(schema::userTable)));
}

} // namespace referenceschema
