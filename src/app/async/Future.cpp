/*
 * Turns a runtime value into the printable name of its type, and raises the error for using a null
 * future.
 */
#include "app/async/Future.h"

#include "runtime/ScriptObject.h"

namespace brimble {

std::string qualifiedTypeName(const rt::Value& value)
{
    switch (value.type()) {
    case rt::Value::Type::Undefined:
        return "void";
    case rt::Value::Type::Null:
        return "null";
    case rt::Value::Type::Boolean:
        return "Boolean";
    case rt::Value::Type::Number:
        return "Number";
    case rt::Value::Type::String:
        return "String";
    case rt::Value::Type::Array:
        return "Array";
    case rt::Value::Type::Object:
        return "Object";
    case rt::Value::Type::ByteArray:
        return "ByteArray";
    case rt::Value::Type::Date:
        return "Date";
    case rt::Value::Type::Reference:
        // A reference value can hold a null pointer; it is then named "null", like a Null value,
        // instead of being followed.
        return value.asReference() ? value.asReference()->qualifiedClassName() : "null";
    }
    // Without a default label above, a compiler can point out an enumerator that has no case.
    return "Object";
}

namespace detail {

void throwNullFuture()
{
    throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
}

} // namespace detail

} // namespace brimble
