// The reference content as shipped: the database the builder makes from resources/data is
// checked for what a student relies on.

#include "DrugSources.h"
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
    "平肝息风药", "开窍药", "补虚药", "收涩药",   "涌吐药",     "攻毒杀虫止痒药", "拔毒化腐生肌药"};

// Columns every drug fills; 编号 and 笔画 come from the builder, 图片 stays empty.
QStringList filledColumns() {
    QStringList columns = referenceschema::drugColumns();
    columns.removeAll("图片");
    return columns;
}

QStringList words(const QString& value) {
    return value.split(QRegularExpression("[，、；]"), Qt::SkipEmptyParts);
}

// The drugs a text names as incompatible ("不宜与半夏、人参等补气药同用": 半夏, 人参) or
// refers to ("见龟甲条、鳖甲条。": 龟甲, 鳖甲; not "可见黑色条纹").
QStringList namedDrugs(const QString& text) {
    static const QRegularExpression together("不宜与([^。；，]+?)同用");
    static const QRegularExpression see(
        "见((?:[^。；，、“”（）\\s条]{1,8}条、)*[^。；，、“”（）\\s条]{1,8})条(?=[。；，）]|$)");
    QStringList names;
    for (auto m = together.globalMatch(text); m.hasNext();) {
        for (QString name : m.next().captured(1).split("、")) {
            name = name.section("等", 0, 0).trimmed();
            if (!name.isEmpty())
                names << name;
        }
    }
    for (auto m = see.globalMatch(text); m.hasNext();)
        names << m.next().captured(1).split("条、");
    return names;
}

// What the record editor's entry aid makes of a name: the upper-cased first letter of each
// character's 全拼; a character the table lacks adds nothing.
QString entryAidInitials(const QString& name, const QHash<QString, QString>& fullPinyin) {
    QString initials;
    for (const char32_t c : name.trimmed().toUcs4()) {
        const QString reading = fullPinyin.value(QString::fromUcs4(&c, 1));
        if (!reading.isEmpty())
            initials += reading.at(0).toUpper();
    }
    return initials;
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
    void pinyinIsWhatTheEntryAidComputes();
    void drugNamedAsIncompatibleOrReferredToHaveEntries();
    void toxicDrugsStateCeilingAndPregnancyCaution();
    void efficacyTermsHaveOneWordOrder();

private:
    QStringList column(const QString& sql);
    QTemporaryDir dir_;
    std::shared_ptr<Database> db_;
    UnihanTable unihan_;
    DrugSources sources_;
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
    sources_ = DrugSources::load(SOURCE_DATA);
}

QStringList ShippedContentTest::column(const QString& sql) {
    auto rs = Recordset::openQuery(db_, sql);
    QStringList values;
    for (; !rs->IsEOF(); rs->MoveNext())
        values << rs->Fields(0).Text();
    return values;
}

void ShippedContentTest::everyClassIsCovered() {
    QVERIFY(column("SELECT 名称 FROM 中药学各论").size() >= 500);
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

void ShippedContentTest::pinyinIsWhatTheEntryAidComputes() {
    QHash<QString, QString> fullPinyin;
    auto characters = Recordset::openQuery(db_, "SELECT 汉字, 全拼 FROM 汉字信息");
    for (; !characters->IsEOF(); characters->MoveNext())
        fullPinyin.insert(characters->Fields(0).Text(), characters->Fields(1).Text());
    QStringList wrong;
    for (const NameReading& reading : sources_.readings()) {
        if (fullPinyin.value(reading.character) != reading.reading)
            wrong << reading.character + ": 全拼 " + fullPinyin.value(reading.character);
    }
    QCOMPARE(entryAidInitials(" 人参 ", fullPinyin), QString("RS"));
    const QMap<QString, QString>& exceptions = sources_.pinyinExceptions();
    auto rs = Recordset::openQuery(db_, "SELECT 名称, 拼音 FROM 中药学各论");
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const QString name = rs->Fields(0).Text();
        const QString computed = entryAidInitials(name, fullPinyin);
        const bool differs = computed != rs->Fields(1).Text();
        if (differs && !exceptions.contains(name))
            wrong << name + ": 拼音 " + rs->Fields(1).Text() + ", the entry aid gives " + computed;
        if (!differs && exceptions.contains(name))
            wrong << name + ": listed as an exception, but the entry aid gives " + computed;
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
}

void ShippedContentTest::drugNamedAsIncompatibleOrReferredToHaveEntries() {
    QSet<QString> known;
    auto drugs = Recordset::openQuery(db_, "SELECT 名称, 处方名 FROM 中药学各论");
    for (; !drugs->IsEOF(); drugs->MoveNext()) {
        known.insert(drugs->Fields(0).Text());
        for (const QString& w : words(drugs->Fields(1).Text()))
            known.insert(w);
    }
    QCOMPARE(namedDrugs("不宜与白及、人参等补气药同用；可见黑色条纹；见龟甲条、鳖甲条"),
             (QStringList{"白及", "人参", "龟甲", "鳖甲"}));
    QStringList missing;
    QStringList unstated;
    auto rs = Recordset::openQuery(db_, "SELECT * FROM 中药学各论");
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const QString name = rs->Fields("名称").Text();
        QString text;
        for (const QString& c : filledColumns())
            text += rs->Fields(c).Text() + "。";
        for (const QString& named : namedDrugs(text)) {
            if (!known.contains(named))
                missing << name + " names " + named;
        }
        // The partners of a classical incompatibility are named where they can be looked up.
        if ((text.contains("十八反") || text.contains("十九畏")) &&
            !rs->Fields("用药忌宜").Text().contains("不宜与"))
            unstated << name;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    QVERIFY2(unstated.isEmpty(),
             qPrintable("十八反/十九畏 without 不宜与…同用: " + unstated.join(' ')));
}

void ShippedContentTest::toxicDrugsStateCeilingAndPregnancyCaution() {
    // A dose range with its unit ("0.3～0.6g"), a stated upper limit, or that it is not taken
    // by mouth at all.
    static const QRegularExpression ceiling(
        "\\d+(\\.\\d+)?\\s*～\\s*\\d+(\\.\\d+)?\\s*(g|mg|ml)|不超过|不得超过|不宜超过|不可内服|"
        "不宜内服|禁止内服|严禁内服");
    QStringList wrong;
    auto rs = Recordset::openQuery(db_, "SELECT 名称, 性味, 用法用量, 用药忌宜 FROM 中药学各论");
    int toxic = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const QString name = rs->Fields(0).Text();
        if (!rs->Fields(1).Text().contains("毒"))
            continue;
        ++toxic;
        const QString cautions = rs->Fields(3).Text();
        if (!ceiling.match(rs->Fields(2).Text() + "。" + cautions).hasMatch())
            wrong << name + ": no dose ceiling";
        if (!cautions.contains("孕妇") && !cautions.contains("妊娠"))
            wrong << name + ": no pregnancy caution";
    }
    QVERIFY(toxic > 40);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
}

void ShippedContentTest::efficacyTermsHaveOneWordOrder() {
    const QStringList terms = column("SELECT 功效 FROM 功效");
    const QSet<QString> set(terms.begin(), terms.end());
    QStringList twice;
    for (const QString& t : terms) {
        const QString swapped = t.mid(2) + t.left(2);
        if (t.size() == 4 && swapped < t && set.contains(swapped))
            twice << t + "/" + swapped;
    }
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(' ')));
}

QTEST_GUILESS_MAIN(ShippedContentTest)
#include "tst_shippedcontent.moc"
