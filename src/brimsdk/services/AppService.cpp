#include "brimsdk/services/AppService.h"

#include "brimsdk/services/ServiceSingleton.h"

namespace brim {

AppService& AppService::instance()
{
    return ServiceSingleton<AppService>::instance();
}

AppService::AppService()
{
    ServiceSingleton<AppService>::claim("AppService should only be accessed via Brim.appService");
}

void AppService::resetForTesting()
{
    ServiceSingleton<AppService>::reset();
}

} // namespace brim
