#include "async/Future.h"

#include "runtime/values/ScriptObject.h"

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
        return value.asReference() ? value.asReference()->qualifiedClassName() : "null";
    }
    return "Object";
}

namespace detail {

void throwNullFuture()
{
    throw rt::TypeError("Cannot access a property or method of a null object reference.", 1009);
}

FuturePtr<std::shared_ptr<rt::Event>> nextEvent(rt::EventDispatcher& dispatcher, std::weak_ptr<const void> lifetime,
    std::string_view type, bool useCapture, int priority)
{
    using EventFuture = Future<std::shared_ptr<rt::Event>>;
    auto n = EventFuture::create();
    // The listener lives while this token does; the future drops it on completion, so even a
    // dispatcher we may no longer touch treats the listener as gone.
    auto armed = std::make_shared<bool>(true);
    auto id = dispatcher.addEventListener(
        type, std::weak_ptr<bool>(armed), [n](rt::Event& e) { n->_complete(e.shared_from_this()); }, useCapture,
        priority);
    rt::EventDispatcher* raw = &dispatcher;
    // An empty handle means the dispatcher cannot tell whether it is still there.
    const std::weak_ptr<const void> none;
    bool watched = lifetime.owner_before(none) || none.owner_before(lifetime);
    std::string eventType(type);
    n->onResult([armed, lifetime, watched, raw, id, eventType, useCapture]() mutable {
        armed.reset();
        if (watched && !lifetime.expired())
            raw->removeEventListener(eventType, id, useCapture);
    });
    return n;
}

} // namespace detail

} // namespace brimble
