#include "brimsdk/services/LoginService.h"

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/BrimSdkContext.h"
#include "brimsdk/anes/ISingleSignOn.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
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

brimble::FuturePtr<rt::Value> LoginService::isUserLoggedIn()
{
    return Brim::configured()->chain([] {
        auto me = Brim::me();
        return me ? brimble::Future<rt::Value>::completed(rt::Value(me)) : brimble::Future<rt::Value>::failed();
    });
}

brimble::FuturePtr<rt::Value> LoginService::logOut()
{
    BrimANEManager* anes = BrimSdkContext::anesOrNull();
    if (anes && anes->singleSignOn())
        anes->singleSignOn()->removeLoginCredentials();
    Brim::reset();
    return brimble::Future<rt::Value>::completed(rt::Value::null());
}

brimble::FuturePtr<rt::Value> LoginService::getPotentialAccounts()
{
    return brimble::Future<rt::Value>::completed(rt::Value::null());
}

void LoginService::resetForTesting()
{
    ServiceSingleton<LoginService>::reset();
}

} // namespace brim
