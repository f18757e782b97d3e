#include "brimsdk/services/AppService.h"

#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/ModelVectors.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/ServiceSingleton.h"
#include "brimsdk/utils/BrimLogger.h"
#include "runtime/testing/ResetList.h"

namespace brim {

namespace {

bool isLabelChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

} // namespace

AppService& AppService::instance()
{
    static const rt::testing::ResetOnce resetRegistration {"brim::AppService", &AppService::resetForTesting};
    return ServiceSingleton<AppService>::instance();
}

AppService::AppService()
    : addedApp(Store::instance().added(BrimApp::staticClassInfo()))
    , updatedApp(Store::instance().updated(BrimApp::staticClassInfo()))
    , changedApp(Store::instance().changed(BrimApp::staticClassInfo()))
{
    ServiceSingleton<AppService>::claim("AppService should only be accessed via Brim.appService");
}

void AppService::resetForTesting()
{
    ServiceSingleton<AppService>::reset();
}

bool AppService::isHostWithPort(std::string_view host)
{
    std::string_view name = host;
    if (auto colon = host.rfind(':'); colon != std::string_view::npos) {
        std::string_view port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5)
            return false;
        unsigned value = 0;
        for (char c : port) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value == 0 || value > 65535)
            return false;
        name = host.substr(0, colon);
    }
    if (name.empty() || name.size() > 253)
        return false;
    std::size_t labelStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '.') {
            std::size_t length = i - labelStart;
            if (length == 0 || length > 63 || name[labelStart] == '-' || name[i - 1] == '-')
                return false;
            labelStart = i + 1;
        } else if (!isLabelChar(name[i])) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<BrimApp> AppService::processAppData(const rt::Value& appData, bool write)
{
    if (!appData.isObject())
        return nullptr;
    if (appData.hasOwn("id") && !appData.hasOwn("appId"))
        appData.set("appId", appData.get("id"));
    if (!appData.hasOwn("appId"))
        return nullptr;
    rt::Value appId = appData.get("appId");
    if (appId.isNullish())
        return nullptr;
    Store& store = Store::instance();
    std::string id = appId.toString();
    auto app = store.getModel<BrimApp>(id);
    if (!app) {
        app = std::make_shared<BrimApp>(id);
        store.updateModel(app, false, true);
    }
    static constexpr std::pair<const char*, const char*> MEMBERS[] = {{"appName", "_displayName"},
        {"iconUrl", "_iconURL"}, {"nbPendingEvents", "_numEvents"}, {"installUrl", "_installURL"},
        {"availableToUser", "_availableToUser"}, {"host", "_host"}, {"authToken", "_authToken"}};
    for (const auto& [member, field] : MEMBERS) {
        if (!appData.hasOwn(member))
            continue;
        rt::Value value = appData.get(member);
        if (std::string_view(member) == "host" && !value.isNullish()
            && !(value.isString() && isHostWithPort(value.asString()))) {
            BrimLogger::warn("AppService", "ignored the host of app " + id + ": not a host name with a port");
            continue;
        }
        app->changeProperty(field, value);
    }
    if (appData.hasOwn("openUrls")) {
        rt::Value urls = appData.get("openUrls");
        if (urls.isArray())
            app->changeIterableProperty("_openURLs", urls, false);
        else
            BrimLogger::warn("AppService", "ignored the open URLs of app " + id + ": not a list");
    }
    store.updateModel(app, false, write);
    return app;
}

std::shared_ptr<BrimApp> AppService::getCachedApp(std::string_view appName) const
{
    for (const auto& app : getCachedApps()) {
        if (app->id() == appName)
            return app;
    }
    return nullptr;
}

std::vector<std::shared_ptr<BrimApp>> AppService::getCachedApps() const
{
    return ModelVectors::held<BrimApp>();
}

} // namespace brim
