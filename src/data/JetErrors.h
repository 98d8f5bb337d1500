#pragma once

#include "data/EngineError.h"

#include <QString>

// The failures that the data layer states itself, in the words and with the numbers that the
// Jet engine and its data objects use; the windows show them as they are, without a number
// after the sentence (the engine's own failures are described by EngineMessages.h). Each
// function makes the error for the caller to throw:
//
//   throw jeterrors::noCurrentRow();
namespace jeterrors {

// 3021: a row is needed and there is none (BOF, EOF or a deleted row).
EngineError noCurrentRow();
// 3265: a field number or name that the recordset does not have.
EngineError notInCollection();
// 3265: a table definition that the database does not have.
EngineError itemNotFound();
// 3265: a table to open that the database does not have: "…找不到输入表或查询“药品”。".
EngineError tableNotFound(const QString& table);
// 3704: a recordset used after Close.
EngineError objectClosed();
// 3251: a change to a recordset that only reads (grouping, joins, aggregates).
EngineError notUpdatable();
// 3001: a bookmark of no row of this recordset.
EngineError badBookmark();
// 3001: a criterion of Find that is not "column operator value": "条件“名称 = ”无效。".
EngineError badCriterion(const QString& criterion);
// 3709: a data control without a connection.
EngineError noConnection();
// 3709: a data control without a record source.
EngineError noCommand();
// 3420: a database or table of the engine object used after Close.
EngineError objectInvalid();
// 3204: the destination of a compaction exists already.
EngineError databaseExists();
// 3024: a database file that is not there; the file is named as messages show it.
EngineError fileNotFound(const QString& file);
// 3360: a statement the translator refuses as too complex.
EngineError tooComplex();
// 3464: a value that its field's type cannot hold, in a condition ("编号>=abc", a date
// #31/31/2003#).
EngineError typeMismatch();

} // namespace jeterrors
