/*
 * Converts between script values and the cells of the SQL worker, and turns the worker's outcomes
 * into results and error events. toCell() serves the way in; on the way back resultOf() builds row
 * objects through rowsToValue() and toValue(). The two directions do not mirror each other:
 * toValue() never builds a Date, an array or an object.
 */
#include "runtime/sql/SqlValues.h"

#include "runtime/json/JSON.h"
#include "runtime/sql/SQLConnection.h"
#include "runtime/sql/SQLErrorEvent.h"
#include "runtime/sql/SQLResult.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <cmath>

namespace rt::sql {

Cell toCell(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Undefined:
    case Value::Type::Null:
        return std::monostate {};
    case Value::Type::Boolean:
        return v.asBoolean();
    case Value::Type::Number: {
        double d = v.asNumber();
        // Whole numbers travel as integers, so that an INTEGER key compares as one.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
            return static_cast<std::int64_t>(d);
        return d;
    }
    case Value::Type::String:
        return v.asString();
    case Value::Type::ByteArray:
        return Blob {v.asByteArray() ? v.asByteArray()->bytes() : std::vector<std::uint8_t> {}};
    case Value::Type::Date:
        return v.asDate() ? v.asDate()->time : std::nan("");
    case Value::Type::Array:
    case Value::Type::Object:
    case Value::Type::Reference:
        break;
    }
    // Structured values are kept as their JSON text, which reads back with JSON.parse.
    try {
        return JSON::stringify(v);
    } catch (const Error&) {
        // A value that JSON cannot express is stored as its plain string form instead of failing
        // the execution.
        return v.toString();
    }
}

Value toValue(const Cell& c)
{
    struct V {
        Value operator()(std::monostate) const { return Value::null(); }
        Value operator()(bool b) const { return Value(b); }
        Value operator()(std::int64_t n) const { return Value(static_cast<double>(n)); }
        Value operator()(double d) const { return Value(d); }
        Value operator()(const std::string& s) const { return Value(s); }
        Value operator()(const Blob& b) const { return Value(ByteArray::create(b.bytes)); }
    };
    return std::visit(V {}, c);
}

// The cells lie row after row in one flat list: with three columns, row 2, column 1 is cell 2 * 3
// + 1 = 7.
Value rowsToValue(const Rows& rows)
{
    Value list = Value::newArray();
    auto& items = list.asArray()->items;
    std::size_t width = rows.columns.size();
    std::size_t count = rows.rowCount();
    items.reserve(count);
    for (std::size_t r = 0; r < count; ++r) {
        auto row = Object::create();
        for (std::size_t c = 0; c < width; ++c)
            row->set(rows.columns[c], toValue(rows.cells[r * width + c]));
        items.emplace_back(std::move(row));
    }
    return list;
}

std::shared_ptr<const SQLResult> resultOf(const ExecOutcome& outcome)
{
    return std::make_shared<const SQLResult>(outcome.hasRows ? rowsToValue(outcome.rows) : Value::null(),
        static_cast<double>(outcome.rowsAffected), static_cast<double>(outcome.lastInsertRowID));
}

std::shared_ptr<SQLErrorEvent> errorEventOf(const Failure& failure)
{
    return std::make_shared<SQLErrorEvent>(SQLErrorEvent::ERROR, false, false, SQLConnection::toError(failure));
}

} // namespace rt::sql
