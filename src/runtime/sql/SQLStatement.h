#pragma once

#include "runtime/loop/EventDispatcher.h"
#include "runtime/sql/SQLResult.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {

class IoChannel;
class SQLConnection;
namespace sql {
class Statement;
}

// One SQL statement on a connection. Its text is compiled once and reused while it stays the
// same. `parameters` maps names with their prefix (":id") or zero-based positions ("0") to
// values, and keeps them between executions. Each execution reports "result" (then
// getResult()) or "error" (an SQLErrorEvent) on a later loop turn; a Boolean is stored as 1/0.
class SQLStatement : public EventDispatcher, public std::enable_shared_from_this<SQLStatement> {
public:
    static std::shared_ptr<SQLStatement> create();
    ~SQLStatement() override;

    const std::string& text() const { return _text; }
    // Throws rt::IllegalOperationError while executing.
    void setText(std::string text);
    const std::shared_ptr<SQLConnection>& sqlConnection() const { return _connection; }
    void setSqlConnection(std::shared_ptr<SQLConnection> connection);

    Object& parameters() { return *_parameters; }
    const Object& parameters() const { return *_parameters; }
    void clearParameters() { _parameters->clear(); }

    // Throws rt::IllegalOperationError without a connection or text, or while executing.
    void execute(int prefetch = -1);
    bool executing() const { return _executing; }
    // The result of the last execution that succeeded; null before one.
    std::shared_ptr<const SQLResult> getResult() const { return _result; }

private:
    SQLStatement();

    std::string _text;
    std::shared_ptr<SQLConnection> _connection;
    std::shared_ptr<Object> _parameters {Object::create()};
    bool _executing {false};
    std::shared_ptr<const SQLResult> _result;
    std::shared_ptr<sql::Statement> _native;
    std::shared_ptr<IoChannel> _channel;
};

} // namespace rt
