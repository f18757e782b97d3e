/*
 * Drives banner and full-screen ads by sending named calls to a native half over extension
 * contexts. AirMoPub keeps one shared context for device-wide calls and makes a fresh one for each
 * ad, sending its init call before the ad object is built. From then on the ad's members turn into
 * calls by name through MoPubAd::call, which throws the error objects that come back. News travels
 * the other way: a status on the ad's context is looked up by level in the table for its kind and
 * dispatched as a MoPubEvent.
 */
#include "platform/native/AirMoPub.h"

#include "platform/native/common/CVANEUtils.h"
#include "platform/native/common/ExtensionSupport.h"
#include "platform/native/halves/AirMoPub.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/StatusEvent.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

#include <map>

namespace brimble {

const rt::testing::ResetOnce resetRegistration {"brimble::AirMoPub", &AirMoPub::resetForTesting};

namespace {

// The native half's error object, thrown to the caller.
rt::Value checked(rt::Value result)
{
    // Errors come back as ordinary return values, so without this test a getter would turn an
    // error object into 0 or false through asInt or asBool.
    if (native::CVANE_IsError(result))
        throw rt::Error(result.get("message").toString(), result.get("errorID").toInt32(), "Error");
    return result;
}

int asInt(const rt::Value& v)
{
    return v.isNumber() ? v.toInt32() : 0;
}

bool asBool(const rt::Value& v)
{
    return v.isBoolean() && v.asBoolean();
}

rt::Value keywordsValue(const std::optional<std::string>& value)
{
    return value ? rt::Value(*value) : rt::Value::null();
}

} // namespace

// --- AirMoPub ---

bool AirMoPub::isSupported()
{
    return native::manufacturerIsDevice();
}

std::shared_ptr<rt::ExtensionContext> AirMoPub::newContext(std::string_view type)
{
    // Checked for each context, not once per run: a cleared registry gets the half again, and a
    // half that was registered beforehand under this id is kept.
    if (!rt::NativeExtensionRegistry::isRegistered(EXTENSION_ID))
        native::AirMoPub::registerHalf();
    return rt::ExtensionContext::createExtensionContext(EXTENSION_ID, type);
}

std::shared_ptr<rt::ExtensionContext> AirMoPub::getMoPubContext()
{
    // A null result is not remembered as an answer: the next call tries again.
    if (!mopubContext)
        mopubContext = newContext({});
    return mopubContext;
}

double AirMoPub::getAdScaleFactor()
{
    if (!isSupported())
        return 1;
    // Callers lay out by this number, so a failing call gives the neutral factor 1 and does not
    // throw.
    try {
        auto context = getMoPubContext();
        return context ? context->call("getAdScaleFactor").toNumber() : 1;
    } catch (const std::exception&) {
        return 1;
    }
}

void AirMoPub::setApplicationTracking(const std::string& tracking)
{
    if (!isSupported())
        return;
    try {
        if (auto context = getMoPubContext())
            context->call("setApplicationTracking", tracking);
    } catch (const std::exception&) {
    }
}

std::shared_ptr<MoPubBanner> AirMoPub::createBanner(const std::string& id, int size)
{
    if (!isSupported())
        return nullptr;
    auto context = newContext(EXTENSION_CONTEXT_BANNER);
    if (!context)
        return nullptr;
    // Init has to come first: until it has run, the half answers the other banner calls with an
    // error object.
    context->call("banner_init", id, size);
    return std::make_shared<MoPubBanner>(std::move(context), id, size);
}

std::shared_ptr<MoPubInterstitial> AirMoPub::createInterstitial(const std::string& id)
{
    if (!isSupported())
        return nullptr;
    auto context = newContext(EXTENSION_CONTEXT_INTERSTITIAL);
    if (!context)
        return nullptr;
    context->call("interstitial_init", id);
    return std::make_shared<MoPubInterstitial>(std::move(context), id);
}

void AirMoPub::resetForTesting()
{
    // Dispose before letting go, as others may still hold the shared pointer; the next
    // getMoPubContext() then makes a new context.
    if (mopubContext)
        mopubContext->dispose();
    mopubContext.reset();
}

// --- MoPubAd ---

MoPubAd::MoPubAd(std::shared_ptr<rt::ExtensionContext> ctx, const Levels& levels)
    : context(std::move(ctx))
    , _levels(levels)
{
    // The context is this ad's alone: its statuses end with it.
    context->addEventListener(rt::StatusEvent::STATUS, this, &MoPubAd::handleStatusEvent);
}

MoPubAd::~MoPubAd()
{
    // An ad that was ended through dispose() must not dispose its context a second time.
    if (!context->disposed())
        context->dispose();
}

rt::Value MoPubAd::call(std::string_view name) const
{
    return checked(context->call(name));
}
rt::Value MoPubAd::call(std::string_view name, const rt::Value& argument) const
{
    return checked(context->call(name, std::vector<rt::Value> {argument}));
}

void MoPubAd::dispose()
{
    context->dispose();
    context->removeEventListener(rt::StatusEvent::STATUS, this, &MoPubAd::handleStatusEvent);
}

void MoPubAd::handleStatusEvent(rt::StatusEvent& event)
{
    // The level picks the event and the code is ignored. A level that is not in the table is
    // dropped, so "bannerLoaded" gives "adLoaded" on a banner and nothing on a full-screen ad.
    if (auto it = _levels.find(event.level()); it != _levels.end())
        dispatchEvent(std::make_shared<MoPubEvent>(it->second));
}

// --- MoPubBanner ---

namespace {
// Ads keep a reference to their table, not a copy, so both tables sit at namespace scope and
// outlive them.
const std::map<std::string, std::string_view, std::less<>> BANNER_LEVELS {
    {"bannerLoaded", MoPubEvent::AD_LOADED},
    {"bannerFailedToLoad", MoPubEvent::AD_LOADING_FAILED},
    {"bannerAdClicked", MoPubEvent::AD_CLICKED},
    {"bannerAdClosed", MoPubEvent::AD_CLOSED},
    {"bannerAdExpanded", MoPubEvent::AD_CLOSED},
    {"bannerAdCollapsed", MoPubEvent::AD_CLOSED},
};
const std::map<std::string, std::string_view, std::less<>> INTERSTITIAL_LEVELS {
    {"interstitialLoaded", MoPubEvent::AD_LOADED},
    {"interstitialFailedToLoad", MoPubEvent::AD_LOADING_FAILED},
    {"interstitialClicked", MoPubEvent::AD_CLICKED},
    {"interstitialClosed", MoPubEvent::AD_CLOSED},
    {"interstitialExpired", MoPubEvent::INTERSTITIAL_EXPIRED},
};
} // namespace

// The size is kept as given, even when the half falls back: size 0 reads back as 0 from size()
// while the view gets the frame of size 1.
MoPubBanner::MoPubBanner(std::shared_ptr<rt::ExtensionContext> ctx, std::string id, int size)
    : MoPubAd(std::move(ctx), BANNER_LEVELS)
    , _id(std::move(id))
    , _size(size)
{
}

bool MoPubBanner::testing() const
{
    return asBool(call("banner_getTesting"));
}
void MoPubBanner::setTesting(bool value)
{
    call("banner_setTesting", value);
}
bool MoPubBanner::autorefresh() const
{
    return asBool(call("banner_getAutorefresh"));
}
void MoPubBanner::setAutorefresh(bool value)
{
    call("banner_setAutorefresh", value);
}
int MoPubBanner::x() const
{
    return asInt(call("banner_getPositionX"));
}
void MoPubBanner::setX(int value)
{
    call("banner_setPositionX", value);
}
int MoPubBanner::y() const
{
    return asInt(call("banner_getPositionY"));
}
void MoPubBanner::setY(int value)
{
    call("banner_setPositionY", value);
}
int MoPubBanner::width() const
{
    return asInt(call("banner_getFrameWidth"));
}
void MoPubBanner::setWidth(int value)
{
    call("banner_setFrameWidth", value);
}
int MoPubBanner::height() const
{
    return asInt(call("banner_getFrameHeight"));
}
void MoPubBanner::setHeight(int value)
{
    call("banner_setFrameHeight", value);
}
// Size of the loaded creative in pixels, apart from the view's frame: one 300 points wide reads
// 600 at scale 2.
int MoPubBanner::creativeWidth() const
{
    return asInt(call("banner_getCreativeWidth"));
}
int MoPubBanner::creativeHeight() const
{
    return asInt(call("banner_getCreativeHeight"));
}
void MoPubBanner::load()
{
    call("banner_loadBanner");
}
void MoPubBanner::show()
{
    call("banner_showBanner");
}
void MoPubBanner::remove()
{
    call("banner_removeBanner");
}
void MoPubBanner::refresh()
{
    call("banner_refresh");
}
// A missing value is sent as an explicit null, so the call has one argument either way.
void MoPubBanner::setKeywords(const std::optional<std::string>& value)
{
    call("banner_setKeywords", keywordsValue(value));
}
void MoPubBanner::moveToDefaultPosition()
{
    call("banner_moveToDefaultPosition");
}

void MoPubBanner::setAdSize(int sizeId)
{
    // The call goes first: if the half refuses, it throws and size() keeps the old value.
    call("banner_setAdSize", sizeId);
    _size = sizeId;
}

// --- MoPubInterstitial ---

MoPubInterstitial::MoPubInterstitial(std::shared_ptr<rt::ExtensionContext> ctx, std::string id)
    : MoPubAd(std::move(ctx), INTERSTITIAL_LEVELS)
    , _id(std::move(id))
{
}

bool MoPubInterstitial::isReady() const
{
    return asBool(call("interstitial_getIsReady"));
}
void MoPubInterstitial::setTesting(bool value)
{
    call("interstitial_setTesting", value);
}
void MoPubInterstitial::load()
{
    call("interstitial_loadInterstitial");
}
// With no ad ready the half answers false, which is no error object, so nothing is thrown and the
// caller is not told; ask isReady() first where it matters.
void MoPubInterstitial::show()
{
    call("interstitial_showInterstitial");
}
void MoPubInterstitial::setKeywords(const std::optional<std::string>& value)
{
    call("interstitial_setKeywords", keywordsValue(value));
}

} // namespace brimble
