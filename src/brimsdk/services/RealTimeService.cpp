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

void RealTimeService::resetForTesting()
{
    ServiceSingleton<RealTimeService>::reset();
}

} // namespace brim
