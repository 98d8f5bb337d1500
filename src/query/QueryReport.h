#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class Recordset;

// The texts of the query report: every run of a statement appends one block, for example
//
//   [2003-5-1  10:20:30]
//   [查询语句：]SELECT  中药学各论.名称 …
//   [查询结果：]找到满足条件的记录共：2条。
//   [详细内容：]人参，黄芪。
//
// after an empty line; lines end in CR LF. A statistics run lists every row instead of the
// names, each column as "[name] value ".
namespace queryreport {

// The clauses a statistics block names: condition, grouping field and aggregates.
struct Statistics {
    QString condition;
    QString grouping;
    QString aggregates;
};

// The date and time as the block's first line shows them: the short date, two blanks, and
// the time with seconds.
QString timeStamp(const QDateTime& when);

// The start of every block: an empty line, the time stamp and the statement.
QString heading(const QDateTime& when, const QString& statement);

// What a statement that found no rows adds to its heading.
QString noRows();

// What a statistics run adds before its rows: the clauses it counted by.
QString statisticsHeading(const Statistics& statistics);

// "[统计结果：]" and every row: each column as "[" + name + "] " + value + " ", then CR LF.
QString statisticsRows(Recordset& rs);

// "[查询结果：]" and, when the rows have a column "名称", their number and every name, the
// names joined by "，" and closed by "。". progress hears each percentage of the rows read.
QString names(Recordset& rs, const std::function<void(int percent)>& progress);

} // namespace queryreport
