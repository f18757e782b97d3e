#include "brimsdk/server/ServerError.h"

namespace brim {

ServerError::ServerError(const rt::Value& err)
{
    if (err.isString()) {
        _type = err;
        return;
    }
    if (auto other = err.as<ServerError>()) {
        _type = other->_type;
        _data = other->_data;
        return;
    }
    if (err.isNullish())
        return;
    if (err.isObject() || err.isReference() || err.isArray()) {
        if (err.isObject() && err.hasOwn("error")) {
            rt::Value code = err.get("error");
            _type = code.isNullish() ? rt::Value::null() : rt::Value(code.toString());
            err.asObject()->remove("error");
        }
        _data = err;
        return;
    }
    // A number or boolean: its text is the code.
    _type = rt::Value(err.toString());
}

rt::Value ServerError::type() const
{
    return _type;
}

rt::Value ServerError::data() const
{
    return _data.isNullish() ? _type : _data;
}

std::string ServerError::toString() const
{
    return _type.toString();
}

std::shared_ptr<ServerError> ServerError::of(const brimble::Failure& failure)
{
    return failure.value().as<ServerError>();
}

brimble::Failure ServerError::failure(const rt::Value& err)
{
    if (auto existing = err.as<ServerError>())
        return brimble::Failure(rt::Value(existing));
    return brimble::Failure(rt::Value(create(err)));
}

RT_REFLECT(ServerError, "brim.server::ServerError", rt::ScriptObject)
{
    c.accessor("type", &ServerError::type);
    c.accessor("data", &ServerError::data);
}

} // namespace brim
