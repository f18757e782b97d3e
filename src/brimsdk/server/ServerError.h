#pragma once

#include "async/Failure.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/ScriptObject.h"
#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace brim {

// The failure value of every platform request: an error code (a code text, or the "error" member
// of a reply) and the object it was made from. Requests fail with it held in a Value, so callers
// read `type` the same way whichever request family they used.
class ServerError : public rt::ScriptObject {
    RT_CLASS(ServerError)
public:
    // From a code text, from an object (its "error" member becomes the type and is removed from
    // it; the object becomes the data), or from another ServerError (copied).
    explicit ServerError(const rt::Value& err);
    static std::shared_ptr<ServerError> create(const rt::Value& err) { return std::make_shared<ServerError>(err); }

    // The code text, or null.
    rt::Value type() const;
    // The object the error was made from; the type when there is none.
    rt::Value data() const;
    std::string toString() const override;

    // The ServerError a failure holds, or null.
    static std::shared_ptr<ServerError> of(const brimble::Failure& failure);
    // A failure holding a ServerError made from `err` (or `err` itself when it already is one).
    static brimble::Failure failure(const rt::Value& err);

private:
    rt::Value _type {rt::Value::null()};
    rt::Value _data {rt::Value::null()};
};

} // namespace brim
