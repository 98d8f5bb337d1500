/*
 * Builds the text blocks that each run appends to the query report. heading() starts a block with
 * a blank line, a time stamp and the statement. Then one of noRows(), names() or
 * statisticsHeading() plus statisticsRows() adds the result. Row values are read from a Recordset
 * by row and column index.
 */
#include "query/QueryReport.h"

#include "data/Recordset.h"
#include "platform/ProgressSteps.h"

#include <QLocale>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNameColumn = QStringLiteral("名称");

// An invalid value, such as a null field, prints as an empty string.
QString text(const QVariant& value) {
    return value.isValid() ? value.toString() : QString();
}

} // namespace

namespace queryreport {

QString timeStamp(const QDateTime& when) {
    const QLocale locale;
    // The short time of most locales leaves out the seconds, which tell two runs apart.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    // For example, "h:mm AP" becomes "h:mm:ss AP". A format that already shows seconds is left as
    // it is.
    if (!timeFormat.contains(QLatin1Char('s')))
        timeFormat.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    return locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral("  ") +
           locale.toString(when.time(), timeFormat);
}

QString heading(const QDateTime& when, const QString& statement) {
    // The two leading CR LF pairs end the previous block's last line and leave one empty line
    // between blocks.
    return kCrLf + kCrLf + QLatin1Char('[') + timeStamp(when) + QLatin1Char(']') + kCrLf +
           QStringLiteral("[查询语句：]") + statement + kCrLf;
}

QString noRows() {
    return QStringLiteral("[查询结果：]未找到满足条件的记录。");
}

QString statisticsHeading(const Statistics& statistics) {
    return QStringLiteral("[统计条件：]") + statistics.condition + kCrLf +
           QStringLiteral("[分组字段：]") + statistics.grouping + kCrLf +
           QStringLiteral("[统计内容：]") + statistics.aggregates + kCrLf;
}

QString statisticsRows(Recordset& rs) {
    QString block = QStringLiteral("[统计结果：]") + kCrLf;
    const QStringList columns = rs.FieldNames();
    const long count = rs.RecordCount();
    // Each row is one line: every column as "[name] value ", in the recordset's field order.
    for (long row = 0; row < count; ++row) {
        for (int column = 0; column < columns.size(); ++column)
            block += QLatin1Char('[') + columns.at(column) + QStringLiteral("] ") +
                     text(rs.ValueAt(row, column)) + QLatin1Char(' ');
        block += kCrLf;
    }
    return block;
}

QString names(Recordset& rs, const std::function<void(int percent)>& progress) {
    QString block = QStringLiteral("[查询结果：]");
    const int column = static_cast<int>(rs.FieldNames().indexOf(kNameColumn));
    // Without a 名称 column, only the label is returned, with no count and no names.
    if (column < 0)
        return block;
    const long count = rs.RecordCount();
    block += QStringLiteral("找到满足条件的记录共：") + QString::number(count) +
             QStringLiteral("条。") + kCrLf + QStringLiteral("[详细内容：]");
    ProgressSteps steps(count, progress);
    for (long row = 0; row < count; ++row) {
        steps.step();
        block += text(rs.ValueAt(row, column));
        // Names are separated by "，" and the last is closed by "。". With no rows, the block ends
        // at "[详细内容：]".
        block += row + 1 < count ? QStringLiteral("，") : QStringLiteral("。");
    }
    return block;
}

} // namespace queryreport
