#pragma once

#include "runtime/sql/SqlWorker.h"
#include "runtime/values/Value.h"

// Values on their way to and from the SQL worker, on the script thread.
namespace rt::sql {

// A parameter as the worker binds it. Whole numbers travel as integers; structured values as
// their JSON text.
Cell toCell(const Value& v);
Value toValue(const Cell& c);
// A list of records, one per row, column name to value.
Value rowsToValue(const Rows& rows);

} // namespace rt::sql
