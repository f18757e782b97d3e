/*
 * Routes one real-time message to callbacks registered by key. processMessage() first runs the
 * processors over the message's own members, then the deleters over the ids under "delete". Both
 * maps are sorted, so callbacks run in key order, not in order of registration.
 */
#include "brimsdk/services/RealTimeService.h"

#include "brimsdk/services/ServiceSingleton.h"

namespace brim {

RealTimeService& RealTimeService::instance()
{
    return ServiceSingleton<RealTimeService>::instance();
}

RealTimeService::RealTimeService()
{
    ServiceSingleton<RealTimeService>::claim("RealTimeService should only be accessed by the sdk");
}

void RealTimeService::registerProcessor(const std::string& key, Processor processMethod)
{
    // Registering a key again replaces its earlier processor.
    _processors[key] = std::move(processMethod);
}

void RealTimeService::registerDeleter(const std::string& key, Deleter deleteMethod)
{
    _deleters[key] = std::move(deleteMethod);
}

void RealTimeService::processMessage(const rt::Value& message)
{
    for (const auto& [key, processor] : _processors) {
        if (!message.isReferenceType() || !message.hasOwn(key))
            continue;
        rt::Value members = message.get(key);
        // With {"chat": {"a": x, "b": y}} the "chat" processor runs once with x and once with y; a
        // plain string or number there is ignored.
        if (members.isObject()) {
            for (const auto& [name, member] : members.asObject()->entries())
                processor(member);
        } else if (members.isArray()) {
            for (const auto& member : members.asArray()->items)
                processor(member);
        }
    }
    rt::Value deletions = message.isReferenceType() ? message.get("delete") : rt::Value();
    if (!deletions.isObject())
        return;
    for (const auto& [key, deleter] : _deleters) {
        rt::Value ids = deletions.get(key);
        // In an object the ids are its keys and the values are ignored; in an array they are the
        // items.
        if (ids.isObject()) {
            for (const auto& id : ids.asObject()->keys())
                deleter(id);
        } else if (ids.isArray()) {
            for (const auto& id : ids.asArray()->items)
                deleter(id.toString());
        }
    }
}

void RealTimeService::resetForTesting()
{
    ServiceSingleton<RealTimeService>::reset();
}

} // namespace brim
