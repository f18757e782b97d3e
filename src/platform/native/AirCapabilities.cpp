/*
 * Carries the game's requests to the device's native half and turns the answers into plain values.
 * Whether that half is used is decided afresh on each call by native(), which needs both a device
 * profile and a context. The yes-or-no queries about the phone look at a test's script first and
 * then ask the half; many of the actions are recorded in `_asked` before the half is called. News
 * from the half arrives as statuses, which onStatus turns into OpenURLEvents or trace lines.
 */
#include "platform/native/AirCapabilities.h"

#include "platform/native/OpenURLEvent.h"
#include "platform/native/common/CVANEUtils.h"
#include "platform/native/common/DeviceLog.h"
#include "platform/native/common/ExtensionSupport.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/extension/NativeBitmap.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/StatusEvent.h"
#include "runtime/loop/Trace.h"
#include "runtime/testing/ResetList.h"

#include <algorithm>
#include <cctype>

namespace brimble {

namespace {

std::unique_ptr<AirCapabilities>& instanceSlot()
{
    static std::unique_ptr<AirCapabilities> instance;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::AirCapabilities", &AirCapabilities::resetForTesting};
    return instance;
}

rt::Value optionalText(const std::optional<std::string>& text)
{
    // An explicit null keeps the argument's place in the native call when there is no text.
    return text ? rt::Value(*text) : rt::Value::null();
}

} // namespace

AirCapabilities& AirCapabilities::instance()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new AirCapabilities());
    return *slot;
}

AirCapabilities::AirCapabilities()
{
    rt::trace("AirCapabilities Context Created Constructor");
    _extContext = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    // A missing context is not an error here: native() stays false and the methods use their
    // fallback answers. The instance does not look for a context again, so a half registered later
    // is seen only after resetForTesting.
    if (!_extContext)
        return;
    // The listener holds only a weak reference to the flag. Once the instance is gone the lock
    // fails, and `this` is not touched.
    std::weak_ptr<bool> alive = _alive;
    _extContext->addEventListener(rt::StatusEvent::STATUS, [this, alive](rt::StatusEvent& event) {
        if (alive.lock())
            onStatus(event);
    });
}

AirCapabilities::~AirCapabilities() = default;

AirCapabilities::Script& AirCapabilities::scriptForTesting()
{
    // An installed script is kept, so settings made through earlier calls add up.
    if (!_script.script())
        _script.install(std::make_shared<Script>());
    return *_script.script();
}

std::vector<std::string> AirCapabilities::valuesOf(const native::TestRecorder<Asked>& recorder, std::string_view kind)
{
    std::vector<std::string> values;
    for (const Asked& asked : recorder.entries())
        if (asked.kind == kind)
            values.push_back(asked.value);
    return values;
}

void AirCapabilities::resetForTesting()
{
    // The script, the recorder seam and the listeners added to this dispatcher belong to the
    // instance and go with it.
    instanceSlot().reset();
}

bool AirCapabilities::useNativeExtension() const
{
    return native::manufacturerIsDevice();
}

void AirCapabilities::onStatus(rt::StatusEvent& event)
{
    // The level says what was opened, such as "APP" or "STORE", and becomes the event's open type.
    // Codes other than these two are ignored.
    if (event.code() == "OPEN_URL")
        dispatchEvent(std::make_shared<OpenURLEvent>(OpenURLEvent::OPEN_URL_SUCCESS, event.level()));
    else if (event.code() == "LOGGING")
        rt::trace("[AirCapabilities] " + event.level());
}

std::optional<std::string> AirCapabilities::textCall(const char* name)
{
    // Callers must check native() first, since the context is used here without a test; boolCall
    // makes that check itself.
    return native::CVANE_FREObjectToNSString(_extContext->call(name));
}

bool AirCapabilities::boolCall(const char* name)
{
    return native() && _extContext->call(name).toBoolean();
}

bool AirCapabilities::hasSmsEnabled()
{
    // A script can only add an ability. With hasSMS false the question still goes to the native
    // half, which may answer true.
    if (const Script* script = _script.script(); script && script->hasSMS)
        return true;
    return boolCall("hasSMS");
}

bool AirCapabilities::hasTwitterEnabled()
{
    if (const Script* script = _script.script(); script && script->hasTwitter)
        return true;
    return boolCall("hasTwitter");
}

void AirCapabilities::sendMsgWithSms(const std::string& message, const std::optional<std::string>& recipient)
{
    // Recording comes before the device check, so a recorder sees the message on the desktop too.
    // The recipient is not recorded.
    _asked.record({"textMessage", message});
    if (native())
        _extContext->call("sendWithSms", message, optionalText(recipient));
}

void AirCapabilities::sendMsgWithTwitter(const std::string& message)
{
    _asked.record({"tweet", message});
    if (native())
        _extContext->call("sendWithTwitter", message);
}

void AirCapabilities::redirecToRating(const std::string& appId, const std::string& appName)
{
    _asked.record({"rating", appId + "|" + appName});
    if (native())
        _extContext->call("redirectToRating", appId, appName);
}

// Without the native half, a device profile still reports the device the runtime describes; off
// a device there is no model or system version: the empty text (the device type is then the
// manufacturer and one blank).
std::string AirCapabilities::getDeviceModel()
{
    if (!native())
        return native::manufacturerIsDevice() ? rt::Capabilities::model() : std::string();
    return textCall("getDeviceModel").value_or("");
}

std::string AirCapabilities::getOSVersion()
{
    // The runtime's os() text holds more than the version, so versionIn picks the version out of
    // it.
    if (!native())
        return native::manufacturerIsDevice() ? native::DeviceLog::versionIn(rt::Capabilities::os()) : std::string();
    return textCall("getOSVersion").value_or("");
}

void AirCapabilities::processReferralLink(const std::string& url)
{
    if (native())
        _extContext->call("processReferralLink", url);
}

bool AirCapabilities::redirectToPageId(const std::string& pageId)
{
    _asked.record({"page", pageId});
    if (native())
        return _extContext->call("redirectToPageId", pageId).toBoolean();
    // Reached only without the native half. No script means false; with a script the answer is
    // true unless it refuses, so refusesToOpen has no effect while the half is in use.
    const Script* script = _script.script();
    return script && !script->refusesToOpen;
}

bool AirCapabilities::redirectToTwitterAccount(const std::string& twitterAccount)
{
    _asked.record({"twitterAccount", twitterAccount});
    if (native())
        return _extContext->call("redirectToTwitterAccount", twitterAccount).toBoolean();
    const Script* script = _script.script();
    return script && !script->refusesToOpen;
}

bool AirCapabilities::canPostPictureOnTwitter()
{
    if (const Script* script = _script.script(); script && script->canPostPictureOnTwitter)
        return true;
    return boolCall("canPostPictureOnTwitter");
}

void AirCapabilities::postPictureOnTwitter(
    const std::string& message, const std::shared_ptr<rt::BitmapData>& bitmapData)
{
    if (native())
        _extContext->call("postPictureOnTwitter", message, rt::NativeBitmap::argument(bitmapData));
}

void AirCapabilities::openExternalApplication(
    const std::vector<std::string>& schemes, const std::optional<std::string>& appStoreURL)
{
    // Android has to be ruled out separately, because native() can be true there.
    if (!native() || native::manufacturerIsAndroid())
        return;
    // The order is kept because the first address that an app answers to is the one opened.
    auto list = rt::Value::newArray();
    for (const auto& s : schemes)
        list.asArray()->push(s);
    _extContext->call("openExternalApplication", list, optionalText(appStoreURL));
}

bool AirCapabilities::canOpenURL(const std::string& url)
{
    if (const Script* script = _script.script(); script
        && std::find(script->openableURLs.begin(), script->openableURLs.end(), url) != script->openableURLs.end())
        return true;
    return native() && _extContext->call("canOpenURL", url).toBoolean();
}

bool AirCapabilities::openURL(const std::string& url)
{
    _asked.record({"openURL", url});
    if (native())
        return _extContext->call("openURL", url).toBoolean();
    // The script's openableURLs play no part here; they affect canOpenURL only.
    const Script* script = _script.script();
    return script && !script->refusesToOpen;
}

} // namespace brimble
