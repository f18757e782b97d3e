#pragma once

#include "runtime/values/Error.h"
#include "runtime/values/Value.h"

#include <string>
#include <vector>

namespace rt {

// A failed SQL operation: the runtime's error number and message, the database's own text in
// `details`, and for the errors a caller can repair a `detailID` with its arguments (2409: the
// table [0] has no column named [1]; 2410: no room left on the disk for the write, the file
// itself sound). -1 when there is no detail id.
class SQLError : public Error {
public:
    SQLError(std::string operation, std::string details, std::string message, int errorID, int detailID,
        std::vector<std::string> detailArguments)
        : Error(message, errorID, "SQLError")
        , _operation(std::move(operation))
        , _details(std::move(details))
        , _detailID(detailID)
        , _detailArguments(std::move(detailArguments))
    {
    }

    static constexpr int MISSING_COLUMN_DETAIL_ID = 2409;
    static constexpr int DISK_FULL_DETAIL_ID = 2410;

    // "open", "execute", "schema", "close", "begin", "commit", "rollback".
    const std::string& operation() const { return _operation; }
    const std::string& details() const { return _details; }
    int detailID() const { return _detailID; }
    const std::vector<std::string>& detailArguments() const { return _detailArguments; }
    // The arguments as the script-level array the game reads.
    Value detailArgumentsValue() const
    {
        Value a = Value::newArray();
        for (const auto& s : _detailArguments)
            a.asArray()->push(Value(s));
        return a;
    }

private:
    std::string _operation;
    std::string _details;
    int _detailID {-1};
    std::vector<std::string> _detailArguments;
};

} // namespace rt
