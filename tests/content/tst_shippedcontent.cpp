// The reference content as shipped: the database the builder makes from resources/data is
// checked for what a student relies on.

#include "UnihanTable.h"

#include "data/Database.h"
#include "data/Recordset.h"
#include "data/ReferenceSchema.h"
#include "data/Schema.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList kClasses = {
    "解表药",     "清热药", "泻下药", "祛风湿药", "化湿药",     "利水渗湿药",     "温里药",
    "理气药",     "消食药", "驱虫药", "止血药",   "活血化瘀药", "化痰止咳平喘药", "安神药",
    "平肝息风药", "开窍药", "补虚药", "收涩药",   "涌吐药",     "攻毒杀虫止痒药"};

// Columns every drug fills; 编号 and 笔画 come from the builder, 图片 stays empty.
QStringList filledColumns() {
    QStringList columns = referenceschema::drugColumns();
    columns.removeAll("图片");
    return columns;
}

QStringList words(const QString& value) {
    return value.split(QRegularExpression("[，、；]"), Qt::SkipEmptyParts);
}

} // namespace

class ShippedContentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyClassIsCovered();
    void everyColumnIsFilled();
    void namesAreUnique();
    void vocabulariesCoverTheDrugs();
    void strokesAndPinyinMatchTheCharacters();

private:
    QStringList column(const QString& sql);
    QTemporaryDir dir_;
    std::shared_ptr<Database> db_;
    UnihanTable unihan_;
};

void ShippedContentTest::initTestCase() {
    QProcess build;
    build.start(DBBUILD_PATH,
                {"--source", SOURCE_DATA, "--unihan", "/usr/share/unicode", "--out", dir_.path()});
    QVERIFY(build.waitForFinished(120000));
    QVERIFY2(build.exitCode() == 0, build.readAllStandardError().constData());
    db_ =
        std::make_shared<Database>(dir_.filePath(schema::referenceFile), schema::referencePassword);
    unihan_ = UnihanTable::load("/usr/share/unicode");
}

QStringList ShippedContentTest::column(const QString& sql) {
    auto rs = Recordset::openQuery(db_, sql);
    QStringList values;
    for (; !rs->IsEOF(); rs->MoveNext())
        values << rs->Fields(0).Text();
    return values;
}

void ShippedContentTest::everyClassIsCovered() {
    QVERIFY(column("SELECT 名称 FROM 中药学各论").size() >= 150);
    QCOMPARE(column("SELECT 功效分类 FROM 功效分类 ORDER BY 序号"), kClasses);
    QStringList thin;
    for (const QString& c : kClasses) {
        if (column("SELECT 名称 FROM 中药学各论 WHERE 功效分类 = '" + c + "'").size() < 3)
            thin << c;
    }
    QVERIFY2(thin.isEmpty(), qPrintable("fewer than three drugs: " + thin.join(' ')));
    const QStringList used = column("SELECT DISTINCT 功效分类 FROM 中药学各论");
    for (const QString& c : used)
        QVERIFY2(kClasses.contains(c), qPrintable("unknown class " + c));
}

void ShippedContentTest::everyColumnIsFilled() {
    QStringList empty;
    for (const QString& c : filledColumns()) {
        const QStringList names = column(QString("SELECT 名称 FROM 中药学各论 WHERE %1 IS NULL OR "
                                                 "trim(%1) = ''")
                                             .arg(quoteIdentifier(c)));
        for (const QString& n : names)
            empty << n + "." + c;
    }
    QVERIFY2(empty.isEmpty(), qPrintable(empty.join(' ')));
    QCOMPARE(column("SELECT count(*) FROM 中药学各论 WHERE 掌握程度 NOT IN ('掌握','熟悉','了解')"),
             QStringList{"0"});
}

void ShippedContentTest::namesAreUnique() {
    QCOMPARE(column("SELECT 名称 FROM 中药学各论 GROUP BY 名称 HAVING count(*) > 1"),
             QStringList{});
    QCOMPARE(column("SELECT count(DISTINCT 编号) = count(*) FROM 中药学各论"), QStringList{"1"});
}

void ShippedContentTest::vocabulariesCoverTheDrugs() {
    for (const QString& table : schema::vocabularyTables) {
        const QStringList entries = column("SELECT " + table + " FROM " + table);
        QVERIFY2(!entries.isEmpty(), qPrintable(table + " is empty"));
        QCOMPARE(QSet<QString>(entries.begin(), entries.end()).size(), entries.size());
    }
    QStringList strays;
    for (const QString& field : {QString("性味"), QString("归经")}) {
        const QStringList known = column("SELECT " + field + " FROM " + field);
        auto rs = Recordset::openQuery(db_, "SELECT 名称, " + field + " FROM 中药学各论");
        for (; !rs->IsEOF(); rs->MoveNext()) {
            for (const QString& word : words(rs->Fields(1).Text()))
                if (!known.contains(word))
                    strays << rs->Fields(0).Text() + "." + field + ":" + word;
        }
    }
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(' ')));
}

void ShippedContentTest::strokesAndPinyinMatchTheCharacters() {
    QStringList wrong;
    auto rs = Recordset::openQuery(
        db_, "SELECT d.名称, d.拼音, d.笔画, h.笔画数 FROM 中药学各论 d LEFT JOIN 汉字信息 h ON "
             "h.汉字 = substr(d.名称, 1, 1)");
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const QString name = rs->Fields(0).Text();
        const QString pinyin = rs->Fields(1).Text();
        if (rs->Fields(2).Text() != rs->Fields(3).Text())
            wrong << name + ": 笔画 " + rs->Fields(2).Text() + " ≠ " + rs->Fields(3).Text();
        const QList<uint> characters = name.toUcs4();
        if (pinyin.size() != characters.size() || pinyin != pinyin.toUpper()) {
            wrong << name + ": 拼音 " + pinyin;
            continue;
        }
        for (qsizetype i = 0; i < characters.size(); ++i) {
            const CharacterInfo* info = unihan_.find(characters[i]);
            const QString readings = info ? info->mandarin + ' ' + info->otherReadings : QString();
            QSet<QChar> initials;
            for (const QString& r : readings.split(' ', Qt::SkipEmptyParts))
                initials.insert(UnihanTable::toneless(r).at(0).toUpper());
            if (!initials.contains(pinyin.at(i)))
                wrong << name + ": 拼音 " + pinyin + " at " + QString::number(i + 1);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
}

QTEST_GUILESS_MAIN(ShippedContentTest)
#include "tst_shippedcontent.moc"
