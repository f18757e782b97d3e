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
    _processors[key] = std::move(processMethod);
}

void RealTimeService::processMessage(const rt::Value& message)
{
    for (const auto& [key, processor] : _processors) {
        if (!message.isReferenceType() || !message.hasOwn(key))
            continue;
        rt::Value members = message.get(key);
        if (members.isObject()) {
            for (const auto& [name, member] : members.asObject()->entries())
                processor(member);
        } else if (members.isArray()) {
            for (const auto& member : members.asArray()->items)
                processor(member);
        }
    }
}

void RealTimeService::resetForTesting()
{
    ServiceSingleton<RealTimeService>::reset();
}

} // namespace brim
