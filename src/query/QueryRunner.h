#pragma once

#include "query/QueryReport.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class MainHost;
class Recordset;
class ResultWindows;

// Runs statements of the query builder on the main window's data control: the rows go to the
// result grid and a block about them is appended to the report (see queryreport). A statement
// is run once; the names of its rows are read as one pass and appended in one step, and the
// grid reads only the rows it shows.
class QueryRunner {
public:
    QueryRunner(MainHost& host, const ResultWindows& windows);

    // The clock of the report's time stamps.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // Runs a statement of the statement box, with a statistics block when statistics are set.
    // A statement that would do more than read rows is refused with a warning and touches
    // nothing; a failing one shows the engine's description, and the report keeps what it
    // had. True when the statement ran.
    bool run(const QString& statement, const std::optional<queryreport::Statistics>& statistics);

    // Runs a statement of the history again. A statement with an aggregate function (Count,
    // Min, Max, Avg, Sum, as written) is reported as statistics rows. A statement that fails
    // or finds no rows ends without a word.
    void replay(const QString& statement);

    // Runs a keyword search, reported like a run without statistics; with no rows the grid
    // stays empty.
    void search(const QString& statement);

private:
    // Why the statement may not run, or "" (the engine is asked without running it).
    QString refusal(const QString& statement);
    // Detaches the grid and opens the statement on the data control.
    Recordset& open(const QString& statement);
    QString names(Recordset& rs);
    void finish();

    MainHost& host_;
    const ResultWindows& windows_;
    std::function<QDateTime()> clock_;
};
