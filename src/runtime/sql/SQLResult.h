#pragma once

#include "runtime/values/Value.h"

#include <cstdint>

namespace rt {

// The outcome of one statement execution.
class SQLResult {
public:
    SQLResult(Value data, double rowsAffected, double lastInsertRowID)
        : _data(std::move(data))
        , _rowsAffected(rowsAffected)
        , _lastInsertRowID(lastInsertRowID)
    {
    }

    // An array of row objects (column name to value, typed by the column's declared type), or
    // null when the statement gave no row.
    const Value& data() const { return _data; }
    double rowsAffected() const { return _rowsAffected; }
    double lastInsertRowID() const { return _lastInsertRowID; }
    bool complete() const { return true; }

private:
    Value _data;
    double _rowsAffected {0};
    double _lastInsertRowID {0};
};

} // namespace rt
