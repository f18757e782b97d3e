/*
 * Posts install-attribution trackings to a server whose address all instances share, while the
 * keys and ids belong to each instance. The server address and developer key must be set before
 * sendTracking, or the tracking is dropped with a log line. A request outlives the object that
 * sent it, because a static list holds its loader until a complete or error event has been
 * handled.
 */
#include "platform/native/AppsFlyerInterface.h"

#include "platform/native/common/DeviceLog.h"
#include "platform/native/common/ExtensionSupport.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLRequestMethod.h"
#include "runtime/net/URLVariables.h"

#include <vector>

namespace brimble {

namespace {

std::string& serverUrl()
{
    static std::string url;
    return url;
}

// Trackings still on their way when the object that sent them goes; each is let go once answered.
std::vector<std::shared_ptr<rt::URLLoader>>& inFlight()
{
    static std::vector<std::shared_ptr<rt::URLLoader>> loaders;
    return loaders;
}

} // namespace

AppsFlyerInterface::AppsFlyerInterface() = default;
AppsFlyerInterface::~AppsFlyerInterface() = default;

void AppsFlyerInterface::setServer(std::string baseUrl)
{
    serverUrl() = std::move(baseUrl);
}

const std::string& AppsFlyerInterface::server()
{
    return serverUrl();
}

void AppsFlyerInterface::setDeveloperKey(const std::string& key, const std::string& appId)
{
    _devKey = key;
    _appId = appId;
}

// An empty id still counts as set, so the field is then sent with an empty text.
void AppsFlyerInterface::setAppUserId(const std::string& appUserId)
{
    _appUserId = appUserId;
}

void AppsFlyerInterface::sendTracking()
{
    if (!native::manufacturerIsDevice())
        return;
    // Counted before the checks below, so a dropped tracking raises the count too, while a call
    // off a device does not.
    ++_trackings;
    if (serverUrl().empty() || _devKey.empty()) {
        native::DeviceLog::write("Attribution: tracking dropped, no service or no developer key");
        return;
    }
    rt::URLVariables fields;
    fields.set("devKey", _devKey);
    fields.set("appId", _appId);
    // A device that is not iOS is reported as "android".
    fields.set("platform", native::manufacturerIsIOS() ? "ios" : "android");
    if (_appUserId)
        fields.set("appUserId", *_appUserId);
    rt::URLRequest request(serverUrl() + "/attribution/track");
    request.setMethod(rt::URLRequestMethod::POST);
    request.setData(fields);
    auto loader = rt::URLLoader::create();
    // The listeners live in the loader, so a strong pointer here would form a cycle and keep it
    // alive after its release from the list.
    std::weak_ptr<rt::URLLoader> weak = loader;
    auto done = [weak](bool delivered) {
        native::DeviceLog::write(delivered ? "Attribution: tracking sent" : "Attribution: tracking failed");
        // Let go on a later turn: the loader itself is dispatching this event.
        rt::postTask([weak] {
            if (auto held = weak.lock())
                std::erase(inFlight(), held);
        });
    };
    loader->addEventListener(rt::Event::COMPLETE, [done] { done(true); });
    loader->addEventListener(rt::IOErrorEvent::IO_ERROR, [done] { done(false); });
    // Stored before the load starts, since the local pointer ends with this method.
    inFlight().push_back(loader);
    loader->load(request);
}

} // namespace brimble
