#include "data/EngineMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <iterator>
#include <utility>
#include <vector>

namespace enginemessages {

namespace {

// One message of the engine and its Chinese text; %1, %2 … stand for the captured parts.
struct Pattern {
    QRegularExpression english;
    QString chinese;
};

// The engine's messages that have a Chinese text of their own, as anchored patterns.
constexpr std::pair<const char*, const char*> kMessages[] = {
    // Statements the engine cannot read.
    {R"re(near "(.*)": syntax error)re", "语法错误：在“%1”附近。"},
    {R"re(incomplete input)re", "语法错误：语句不完整。"},
    {R"re(unrecognized token: "(.*)")re", "语法错误：无法识别的符号“%1”。"},
    {R"re(parser stack overflow)re", "语句嵌套的层次太多。"},
    {R"re(Expression tree is too large \(maximum depth (\d+)\))re",
     "表达式嵌套的层次太多（最多 %1 层）。"},
    // Names that do not resolve.
    {R"re(no such table: (.*))re", "找不到表“%1”。"},
    {R"re(no such column: (.*))re", "找不到列“%1”。"},
    {R"re(no such function: (.*))re", "找不到函数“%1”。"},
    {R"re(no such collation sequence: (.*))re", "找不到排序规则“%1”。"},
    {R"re(no such index: (.*))re", "找不到索引“%1”。"},
    {R"re(no such view: (.*))re", "找不到视图“%1”。"},
    {R"re((?:no such|unknown) database:? (.*))re", "找不到数据库“%1”。"},
    {R"re(ambiguous column name: (.*))re", "列名“%1”不明确：不止一个表中有这一列。"},
    {R"re(table (.*) has no column named (.*))re", "表“%1”中没有名为“%2”的列。"},
    // Statements that do not fit the tables.
    {R"re(table (.*) already exists)re", "表“%1”已存在。"},
    {R"re(index (.*) already exists)re", "索引“%1”已存在。"},
    {R"re(duplicate column name: (.*))re", "列名“%1”重复。"},
    {R"re(table (.*) has (\d+) columns but (\d+) values were supplied)re",
     "表“%1”有 %2 列，但给出了 %3 个值。"},
    {R"re((\d+) values for (\d+) columns)re", "给出了 %1 个值，但要填 %2 列。"},
    {R"re(wrong number of arguments to function (.*)\(\))re", "函数“%1”的参数个数不对。"},
    {R"re(misuse of aggregate(?: function)?:? (.*)\(\))re", "聚合函数“%1”用错了地方。"},
    {R"re(aggregate functions are not allowed in the GROUP BY clause)re",
     "GROUP BY 子句中不能使用聚合函数。"},
    {R"re(a GROUP BY clause is required before HAVING)re",
     "使用 HAVING 子句之前必须有 GROUP BY 子句。"},
    {R"re((\d+)(?:st|nd|rd|th) (ORDER|GROUP) BY term out of range - should be between 1 and (\d+))re",
     "第 %1 个 %2 BY 项超出范围，应在 1 到 %3 之间。"},
    {R"re((?:sub-select returns (\d+) columns - expected 1))re",
     "子查询返回了 %1 列，这里只能返回 1 列。"},
    {R"re(only a single result allowed for a SELECT that is part of an expression)re",
     "作为表达式一部分的子查询只能返回 1 列。"},
    {R"re(SELECTs to the left and right of (.*) do not have the same number of result columns)re",
     "%1 两侧的 SELECT 返回的列数不同。"},
    {R"re(ORDER BY clause should come after (.*) not before)re",
     "ORDER BY 子句应在 %1 之后，而不是之前。"},
    {R"re(LIMIT clause should come after (.*) not before)re",
     "LIMIT 子句应在 %1 之后，而不是之前。"},
    {R"re(row value misused)re", "行值用错了地方。"},
    {R"re(no tables specified)re", "没有指定表。"},
    {R"re(too many columns (?:in result set|on .*))re", "列太多。"},
    {R"re(too many terms in compound SELECT)re", "复合查询中的 SELECT 太多。"},
    {R"re(too many SQL variables)re", "语句中的参数太多。"},
    {R"re(integer overflow)re", "整数溢出。"},
    {R"re(table (.*) may not be (?:modified|dropped|altered|indexed))re", "表“%1”不能更改。"},
    {R"re(cannot modify (.*) because it is a view)re", "“%1”是视图，不能修改。"},
    {R"re(object name reserved for internal use: (.*))re", "名称“%1”留作数据库内部使用。"},
    // Transactions and attached files.
    {R"re(cannot start a transaction within a transaction)re", "不能在事务中再开始事务。"},
    {R"re(cannot (?:commit|rollback) - no transaction is active)re", "没有正在进行的事务。"},
    {R"re(cannot ATTACH database within transaction)re", "事务进行中不能附加数据库。"},
    {R"re(database (.*) is already in use)re", "数据库名“%1”已在使用中。"},
    {R"re(too many attached databases - max (\d+))re", "附加的数据库太多（最多 %1 个）。"},
    {R"re(unable to open database: (.*))re", "无法打开数据库文件“%1”。"},
    {R"re(cannot DETACH database (.*))re", "无法分离数据库“%1”。"},
    // Constraints.
    {R"re(UNIQUE constraint failed: (.*))re", "违反唯一性约束：“%1”的值重复。"},
    {R"re(PRIMARY KEY must be unique)re", "违反唯一性约束：主键的值重复。"},
    {R"re(NOT NULL constraint failed: (.*))re", "“%1”不能为空。"},
    {R"re(CHECK constraint failed: (.*))re", "不符合检查约束“%1”。"},
    {R"re(FOREIGN KEY constraint failed)re", "违反外键约束。"},
    // Locks.
    {R"re(database table is locked: (.*))re", "数据表“%1”被锁定，请稍后再试。"},
    {R"re(database schema is locked: (.*))re", "数据库“%1”的结构被锁定，请稍后再试。"},
    {R"re(malformed database schema \((.*)\).*)re", "数据库结构已损坏（%1）。"},
    {R"re(unsupported file format)re", "不支持的数据库文件格式。"},
    {R"re(SQL logic error or missing database)re", "SQL 逻辑错误，或者数据库不存在。"},
};

const std::vector<Pattern>& patterns() {
    static const std::vector<Pattern> table = [] {
        std::vector<Pattern> compiled;
        compiled.reserve(std::size(kMessages));
        for (const auto& [english, chinese] : kMessages)
            compiled.push_back({QRegularExpression(QRegularExpression::anchoredPattern(
                                    QString::fromUtf8(english))),
                                QString::fromUtf8(chinese)});
        return compiled;
    }();
    return table;
}

// The Chinese text with %1, %2 … replaced in one pass, so that a captured name holding "%2"
// stays as it is.
QString filledIn(const QString& chinese, const QRegularExpressionMatch& match) {
    static const QRegularExpression placeholder(QStringLiteral("%(\\d)"));
    QString sentence;
    qsizetype done = 0;
    for (auto it = placeholder.globalMatch(chinese); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        sentence += chinese.mid(done, found.capturedStart() - done);
        sentence += match.captured(found.captured(1).toInt());
        done = found.capturedEnd();
    }
    return sentence + chinese.mid(done);
}

// The kind of failure that each primary result code stands for; %1 is the file.
QString byCode(int code) {
    switch (code) {
    case 2:
        return QStringLiteral("数据库引擎内部出错。");
    case 3:
        return QStringLiteral("没有访问数据库文件“%1”的权限。");
    case 4:
        return QStringLiteral("操作已中止。");
    case 5:
        return QStringLiteral("数据库文件“%1”正被其他程序锁定，请稍后再试。");
    case 6:
        return QStringLiteral("数据表被锁定，请稍后再试。");
    case 7:
        return QStringLiteral("内存不足。");
    case 8:
        return QStringLiteral("数据库文件“%1”是只读的，不能写入。");
    case 9:
        return QStringLiteral("操作被中断。");
    case 10:
        return QStringLiteral("读写数据库文件“%1”时磁盘出错。");
    case 11:
        return QStringLiteral("数据库文件“%1”已损坏。");
    case 13:
        return QStringLiteral("磁盘已满，无法写入数据库文件“%1”。");
    case 14:
        return QStringLiteral("无法打开数据库文件“%1”。");
    case 15:
        return QStringLiteral("数据库文件“%1”的锁定出错。");
    case 16:
        return QStringLiteral("数据表中没有数据。");
    case 17:
        return QStringLiteral("数据库结构已改变，请重试。");
    case 18:
        return QStringLiteral("文本或二进制数据太长。");
    case 19:
        return QStringLiteral("违反约束条件。");
    case 20:
        return QStringLiteral("数据类型不匹配。");
    case 21:
        return QStringLiteral("数据库引擎的调用顺序有误。");
    case 22:
        return QStringLiteral("系统不支持大文件。");
    case 23:
        return QStringLiteral("没有得到授权。");
    case 24:
        return QStringLiteral("附加数据库的格式有误。");
    case 25:
        return QStringLiteral("参数序号超出范围。");
    case 26:
        return QStringLiteral(
            "不可识别的数据库格式“%1”：文件已损坏，或者不是用本程序的密码保护的数据库。");
    default:
        return QStringLiteral("数据库引擎出错。");
    }
}

} // namespace

QString numbered(const QString& sentence, int number) {
    return sentence + QStringLiteral("（错误号 %1）").arg(number);
}

QString displayPath(const QString& file) {
    return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
}

QString describe(int code, const QString& engineText, const QString& file) {
    const int primary = code & 0xff;
    for (const Pattern& pattern : patterns()) {
        const QRegularExpressionMatch match = pattern.english.match(engineText);
        if (!match.hasMatch())
            continue;
        return numbered(filledIn(pattern.chinese, match), primary);
    }
    if (primary == 1)
        return numbered(QStringLiteral("SQL 语句有误：%1。").arg(engineText), primary);
    QString sentence = byCode(primary);
    if (sentence.contains(QLatin1String("%1")))
        sentence = sentence.arg(displayPath(file));
    return numbered(sentence, primary);
}

} // namespace enginemessages
