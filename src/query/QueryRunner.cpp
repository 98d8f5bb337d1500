/*
 * Each entry point (run, replay, search) opens one statement on the host's data control and builds
 * one report block, headed by the clock's time and the statement. It appends that block through
 * ResultWindows and then binds the grid to the control again. run and replay first pass the
 * statement through refusal, which joins the text guard to a trial preparation on the engine;
 * search goes straight to open. open unbinds the grid before the record source changes. run and
 * search reset the progress bar and status panel through finish, whether the statement succeeded
 * or the engine failed; replay never calls finish.
 */
#include "query/QueryRunner.h"

#include "data/ConnectionStrings.h"
#include "data/DataControl.h"
#include "data/Database.h"
#include "data/EngineError.h"
#include "data/Recordset.h"
#include "platform/MainHost.h"
#include "platform/PointerShape.h"
#include "platform/Prompter.h"
#include "query/ResultWindows.h"
#include "query/StatementGuard.h"

namespace {

// The words by which a replayed statement is taken for statistics.
bool hasAggregate(const QString& statement) {
    // The match is on any part of the text and by case: "count(x)" is not taken for statistics,
    // and any word that contains "Max" is.
    for (const char* word : {"Count", "Min", "Max", "Avg", "Sum"})
        if (statement.contains(QLatin1String(word)))
            return true;
    return false;
}

} // namespace

QueryRunner::QueryRunner(MainHost& host, const ResultWindows& windows)
    : host_(host), windows_(windows), clock_([] { return QDateTime::currentDateTime(); }) {}

// The text guard runs first and needs no database. Only a statement that it lets through is
// prepared on the engine. With an empty connection string, the engine is not asked and the text
// guard's answer stands.
QString QueryRunner::refusal(const QString& statement) {
    QString why = statementguard::refusal(statement);
    const QString& connection = host_.dataControl().ConnectionString();
    if (why.isEmpty() && !connection.isEmpty()) {
        // The database is reached with the data source and the password taken from the data
        // control's own connection string, so the preparation sees the tables that the statement
        // will run on.
        const std::shared_ptr<Database> db =
            Database::shared(connection::dataSource(connection), connection::password(connection));
        // engineRefusal can throw EngineError. The error goes past refusal to the catch blocks of
        // run and replay.
        why = statementguard::engineRefusal(*db, statement);
    }
    return why;
}

// The grid is unbound before the record source changes. It is bound again only by showGrid, after
// the report block is written.
Recordset& QueryRunner::open(const QString& statement) {
    windows_.detachGrid();
    DataControl& adodc1 = host_.dataControl();
    adodc1.SetCommandType(DataControl::SqlText);
    adodc1.SetRecordSource(statement);
    adodc1.Refresh();
    return *adodc1.Recordset();
}

QString QueryRunner::names(Recordset& rs) {
    // The callback passes each percent of the name reading on to the host's progress bar.
    return queryreport::names(rs, [this](int percent) { host_.setProgress(percent); });
}

// Shared by run and search, on both their success and failure paths.
void QueryRunner::finish() {
    host_.hideProgress();
    host_.setStatusText(MainHost::StatePanel, QString());
}

bool QueryRunner::run(const QString& statement,
                      const std::optional<queryreport::Statistics>& statistics) {
    PointerShape busy;
    try {
        const QString why = refusal(statement);
        // A refused statement returns before ProgressBarResite and open, so the grid, the report
        // and the progress bar stay as they were.
        if (!why.isEmpty()) {
            busy.normal();
            host_.prompter().warning(why);
            return false;
        }
        host_.ProgressBarResite();
        Recordset& rs = open(statement);
        QString block = queryreport::heading(clock_(), statement);
        // The recordset is moved to its last row and back, so the reading that follows starts at
        // the first row.
        if (rs.RecordCount() != 0) {
            rs.MoveLast();
            rs.MoveFirst();
            if (statistics)
                block +=
                    queryreport::statisticsHeading(*statistics) + queryreport::statisticsRows(rs);
            else
                block += names(rs);
        } else {
            block += queryreport::noRows();
        }
        // The block is appended before the grid is shown. An engine error thrown before this line
        // therefore leaves the report unchanged.
        windows_.append(block);
        windows_.showGrid(host_.dataControl());
        finish();
        return true;
    } catch (const EngineError& e) {
        busy.normal();
        finish();
        host_.prompter().plain(e.description());
        return false;
    }
}

void QueryRunner::replay(const QString& statement) {
    PointerShape busy;
    try {
        // A refused statement is skipped without a message.
        if (!refusal(statement).isEmpty())
            return;
        Recordset& rs = open(statement);
        // With no rows nothing is appended, and the grid stays unbound since open.
        if (rs.RecordCount() == 0)
            return;
        rs.MoveLast();
        rs.MoveFirst();
        QString block = queryreport::heading(clock_(), statement);
        block += hasAggregate(statement) ? queryreport::statisticsRows(rs) : names(rs);
        windows_.append(block);
        windows_.showGrid(host_.dataControl());
    } catch (const EngineError&) {
        // A statement that no longer runs is left alone; the report keeps what it had.
    }
}

// No refusal check is made here; the statement runs as given.
void QueryRunner::search(const QString& statement) {
    PointerShape busy;
    host_.ProgressBarResite();
    try {
        Recordset& rs = open(statement);
        QString block = queryreport::heading(clock_(), statement);
        const bool found = rs.RecordCount() != 0;
        if (found) {
            rs.MoveLast();
            rs.MoveFirst();
            block += names(rs);
        } else {
            block += queryreport::noRows();
        }
        windows_.append(block);
        // With no rows the grid stays unbound, as open left it.
        if (found)
            windows_.showGrid(host_.dataControl());
        finish();
    } catch (const EngineError& e) {
        busy.normal();
        finish();
        host_.prompter().plain(e.description());
    }
}
