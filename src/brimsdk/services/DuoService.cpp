#include "brimsdk/services/DuoService.h"

#include "brimsdk/services/ServiceSingleton.h"

namespace brim {

DuoService& DuoService::instance()
{
    return ServiceSingleton<DuoService>::instance();
}

DuoService::DuoService()
{
    ServiceSingleton<DuoService>::claim("ContactService is a singleton, use .instance");
}

void DuoService::resetForTesting()
{
    ServiceSingleton<DuoService>::reset();
}

} // namespace brim
