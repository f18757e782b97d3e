#pragma once

#include "runtime/sql/SqlWorker.h"
#include "runtime/values/Value.h"

#include <memory>

namespace rt {
class SQLErrorEvent;
class SQLResult;
} // namespace rt

// Values on their way to and from the SQL worker, on the script thread.
namespace rt::sql {

// A parameter as the worker binds it. Whole numbers travel as integers; structured values as
// their JSON text.
Cell toCell(const Value& v);
Value toValue(const Cell& c);
// A list of records, one per row, column name to value.
Value rowsToValue(const Rows& rows);
// What a statement that ran reports: its result, or the "error" event of its failure.
std::shared_ptr<const SQLResult> resultOf(const ExecOutcome& outcome);
std::shared_ptr<SQLErrorEvent> errorEventOf(const Failure& failure);

} // namespace rt::sql
