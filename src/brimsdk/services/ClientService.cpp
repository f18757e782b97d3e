#include "brimsdk/services/ClientService.h"

#include "brimsdk/services/ServiceSingleton.h"

namespace brim {

ClientService& ClientService::instance()
{
    return ServiceSingleton<ClientService>::instance();
}

ClientService::ClientService()
{
    ServiceSingleton<ClientService>::claim("ClientService should only be accessed by the sdk.");
}

brimble::FuturePtr<rt::Value> ClientService::clientInit(
    const rt::Value& fields, const std::optional<std::string>& pushToken)
{
    auto future = brimble::TriggerFuture<rt::Value>::create();
    _pendingInits.push_back({fields, pushToken, future});
    return future;
}

void ClientService::setClientRefresh(bool enabled, std::uint32_t delay)
{
    _refreshEnabled = enabled;
    _refreshDelay = delay;
}

void ClientService::resetForTesting()
{
    ServiceSingleton<ClientService>::reset();
}

} // namespace brim
