#include "brimsdk/services/LoginService.h"

#include "brimsdk/services/ServiceSingleton.h"

namespace brim {

LoginService& LoginService::instance()
{
    return ServiceSingleton<LoginService>::instance();
}

LoginService::LoginService()
{
    ServiceSingleton<LoginService>::claim("LoginService should only be accessed via Brim.loginService");
}

void LoginService::resetForTesting()
{
    ServiceSingleton<LoginService>::reset();
}

} // namespace brim
