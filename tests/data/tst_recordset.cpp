// Recordsets of tables and of statements on a real keyed file: moving, reading, editing,
// finding and bookmarks.

#include "data/Database.h"
#include "data/EngineError.h"
#include "data/JetDialect.h"
#include "data/Recordset.h"
#include "support/ReferenceFixture.h"

#include <QtTest>

namespace {

// Translates a Jet statement with JetDialect and opens a recordset on the last statement of the
// translation, over the database the fixture opens. The tests pass Jet spellings here (such as `*`
// and `?` wildcards, or `top`), so they check the translated SQL and not the Jet text itself.
std::unique_ptr<Recordset> query(ReferenceFixture& fixture, const QString& jet) {
    return Recordset::openQuery(fixture.open(), JetDialect::translate(jet).last());
}

// Rewinds with MoveFirst and then collects the 名称 text of every row up to EOF. The recordset is
// left at EOF, so a caller that goes on using it must move first.
QStringList names(Recordset& rs) {
    QStringList values;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        values << rs.Fields("名称").Text();
    return values;
}

} // namespace

// Each slot named with `_data` feeds the test of the same name through QtTest. Several of them
// reuse kinds_data, so one test body runs once on the table and once on each of two statements.
class RecordsetTest : public QObject {
    Q_OBJECT

private slots:
    void kinds_data();
    void navigation();
    void navigation_data() { kinds_data(); }
    void valuesOfAnyRowLeaveTheCurrentRow();
    void valuesOfAnyRowLeaveTheCurrentRow_data() { kinds_data(); }
    void unorderedStatementsGiveTableOrder();
    void walkingBackwardReadsEveryRow();
    void walkingBackwardReadsEveryRow_data() { kinds_data(); }
    void emptyResultIsAtBothEnds();
    void emptyResultIsAtBothEnds_data() { kinds_data(); }
    void fieldsByPositionAndName();
    void fieldTypes();
    void addUpdateWritesThroughToTheFile();
    void editingAnExistingRow();
    void newRowOfAStatementReadsBack();
    void cancelUpdateOfANewRowReturnsToTheRowBefore();
    void deleteThenMoveNext();
    void staticResultsAreReadOnly();
    void find_data();
    void find();
    void findRefusesWhatIsNoCriterion_data();
    void findRefusesWhatIsNoCriterion();
    void bookmarks_data() { kinds_data(); }
    void bookmarks();
    void closedRecordsetRefusesWork();
    void manyRowsAreReadInOrder();
};

// All three sources must give the same six rows in 编号 order: 麻黄, 桂枝, 大黄, 当归, 党参, 人参. The tests fed
// by these rows compare names against that order. The two statements differ in that one filters
// and orders and the other groups, so grouped results must still be read in row order.
void RecordsetTest::kinds_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("table");
    QTest::newRow("table") << "中药学各论" << true;
    QTest::newRow("statement on one table")
        << "select * from 中药学各论 where 编号 > 0 order by 编号" << false;
    QTest::newRow("statement read whole")
        << "select 名称, 编号 from 中药学各论 group by 名称, 编号 order by 编号" << false;
}

// The `table` flag from the data row chooses between opening the table by name and running the
// source through query().
static std::unique_ptr<Recordset> openSource(ReferenceFixture& fixture, const QString& source,
                                             bool table) {
    return table ? Recordset::openTable(fixture.open(), source) : query(fixture, source);
}

// Positions count from 1. Past either end, AbsolutePosition gives PosEOF or PosBOF instead of a
// row number. For example, after MoveLast on row 6 (人参), a MoveNext reaches EOF, and a second
// MoveNext throws.
void RecordsetTest::navigation() {
    QFETCH(QString, source);
    QFETCH(bool, table);
    ReferenceFixture fixture;
    auto rs = openSource(fixture, source, table);
    QVERIFY(!rs->IsBOF());
    QVERIFY(!rs->IsEOF());
    QCOMPARE(rs->AbsolutePosition(), 1L);
    QCOMPARE(rs->Fields("名称").Text(), QString("麻黄"));
    rs->MoveNext();
    QCOMPARE(rs->Fields("名称").Text(), QString("桂枝"));
    QCOMPARE(rs->AbsolutePosition(), 2L);
    rs->MoveLast();
    QCOMPARE(rs->Fields("名称").Text(), QString("人参"));
    // RecordCount is read after MoveLast, where all six rows have been passed.
    QCOMPARE(rs->RecordCount(), 6L);
    rs->MoveNext();
    QVERIFY(rs->IsEOF());
    QCOMPARE(rs->AbsolutePosition(), Recordset::PosEOF);
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->MoveNext());
    // With no current row, reading a field throws, just as moving further does.
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->Fields(1).Value());
    rs->MoveFirst();
    // From the first row, MovePrevious reaches BOF only; EOF stays false, so the two flags are
    // separate.
    rs->MovePrevious();
    QVERIFY(rs->IsBOF());
    QVERIFY(!rs->IsEOF());
    QCOMPARE(rs->AbsolutePosition(), Recordset::PosBOF);
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->MovePrevious());
    // The position is 1-based: 4 lands on the fourth row, 当归, after 麻黄, 桂枝 and 大黄.
    rs->SetAbsolutePosition(4);
    QCOMPARE(rs->Fields("名称").Text(), QString("当归"));
}

// ValueAt takes a 0-based row index and a column index taken from FieldNames. Row 5 is the sixth
// row (人参) and row 0 is the first (麻黄). Reading them must not move the recordset off position 2.
void RecordsetTest::valuesOfAnyRowLeaveTheCurrentRow() {
    QFETCH(QString, source);
    QFETCH(bool, table);
    ReferenceFixture fixture;
    auto rs = openSource(fixture, source, table);
    rs->SetAbsolutePosition(2);
    QCOMPARE(rs->ValueAt(5, rs->FieldNames().indexOf("名称")), QVariant("人参"));
    QCOMPARE(rs->ValueAt(0, rs->FieldNames().indexOf("名称")), QVariant("麻黄"));
    QCOMPARE(rs->AbsolutePosition(), 2L);
    // Row 6 is one past the last 0-based index and column 99 is past the 30 columns; both throw
    // instead of reading.
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->ValueAt(6, 0));
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->ValueAt(0, 99));
}

// Each call runs names() on a temporary recordset, which is destroyed at the end of the full
// expression.
void RecordsetTest::unorderedStatementsGiveTableOrder() {
    // 拼音 is indexed, so the engine finds these rows in initials order; they come in the
    // table's own order all the same.
    ReferenceFixture fixture;
    QCOMPARE(names(*query(fixture, "select 名称 from 中药学各论 where 拼音 like 'd%%'")),
             (QStringList{"大黄", "当归", "党参"}));
    QCOMPARE(names(*query(fixture, "select 名称 from 中药学各论")),
             (QStringList{"麻黄", "桂枝", "大黄", "当归", "党参", "人参"}));
    // `top 2` keeps the first two matches in table order, not in the order an index might give.
    QCOMPARE(names(*query(fixture, "select top 2 名称 from 中药学各论 where 笔画 like '1%%'")),
             (QStringList{"麻黄", "桂枝"}));
}

// MoveLast comes first so that RecordCount covers every row. Then n reads and n MovePrevious calls
// walk from row 6 down past row 1, and the last call must land on BOF.
void RecordsetTest::walkingBackwardReadsEveryRow() {
    QFETCH(QString, source);
    QFETCH(bool, table);
    ReferenceFixture fixture;
    auto rs = openSource(fixture, source, table);
    QStringList seen;
    rs->MoveLast();
    const long n = rs->RecordCount();
    for (long i = 0; i < n; ++i) {
        seen << rs->Fields("名称").Text();
        rs->MovePrevious();
    }
    QVERIFY(rs->IsBOF());
    QCOMPARE(seen, (QStringList{"人参", "党参", "当归", "大黄", "桂枝", "麻黄"}));
}

// The fixture gets an empty drug list, so each source opens with no rows. BOF and EOF are both
// true at once. MoveFirst and MoveLast do not throw, and they leave both flags set.
void RecordsetTest::emptyResultIsAtBothEnds() {
    QFETCH(QString, source);
    QFETCH(bool, table);
    ReferenceFixture fixture(QList<FixtureDrug>{});
    auto rs = openSource(fixture, source, table);
    QVERIFY(rs->IsEOF());
    QVERIFY(rs->IsBOF());
    QCOMPARE(rs->RecordCount(), 0L);
    rs->MoveFirst();
    rs->MoveLast();
    QVERIFY(rs->IsEOF() && rs->IsBOF());
    // With no current row there is nothing to bookmark, so Bookmark throws.
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->Bookmark());
}

// The table name is given in brackets here; openTable accepts it just as it accepts the bare name
// used elsewhere.
void RecordsetTest::fieldsByPositionAndName() {
    ReferenceFixture fixture;
    auto rs = Recordset::openTable(fixture.open(), "[中药学各论]");
    QCOMPARE(rs->FieldCount(), 30);
    QCOMPARE(rs->Fields(0).Name(), QString("编号"));
    QCOMPARE(rs->Fields(1).Name(), QString("名称"));
    QCOMPARE(rs->Fields(6).Name(), QString("功效分类"));
    QCOMPARE(rs->Fields(7).Name(), QString("笔画"));
    QCOMPARE(rs->Fields(8).Name(), QString("拼音"));
    QCOMPARE(rs->Fields(15).Name(), QString("药理作用"));
    QCOMPARE(rs->Fields(19).Name(), QString("主治"));
    QCOMPARE(rs->Fields(29).Name(), QString("图片"));
    // 编号 comes back as a 64-bit integer (`1LL`), so a comparison with a plain int QVariant would
    // not match.
    QCOMPARE(rs->Fields(0).Value(), QVariant(1LL));
    QCOMPARE(rs->Fields("拼音").Value(), QVariant("MH"));
    // An empty 英文名 reads as an invalid QVariant, while Text turns it into an empty string.
    QVERIFY(!rs->Fields("英文名").Value().isValid());
    QCOMPARE(rs->Fields("英文名").Text(), QString());
    // Index 30 is one past the last of the 30 fields and 没有 is not a column; both throw instead of
    // giving a null field.
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->Fields(30));
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->Fields("没有"));
}

// Table columns get their type from the declared column type. The aggregate columns aliased n and
// m get Integer and Text from the values they produce. fromDeclaredType can also be called on its
// own.
void RecordsetTest::fieldTypes() {
    ReferenceFixture fixture;
    auto rs = Recordset::openTable(fixture.open(), "中药学各论");
    QCOMPARE(rs->Fields("名称").Type(), fieldtype::Text);
    QCOMPARE(rs->Fields("药材鉴别").Type(), fieldtype::LongText);
    QCOMPARE(rs->Fields("编号").Type(), fieldtype::Integer);
    auto counted = query(fixture, "select count(*) AS n, max(名称) AS m from 中药学各论");
    QCOMPARE(counted->Fields("n").Type(), fieldtype::Integer);
    QCOMPARE(counted->Fields("m").Type(), fieldtype::Text);
    QCOMPARE(counted->Fields("n").Value(), QVariant(6LL));
    QCOMPARE(fieldtype::fromDeclaredType("DATETIME"), fieldtype::Date);
    QCOMPARE(fieldtype::fromDeclaredType("REAL"), fieldtype::Double);
}

// The move handler counts moves, and AddNew must count as exactly one. While the new row is open
// it is neither BOF nor EOF. The text "7" set on 编号 reads back as the integer 7. After Update the
// row is the seventh of seven and the recordset stays on it.
void RecordsetTest::addUpdateWritesThroughToTheFile() {
    ReferenceFixture fixture;
    auto rs = Recordset::openTable(fixture.open(), "中药学各论");
    int moves = 0;
    rs->setMoveHandler([&] { ++moves; });
    rs->AddNew();
    QCOMPARE(moves, 1);
    QCOMPARE(rs->EditMode(), int(Recordset::EditAdd));
    QVERIFY(!rs->IsEOF() && !rs->IsBOF());
    rs->Fields("名称").SetValue("黄芪");
    rs->Fields("功效分类").SetValue("补虚药");
    rs->Fields(0).SetValue("7");
    QCOMPARE(rs->Fields("名称").Text(), QString("黄芪"));
    rs->Update();
    QCOMPARE(rs->EditMode(), int(Recordset::EditNone));
    QCOMPARE(rs->RecordCount(), 7L);
    QCOMPARE(rs->AbsolutePosition(), 7L);
    QCOMPARE(rs->Fields(0).Value(), QVariant(7LL));

    // A second Database object, built from the file path and password, reads the row through the
    // file itself, not through the recordset that wrote it.
    auto again = Recordset::openQuery(
        std::make_shared<Database>(fixture.referencePath(), fixture.open()->password()),
        "SELECT 名称 FROM 中药学各论 WHERE 编号 = 7");
    QCOMPARE(again->Fields(0).Text(), QString("黄芪"));
}

// Filtered on 补虚药 and ordered by 编号, MoveNext lands on the class's second row. The change written
// there is later found at table position 5, 党参.
void RecordsetTest::editingAnExistingRow() {
    ReferenceFixture fixture;
    auto rs = query(fixture, "select * from 中药学各论 where 功效分类='补虚药' order by 编号");
    rs->MoveNext();
    rs->Fields("拼音").SetValue("DANGSHEN");
    QCOMPARE(rs->EditMode(), int(Recordset::EditInProgress));
    rs->MoveNext(); // leaving the row keeps its change
    QCOMPARE(rs->EditMode(), int(Recordset::EditNone));
    rs->MovePrevious();
    QCOMPARE(rs->Fields("拼音").Text(), QString("DANGSHEN"));
    // CancelUpdate drops only the change that has not been committed ("XX"). The value committed
    // by leaving the row stays.
    rs->Fields("拼音").SetValue("XX");
    rs->CancelUpdate();
    QCOMPARE(rs->Fields("拼音").Text(), QString("DANGSHEN"));
    auto table = Recordset::openTable(fixture.open(), "中药学各论");
    table->SetAbsolutePosition(5);
    QCOMPARE(table->Fields("拼音").Text(), QString("DANGSHEN"));
}

void RecordsetTest::newRowOfAStatementReadsBack() {
    // A row added through a statement's recordset need not meet the statement; it is still
    // the recordset's last row.
    ReferenceFixture fixture;
    // Two rows match at first. After the add, RecordCount is 3 and names() ends with 山药, even
    // though 山药 is in a different class.
    auto rs = query(fixture, "select * from 中药学各论 where 功效分类='解表药' order by 编号");
    QCOMPARE(rs->Fields("名称").Text(), QString("麻黄"));
    rs->AddNew();
    rs->Fields("名称").SetValue("山药");
    rs->Fields("功效分类").SetValue("补虚药");
    rs->Update();
    QCOMPARE(rs->RecordCount(), 3L);
    rs->MoveFirst();
    QCOMPARE(names(*rs), (QStringList{"麻黄", "桂枝", "山药"}));
}

// From row 3, AddNew and then CancelUpdate return to row 3 (大黄). The count stays at 6, so nothing
// was written.
void RecordsetTest::cancelUpdateOfANewRowReturnsToTheRowBefore() {
    ReferenceFixture fixture;
    auto rs = Recordset::openTable(fixture.open(), "中药学各论");
    rs->SetAbsolutePosition(3);
    rs->AddNew();
    rs->Fields("名称").SetValue("不存");
    rs->CancelUpdate();
    QCOMPARE(rs->Fields("名称").Text(), QString("大黄"));
    QCOMPARE(rs->RecordCount(), 6L);
}

// Deleting row 2 (桂枝) leaves no current row until a move, so a field read throws. MoveNext then
// goes to the row that followed, 大黄.
void RecordsetTest::deleteThenMoveNext() {
    ReferenceFixture fixture;
    auto rs = Recordset::openTable(fixture.open(), "中药学各论");
    rs->SetAbsolutePosition(2);
    rs->Delete();
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->Fields(1).Value());
    rs->MoveNext();
    QCOMPARE(rs->Fields("名称").Text(), QString("大黄"));
    QCOMPARE(rs->RecordCount(), 5L);
    // Deleting the last row (人参) and moving on reaches EOF. MoveLast then finds 党参 as the new last
    // row, and a fresh table recordset lists four rows.
    rs->MoveLast();
    rs->Delete();
    rs->MoveNext();
    QVERIFY(rs->IsEOF());
    rs->MoveLast();
    QCOMPARE(rs->Fields("名称").Text(), QString("党参"));
    QCOMPARE(names(*Recordset::openTable(fixture.open(), "中药学各论")),
             (QStringList{"麻黄", "大黄", "当归", "党参"}));
}

// A grouped statement with an aggregate has no rows to write back, so setting a value, adding and
// deleting all throw.
void RecordsetTest::staticResultsAreReadOnly() {
    ReferenceFixture fixture;
    auto rs = query(fixture, "select 功效分类, count(*) from 中药学各论 group by 功效分类");
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->Fields(0).SetValue("x"));
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->AddNew());
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->Delete());
}

// Each case gives a 1-based starting position, a criterion and the expected 名称. An empty `found`
// means Find must end at EOF. The same cases run on the table, an ordered statement and a grouped
// statement.
void RecordsetTest::find_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("table");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QString>("found"); // empty: EOF

    const QString keyed = "select * from 中药学各论 order by 编号";
    const QString whole =
        "select 名称, 拼音, 编号 from 中药学各论 group by 名称, 拼音, 编号 order by 编号";
    for (const auto& [label, source, table] :
         {std::tuple{"table", QString("中药学各论"), true}, std::tuple{"keyed", keyed, false},
          std::tuple{"whole", whole, false}}) {
        // Row names are the source label joined to the case name, for example "keyed: like".
        const QByteArray l = label;
        QTest::newRow(l + ": first row") << source << table << 1 << "名称='麻黄'"
                                         << "麻黄";
        QTest::newRow(l + ": later row") << source << table << 1 << "名称='党参'"
                                         << "党参";
        // Find starts at the current row itself. Starting at 4, which is 当归, finds 当归 without
        // moving on.
        QTest::newRow(l + ": current row counts") << source << table << 4 << "名称='当归'"
                                                  << "当归";
        // Find searches only forward. From row 5 it never reaches 当归 at row 4, so it ends at EOF.
        QTest::newRow(l + ": only forward") << source << table << 5 << "名称='当归'"
                                            << "";
        QTest::newRow(l + ": no match") << source << table << 1 << "名称='没有'"
                                        << "";
        QTest::newRow(l + ": like") << source << table << 1 << "拼音 like 'd%'"
                                    << "大黄";
        // Only 党参 has 编号 5, so `编号 > 4` first meets it at row 5.
        QTest::newRow(l + ": number") << source << table << 1 << "编号 > 4"
                                      << "党参";
        // The doubled apostrophe is the quoted form of one apostrophe. No name contains one, so
        // Find ends at EOF and nothing fails.
        QTest::newRow(l + ": apostrophe") << source << table << 1 << "名称='It''s'"
                                          << "";
        QTest::newRow(l + ": Jet wildcards") << source << table << 1 << "拼音 like 'd*'"
                                             << "大黄";
        // `?` stands for one character. From row 4, the first two-character name ending in 参 is 党参
        // at row 5.
        QTest::newRow(l + ": one character") << source << table << 4 << "名称 like '?参'"
                                             << "党参";
        // `<>` from row 1 skips 麻黄 and stops at 桂枝. The bracketed column name is read like the
        // bare one.
        QTest::newRow(l + ": bracketed column") << source << table << 1 << "[名称] <> '麻黄'"
                                                << "桂枝";
    }
}

// Each case names the EngineError number and description that Find must raise. A value without
// quotes and two criteria joined by AND both give 3001 with the criterion quoted in the text. An
// unknown column gives 3265.
void RecordsetTest::findRefusesWhatIsNoCriterion_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("table");
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");

    const QString keyed = "select * from 中药学各论 order by 编号";
    const QString whole =
        "select 名称, 拼音, 编号 from 中药学各论 group by 名称, 拼音, 编号 order by 编号";
    const QString notFound = "在对应所需名称或序数的集合中，未找到项目。";
    for (const auto& [label, source, table] :
         {std::tuple{"table", QString("中药学各论"), true}, std::tuple{"keyed", keyed, false},
          std::tuple{"whole", whole, false}}) {
        const QByteArray l = label;
        QTest::newRow(l + ": bare word")
            << source << table << "名称 = 麻黄" << 3001 << "条件“名称 = 麻黄”无效。";
        QTest::newRow(l + ": two criteria") << source << table << "名称 = '麻黄' AND 编号 = 1"
                                            << 3001 << "条件“名称 = '麻黄' AND 编号 = 1”无效。";
        QTest::newRow(l + ": unknown column")
            << source << table << "没有 = '麻黄'" << 3265 << notFound;
    }
}

// The QFAIL line runs only if Find returns without throwing.
void RecordsetTest::findRefusesWhatIsNoCriterion() {
    // Every kind of recordset reads criteria alike, and a refused one leaves the current row.
    QFETCH(QString, source);
    QFETCH(bool, table);
    QFETCH(QString, criteria);
    QFETCH(int, number);
    QFETCH(QString, description);
    ReferenceFixture fixture;
    auto rs = openSource(fixture, source, table);
    rs->SetAbsolutePosition(2);
    try {
        rs->Find(criteria);
        QFAIL("the criterion was taken");
    } catch (const EngineError& e) {
        QCOMPARE(e.number(), number);
        QCOMPARE(e.description(), description);
    }
    QCOMPARE(rs->AbsolutePosition(), 2L);
}

// The move handler is set after SetAbsolutePosition, so only Find's own move is counted. The count
// must be exactly 1 whether a row is found or Find ends at EOF.
void RecordsetTest::find() {
    QFETCH(QString, source);
    QFETCH(bool, table);
    QFETCH(int, start);
    QFETCH(QString, criteria);
    QFETCH(QString, found);
    ReferenceFixture fixture;
    auto rs = openSource(fixture, source, table);
    rs->SetAbsolutePosition(start);
    int moves = 0;
    rs->setMoveHandler([&] { ++moves; });
    rs->Find(criteria);
    QCOMPARE(moves, 1);
    if (found.isEmpty())
        QVERIFY(rs->IsEOF());
    else
        QCOMPARE(rs->Fields("名称").Text(), found);
}

// A bookmark taken at row 5 (党参) brings the recordset back there from the first row, and
// AbsolutePosition agrees. 99999 matches no row and throws.
void RecordsetTest::bookmarks() {
    QFETCH(QString, source);
    QFETCH(bool, table);
    ReferenceFixture fixture;
    auto rs = openSource(fixture, source, table);
    rs->SetAbsolutePosition(5);
    const QVariant mark = rs->Bookmark();
    rs->MoveFirst();
    rs->SetBookmark(mark);
    QCOMPARE(rs->Fields("名称").Text(), QString("党参"));
    QCOMPARE(rs->AbsolutePosition(), 5L);
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->SetBookmark(QVariant(99999LL)));
}

// State is 1 while open and 0 after Close. A closed recordset refuses moves, and a second Close
// throws instead of being ignored.
void RecordsetTest::closedRecordsetRefusesWork() {
    ReferenceFixture fixture;
    auto rs = Recordset::openTable(fixture.open(), "中药学各论");
    QCOMPARE(rs->State(), 1);
    rs->Close();
    QCOMPARE(rs->State(), 0);
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->MoveNext());
    QVERIFY_THROWS_EXCEPTION(EngineError, rs->Close());
}

// The names are zero-padded to four digits, so their text order matches their numeric order.
// FixtureDrug takes the name, initials, strokes and class, as the other fixtures show.
void RecordsetTest::manyRowsAreReadInOrder() {
    // More rows than one batch of keys or values, read forward and backward.
    QList<FixtureDrug> drugs;
    for (int i = 0; i < 1500; ++i)
        drugs.append({QString("药%1").arg(i, 4, 10, QChar('0')), "Y", QString::number(i % 30),
                      QString("类%1").arg(i % 3)});
    ReferenceFixture fixture(drugs);
    auto rs = Recordset::openTable(fixture.open(), "中药学各论");
    long n = 0;
    for (; !rs->IsEOF(); rs->MoveNext()) {
        QCOMPARE(rs->Fields(1).Text(), QString("药%1").arg(n, 4, 10, QChar('0')));
        ++n;
    }
    QCOMPARE(n, 1500L);
    // Class 类1 holds i = 1, 4, 7, … 1498, which is 500 rows. Sorted by name descending, the last
    // row is 药0001. Walking back then reads 药0001, 药0004, and so on, that is 1 + 3i.
    auto cls = query(fixture, "select * from 中药学各论 where 功效分类='类1' order by 名称 desc");
    QCOMPARE(cls->RecordCount(), 500L);
    cls->MoveLast();
    for (long i = 0; i < 500; ++i) {
        QCOMPARE(cls->Fields(1).Text(), QString("药%1").arg(1 + 3 * i, 4, 10, QChar('0')));
        cls->MovePrevious();
    }
}

QTEST_GUILESS_MAIN(RecordsetTest)
#include "tst_recordset.moc"
