// The database builder: reading the text sources, readings without tones, the readings of
// characters in drug names, and writing the databases into a program directory without ever
// overwriting one.

#include "DrugSources.h"
#include "UnihanTable.h"

#include "data/Database.h"
#include "data/Recordset.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

namespace {

void write(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// A complete drug block with the given name and 功效.
QString block(const QString& name, const QString& efficacy) {
    QString text;
    for (const char* field :
         {"名称",     "拼音",     "英文名",   "拉丁名",   "别名",     "商品名",   "处方名",
          "功效分类", "药材分类", "掌握程度", "功效",     "主治",     "性味",     "归经",
          "药理作用", "原植物",   "用法用量", "用药忌宜", "药物配伍", "化学成份", "药材鉴别",
          "炮制方法", "采制储藏", "药源分布", "历史",     "不良反应", "备注"}) {
        const QString column = QString::fromUtf8(field);
        QString value = column == QString("名称")   ? name
                        : column == QString("功效") ? efficacy
                                                    : "值" + column;
        text += column + "=" + value + "\n";
    }
    return text;
}

int build(const QString& source, const QString& out, QString* output = nullptr) {
    QProcess p;
    p.start(DBBUILD_PATH, {"--source", source, "--unihan", "/usr/share/unicode", "--out", out});
    p.waitForFinished(120000);
    if (output)
        *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
}

} // namespace

class DbBuildTest : public QObject {
    Q_OBJECT

private slots:
    void toneless_data();
    void toneless();
    void termsOfAField();
    void badSources_data();
    void badSources();
    void badReadingLists_data();
    void badReadingLists();
    void vocabularyTakesEveryTermOnce();
    void nameReadingsGoIntoTheCharacterTable();
    void readingsUnihanDoesNotKnowStopTheBuild_data();
    void readingsUnihanDoesNotKnowStopTheBuild();
    void buildsThenKeepsTheDatabases();
    void faultySourcesLeaveNoFile();
};

void DbBuildTest::toneless_data() {
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("plain");
    QTest::newRow("rising") << "rén"
                            << "ren";
    QTest::newRow("level") << "cān"
                           << "can";
    QTest::newRow("umlaut kept") << "lǜ"
                                 << "lü";
    QTest::newRow("umlaut without tone") << "nü"
                                         << "nü";
    QTest::newRow("syllabic m") << "ḿ"
                                << "m";
    QTest::newRow("no tone") << "de"
                             << "de";
}

void DbBuildTest::toneless() {
    QFETCH(QString, reading);
    QFETCH(QString, plain);
    QCOMPARE(UnihanTable::toneless(reading), plain);
}

void DbBuildTest::termsOfAField() {
    QCOMPARE(DrugSources::terms("发汗散寒，宣肺平喘、利水消肿；止咳, 平喘;  "),
             (QStringList{"发汗散寒", "宣肺平喘", "利水消肿", "止咳", "平喘"}));
}

void DbBuildTest::badSources_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    QString missing = block("麻黄", "发汗");
    missing.remove(QRegularExpression("备注=[^\n]*\n"));
    QTest::newRow("missing field") << missing << "field 备注 missing";
    QTest::newRow("unknown field") << block("麻黄", "发汗") + "产地=x\n"
                                   << "unknown field 产地";
    QTest::newRow("derived field given")
        << "编号=3\n" + block("麻黄", "发汗") << "unknown field 编号";
    QTest::newRow("duplicate name")
        << block("麻黄", "a") + "\n" + block("麻黄", "b") << "名称 麻黄 given twice";
    QTest::newRow("no equals sign") << "名称 麻黄\n"
                                    << "expected 列名=值";
}

void DbBuildTest::badSources() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    write(dir.filePath("drugs/01-解表药.txt"), "# 解表药\n" + text);
    try {
        DrugSources::load(dir.path());
        QFAIL("the sources were accepted");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(problem), e.what());
        QVERIFY(QString::fromUtf8(e.what()).contains("01-解表药.txt:"));
    }
}

void DbBuildTest::badReadingLists_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("two characters") << "药名读音.txt"
                                    << "人参 shen 人参\n"
                                    << ":3: 人参 is not one character";
    QTest::newRow("tone mark") << "药名读音.txt"
                               << "参 shēn 人参\n"
                               << ":3: reading shēn is not lower-case pinyin without tones";
    QTest::newRow("example without the character") << "药名读音.txt"
                                                   << "参 shen 黄芪\n"
                                                   << ":3: 黄芪 is no drug whose name has 参";
    QTest::newRow("example that is no drug") << "药名读音.txt"
                                             << "参 shen 丹参\n"
                                             << ":3: 丹参 is no drug whose name has 参";
    QTest::newRow("character twice") << "药名读音.txt"
                                     << "参 shen 人参\n参 can 人参\n"
                                     << ":4: 参 given twice";
    QTest::newRow("missing example") << "药名读音.txt"
                                     << "参 shen\n"
                                     << ":3: expected 3 fields";
    QTest::newRow("exception that is no drug") << "拼音例外.txt"
                                               << "丹参 参读shen\n"
                                               << ":3: 丹参 is no drug";
    QTest::newRow("exception without reason") << "拼音例外.txt"
                                              << "人参\n"
                                              << ":3: expected 2 fields";
}

void DbBuildTest::badReadingLists() {
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    write(dir.filePath("drugs/01-a.txt"), block("人参", "补气") + "\n" + block("黄芪", "补气"));
    write(dir.filePath("readings/" + file), "# 字 读音 例药\n\n" + text);
    try {
        DrugSources::load(dir.path());
        QFAIL("the lists were accepted");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(file + problem), e.what());
    }
}

void DbBuildTest::vocabularyTakesEveryTermOnce() {
    QTemporaryDir dir;
    write(dir.filePath("drugs/01-a.txt"),
          block("麻黄", "发汗散寒，平喘") + "\n" + block("桂枝", "发汗解肌，平喘"));
    write(dir.filePath("vocab/功效.txt"), "平喘\n补气\n");
    write(dir.filePath("vocab/性味.txt"), "辛\n温\n");
    const DrugSources sources = DrugSources::load(dir.path());
    QCOMPARE(sources.drugs().size(), 2);
    QCOMPARE(sources.vocabulary("功效"), (QStringList{"平喘", "补气", "发汗散寒", "发汗解肌"}));
    QCOMPARE(sources.vocabulary("性味"), (QStringList{"辛", "温"}));
}

void DbBuildTest::buildsThenKeepsTheDatabases() {
    QTemporaryDir source, out;
    write(source.filePath("drugs/01-a.txt"), block("人参", "大补元气，补脾益肺"));
    write(source.filePath("vocab/功效分类.txt"), "补虚药\n");
    QString output;
    QCOMPARE(build(source.path(), out.path(), &output), 0);
    {
        auto db = std::make_shared<Database>(out.filePath("ms.msf"), schema::referencePassword);
        auto drug = Recordset::openQuery(db, "SELECT 编号, 名称, 笔画, 图片 FROM 中药学各论");
        QCOMPARE(drug->RecordCount(), 1L);
        QCOMPARE(drug->Fields("编号").Value(), QVariant(1LL));
        QCOMPARE(drug->Fields("笔画").Text(), QString("2"));
        QVERIFY(!drug->Fields("图片").Value().isValid());
        auto ren = Recordset::openTable(db, "汉字信息");
        ren->Find("汉字='人'");
        QCOMPARE(ren->Fields("笔画数").Value(), QVariant(2LL));
        QCOMPARE(ren->Fields("全拼").Text(), QString("ren"));
        QVERIFY(ren->RecordCount() > 40000);
        auto users = Recordset::openQuery(
            std::make_shared<Database>(out.filePath("db.zpt"), schema::userPassword),
            "SELECT 类别, 用户 FROM dbdlzpt");
        QCOMPARE(users->Fields(1).Text(), QString("管理员"));
        users->MoveNext();
        QCOMPARE(users->Fields(0).Text(), QString("普通"));
    }
    // A rebuild keeps both files as they are, whatever the sources say now.
    const QByteArray before = [&] {
        QFile f(out.filePath("ms.msf"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    write(source.filePath("drugs/02-b.txt"), block("黄芪", "补气"));
    QCOMPARE(build(source.path(), out.path(), &output), 0);
    QVERIFY(output.contains("ms.msf exists, kept"));
    QVERIFY(output.contains("db.zpt exists, kept"));
    QFile f(out.filePath("ms.msf"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void DbBuildTest::nameReadingsGoIntoTheCharacterTable() {
    QTemporaryDir source, out;
    write(source.filePath("drugs/01-a.txt"), block("人参", "补气") + "\n" + block("白术", "健脾"));
    write(source.filePath("readings/药名读音.txt"), "# 字 读音 例药\n参 shen 人参\n术 zhu 白术\n");
    write(source.filePath("readings/拼音例外.txt"), "白术 只为试读例外表\n");
    const DrugSources sources = DrugSources::load(source.path());
    QCOMPARE(sources.readings().size(), 2);
    QCOMPARE(sources.readings().at(1).example, QString("白术"));
    QCOMPARE(sources.pinyinExceptions().value("白术"), QString("只为试读例外表"));
    QString output;
    QCOMPARE(build(source.path(), out.path(), &output), 0);
    QVERIFY2(output.contains("(2 read as in drug names)"), qPrintable(output));
    auto db = std::make_shared<Database>(out.filePath("ms.msf"), schema::referencePassword);
    auto characters = Recordset::openQuery(
        db, "SELECT 汉字, 全拼 FROM 汉字信息 WHERE 汉字 IN ('人', '参', '术', '苍') ORDER BY 全拼");
    QStringList rows;
    for (; !characters->IsEOF(); characters->MoveNext())
        rows << characters->Fields(0).Text() + characters->Fields(1).Text();
    // 苍 keeps Unihan's usual reading; 参 and 术 take the ones of the drug names.
    QCOMPARE(rows, (QStringList{"苍cang", "人ren", "参shen", "术zhu"}));
}

void DbBuildTest::readingsUnihanDoesNotKnowStopTheBuild_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("problem");
    QTest::newRow("reading of another character")
        << "人参"
        << "参 zhu 人参"
        << "Unihan does not read 参 as zhu (can cen shen)";
    QTest::newRow("character outside Unihan") << "人\uE000"
                                              << "\uE000 ren 人\uE000"
                                              << "\uE000 is not in Unihan";
}

void DbBuildTest::readingsUnihanDoesNotKnowStopTheBuild() {
    QFETCH(QString, name);
    QFETCH(QString, line);
    QFETCH(QString, problem);
    QTemporaryDir source, out;
    write(source.filePath("drugs/01-a.txt"), block(name, "补气"));
    write(source.filePath("readings/药名读音.txt"), line + "\n");
    QString output;
    QCOMPARE(build(source.path(), out.path(), &output), 1);
    QVERIFY2(output.contains("药名读音.txt:1: " + problem), qPrintable(output));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{});
}

void DbBuildTest::faultySourcesLeaveNoFile() {
    QTemporaryDir source, out;
    write(source.filePath("drugs/01-a.txt"), block("人参", "补气") + "\n" + block("人参", "x"));
    QString output;
    QCOMPARE(build(source.path(), out.path(), &output), 1);
    QVERIFY(output.contains("名称 人参 given twice"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{});
}

QTEST_GUILESS_MAIN(DbBuildTest)
#include "tst_dbbuild.moc"
