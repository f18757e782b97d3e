/*
 * Registers with the runtime's reflection which fields and accessors of three model classes can be
 * reached by name. BrimApp also gets its constructor here.
 */
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"

namespace brim {

RT_REFLECT(BrimAccount, "com.corvane.brimsdk.models::BrimAccount", BrimModel)
{
    RT_FIELD(_authToken).internal();
    c.accessor("authToken", &BrimAccount::authToken, &BrimAccount::setAuthToken);
}

RT_REFLECT(BrimMe, "com.corvane.brimsdk.models::BrimMe", BrimModel)
{
    RT_FIELD(_account).internal();
    c.accessor("account", &BrimMe::account, &BrimMe::setAccount);
}

// The URL list starts as an empty array, made afresh for each app, and not as null.
BrimApp::BrimApp(std::string identity)
    : BrimModel(std::move(identity))
    , _openURLs(std::make_shared<rt::Array>())
{
}

RT_REFLECT(BrimApp, "com.corvane.brimsdk.models::BrimApp", BrimModel)
{
    RT_FIELD(_displayName).internal();
    RT_FIELD(_openURLs).internal();
    RT_FIELD(_host).internal();
    RT_FIELD(_authToken).internal();
    // These accessors are given a getter alone, while authToken of BrimAccount and account of
    // BrimMe also get a setter.
    c.accessor("displayName", &BrimApp::displayName);
    c.accessor("host", &BrimApp::host);
    c.accessor("authToken", &BrimApp::authToken);
}

} // namespace brim
