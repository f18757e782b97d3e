/*
 * Opens a music store's albums, tracks and searches, in the store's app when the native half
 * reports one and otherwise on the web. The public operations check the platform and their input
 * first, then call the extension or give a path to openWebStore, which adds the country's base
 * address and the referrer. Track pages go to the web without asking for the app. An instance
 * without a context still works, because hasAmazonMP3App then answers false and the web store is
 * used.
 */
#include "platform/native/AirAmazonMP3.h"

#include "platform/native/common/ExtensionSupport.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/StatusEvent.h"
#include "runtime/loop/Trace.h"
#include "runtime/net/Navigation.h"
#include "runtime/testing/ResetList.h"

#include <cctype>

namespace brimble {

namespace {

std::unique_ptr<AirAmazonMP3>& instanceSlot()
{
    static std::unique_ptr<AirAmazonMP3> instance;
    static const rt::testing::ResetOnce resetRegistration {"brimble::AirAmazonMP3", &AirAmazonMP3::resetForTesting};
    return instance;
}

std::map<std::string, std::string> defaultStores()
{
    std::map<std::string, std::string> stores;
    for (const char* country : {"us", "gb", "de", "fr", "es", "it", "jp"})
        stores[country] = std::string("https://mp3-") + country + ".apps.localhost";
    return stores;
}

} // namespace

std::map<std::string, std::string>& AirAmazonMP3::COUNTRY_TO_WEB_STORE()
{
    // Callers get the map itself, so a changed address stays in force until resetForTesting puts
    // the defaults back.
    static std::map<std::string, std::string> stores = defaultStores();
    return stores;
}

AirAmazonMP3& AirAmazonMP3::getInstance()
{
    auto& slot = instanceSlot();
    // The replacement is a new object, so `country` and `logEnabled` start again from their
    // defaults.
    if (!slot)
        slot.reset(new AirAmazonMP3());
    else if (!slot->_context)
        slot.reset(new AirAmazonMP3()); // no instance is kept without a context: try again
    return *slot;
}

AirAmazonMP3::AirAmazonMP3()
{
    _context = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    if (!_context) {
        log(native::CONTEXT_MISSING);
        return;
    }
    native::listenToStatusWhileAlive(*_context, _alive, this, &AirAmazonMP3::onStatus);
}

AirAmazonMP3::~AirAmazonMP3() = default;

bool AirAmazonMP3::isSupported()
{
    return native::manufacturerIsAndroid();
}

void AirAmazonMP3::log(const std::string& message) const
{
    if (logEnabled)
        rt::trace("[AirAmazonMP3] " + message);
}

void AirAmazonMP3::onStatus(rt::StatusEvent& event)
{
    if (event.code() == "LOGGING")
        log(event.level());
}

std::optional<std::string> AirAmazonMP3::sanitizeASIN(const std::optional<std::string>& asin)
{
    if (!asin || asin->empty())
        return std::nullopt;
    std::string clean;
    // The unsigned type matters: std::isalnum is undefined for a negative char. "B00-4X 12"
    // becomes "B004X12", and characters after the tenth kept one are dropped.
    for (unsigned char c : *asin)
        if (std::isalnum(c) && clean.size() < 10)
            clean.push_back(static_cast<char>(c));
    return clean;
}

bool AirAmazonMP3::hasAmazonMP3App()
{
    if (!isSupported() || !_context)
        return false;
    return _context->call("hasAmazonMP3App").toBoolean();
}

void AirAmazonMP3::showAlbumDetails(const std::optional<std::string>& albumASIN,
    const std::optional<std::string>& autoPlayTrackASIN, const std::optional<std::string>& referrerName)
{
    if (!isSupported())
        return;
    auto album = sanitizeASIN(albumASIN);
    auto track = sanitizeASIN(autoPlayTrackASIN);
    if (!album)
        return;
    if (hasAmazonMP3App()) {
        // Missing values are sent as null, so the call has three arguments whichever of them are
        // given.
        _context->call("showAlbumDetails", *album, track ? rt::Value(*track) : rt::Value::null(),
            referrerName ? rt::Value(*referrerName) : rt::Value::null());
        return;
    }
    // Album "B001" with track "B002" ends in "/album/B001/highlight:B002"; without a track the
    // path stops after the album.
    openWebStore("/gp/dmusic/device/mp3/store/album/" + *album + (track ? "/highlight:" + *track : ""), referrerName);
}

void AirAmazonMP3::showTrackDetails(
    const std::optional<std::string>& trackASIN, const std::optional<std::string>& referrerName)
{
    if (!isSupported())
        return;
    auto track = sanitizeASIN(trackASIN);
    if (!track)
        return;
    openWebStore("/gp/dmusic/device/mp3/store/track/" + *track, referrerName);
}

void AirAmazonMP3::search(const std::string& searchString, const std::optional<std::string>& referrerName)
{
    if (!isSupported() || searchString.empty())
        return;
    if (hasAmazonMP3App()) {
        _context->call("search", searchString, referrerName ? rt::Value(*referrerName) : rt::Value::null());
        return;
    }
    openWebStore("/gp/dmusic/device/mp3/store/artist#search/" + searchString, referrerName);
}

void AirAmazonMP3::openWebStore(const std::string& path, const std::optional<std::string>& referrerName)
{
    const auto& stores = COUNTRY_TO_WEB_STORE();
    auto it = stores.find(country);
    // A country without an entry, such as "ca", uses the "us" store. If "us" has been removed from
    // the map as well, nothing is opened.
    if (it == stores.end())
        it = stores.find("us");
    if (it == stores.end())
        return;
    // Referrer "abc" gives "?tag=abc&utm_source=abc1&utm_campaign=abc"; a missing or empty one
    // adds no query.
    std::string suffix;
    if (referrerName && !referrerName->empty())
        suffix = "?tag=" + *referrerName + "&utm_source=" + *referrerName + "1&utm_campaign=" + *referrerName;
    rt::navigateToURL(rt::URLRequest(it->second + path + suffix));
}

void AirAmazonMP3::resetForTesting()
{
    instanceSlot().reset();
    COUNTRY_TO_WEB_STORE() = defaultStores();
}

} // namespace brimble
