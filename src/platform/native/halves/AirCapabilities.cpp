/*
 * Builds the extension's function table, whose entries turn their arguments into addresses and ask
 * the current SimulatedDevice whether they can be opened and to open them. Addresses with several
 * candidates go through openApplication, which takes the first that can be opened; profile pages
 * go through openPage, which falls back to a web address. Messages and tweets end in recorder
 * seams. Status events go to the context kept by the initializer, while the other results are
 * returned directly. A missing text argument makes a function do nothing or answer false.
 */
#include "platform/native/halves/AirCapabilities.h"

#include "platform/native/common/CVANEUtils.h"
#include "platform/native/common/DeviceLog.h"
#include "platform/native/common/KeptContext.h"
#include "platform/native/halves/ReferralLink.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "render/PngEncoder.h"
#include "runtime/display/BitmapData.h"
#include "runtime/extension/NativeBitmap.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <exception>

namespace brimble::native {

namespace {

using Args = std::vector<rt::Value>;

// The order is the preference: sendWithTwitter builds one address for each client in this order,
// and the first that can be opened wins.
constexpr std::array<const char*, 5> TWITTER_CLIENTS {
    "twitter://", "twitterrific://", "twit://", "tweetbot://", "twinkle://"};

// The functions that send events use this context and not the one they are called with.
KeptContext& kept()
{
    static KeptContext k;
    return k;
}

std::optional<std::string> text(const Args& args, std::size_t i)
{
    return i < args.size() ? CVANE_FREObjectToNSString(args[i]) : std::nullopt;
}

// Every byte but letters, digits and "-_.~" as %XX.
std::string escaped(const std::string& message)
{
    std::string out;
    // Room for the percent sign, two hex digits and the terminator.
    char part[4];
    // Unsigned matters: a negative value is undefined for isalnum and would print as more than two
    // hex digits. A space becomes "%20", and the UTF-8 bytes C3 A9 become "%C3%A9".
    for (unsigned char c : message) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            std::snprintf(part, sizeof part, "%%%02X", c);
            out += part;
        }
    }
    return out;
}

bool canOpen(const std::string& url)
{
    return SimulatedDevice::current().canOpen(url);
}

// Whether the page left for its app or the desktop's opener.
bool openPage(const std::string& appURL, const std::string& host, const std::string& name)
{
    DeviceLog::write("scheme: " + appURL);
    std::string chosen = appURL;
    if (!canOpen(appURL)) {
        DeviceLog::write("Cannot log");
        chosen = "http://" + host + "/" + name;
    }
    return SimulatedDevice::current().open(chosen);
}

rt::Value none()
{
    return rt::Value::null();
}

// Copies the held pixels into an image of its own and encodes that, so the result does not depend
// on the bitmap once this returns.
std::vector<std::uint8_t> pngOf(const rt::NativeBitmap::Acquired& held)
{
    auto image = rt::BitmapData::create(held.width(), held.height(), held.hasAlpha(), 0);
    std::vector<std::uint32_t>& pixels = image->pixels();
    for (int y = 0; y < held.height(); ++y) {
        // Rows are copied one by one because the source stride may be wider than the picture. With
        // width 3 and stride 4, row 1 is read from index 4 and written to index 3.
        const std::uint32_t* row = held.bits32() + static_cast<std::size_t>(y) * held.lineStride32();
        std::copy(row, row + held.width(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * held.width());
    }
    // A failed encoding is logged and gives an empty vector, which stands for no picture, so the
    // tweet is still recorded with its text.
    try {
        return PngEncoder::encode(*image);
    } catch (const std::exception& e) {
        DeviceLog::write(std::string("postPictureOnTwitter: the picture could not be made: ") + e.what());
        return {};
    }
}

} // namespace

RecorderSeam<AirCapabilities::Tweet>& AirCapabilities::composedTweetSeam()
{
    static RecorderSeam<Tweet> tweets;
    return tweets;
}

RecorderSeam<std::string>& AirCapabilities::composedMessageSeam()
{
    static RecorderSeam<std::string> messages;
    return messages;
}

bool AirCapabilities::openApplication(const std::vector<std::string>& urls, const std::string* appStoreURL)
{
    // The search ends at the first address that can be opened, and its open() result is final:
    // neither later addresses nor the store are tried after it.
    for (const auto& url : urls)
        if (canOpen(url))
            return SimulatedDevice::current().open(url);
    if (appStoreURL)
        return SimulatedDevice::current().open(*appStoreURL);
    return false;
}

void AirCapabilities::registerHalf()
{
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>& context, rt::NativeFunctionTable& table) {
        kept().keep(context);
        table.emplace_back("hasSMS", [](rt::NativeContext&, const Args&) { return CVANE_BOOLToFREObject(false); });
        table.emplace_back("hasTwitter", [](rt::NativeContext&, const Args&) {
            for (const char* client : TWITTER_CLIENTS)
                if (canOpen(client))
                    return CVANE_BOOLToFREObject(true);
            return CVANE_BOOLToFREObject(false);
        });
        table.emplace_back("sendWithSms", [](rt::NativeContext&, const Args& args) {
            auto message = text(args, 0);
            if (!message)
                return none();
            // The message is recorded before the event goes out, so a listener for "DISMISS" finds
            // it in place.
            composedMessageSeam().record(*message);
            CVANE_DispatchEventWithInfo(kept().get().get(), "DISMISS", std::string("OK"));
            return none();
        });
        table.emplace_back("sendWithTwitter", [](rt::NativeContext&, const Args& args) {
            auto message = text(args, 0);
            if (!message)
                return none();
            std::vector<std::string> urls;
            for (const char* client : TWITTER_CLIENTS)
                urls.push_back(std::string(client) + "/post?message=" + escaped(*message));
            openApplication(urls, nullptr);
            return none();
        });
        table.emplace_back("redirectToRating", [](rt::NativeContext&, const Args& args) {
            auto appId = text(args, 0);
            if (!appId)
                return none();
            // A single candidate and no store address: nothing opens when the device does not have
            // this scheme.
            openApplication(
                {"itms-apps://" + SimulatedDevice::current().storeReviewHost
                    + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + *appId},
                nullptr);
            return none();
        });
        table.emplace_back("getDeviceModel",
            [](rt::NativeContext&, const Args&) { return CVANE_NSStringToFREOBject(rt::Capabilities::model()); });
        table.emplace_back("processReferralLink", [](rt::NativeContext&, const Args& args) {
            if (auto url = text(args, 0))
                ReferralLink::follow(*url, SimulatedDevice::current().storeDomain,
                    [](const std::string& store) { SimulatedDevice::current().open(store); });
            return none();
        });
        table.emplace_back("redirectToPageId", [](rt::NativeContext&, const Args& args) {
            auto page = text(args, 0);
            // The && keeps an absent page from being dereferenced; the answer is then false and
            // nothing is opened.
            return CVANE_BOOLToFREObject(
                page && openPage("fb://profile/" + *page, SimulatedDevice::current().socialWebHost, *page));
        });
        table.emplace_back("redirectToTwitterAccount", [](rt::NativeContext&, const Args& args) {
            auto account = text(args, 0);
            return CVANE_BOOLToFREObject(account
                && openPage(
                    "twitter://user?screen_name=" + *account, SimulatedDevice::current().twitterWebHost, *account));
        });
        table.emplace_back(
            "canPostPictureOnTwitter", [](rt::NativeContext&, const Args&) { return CVANE_BOOLToFREObject(false); });
        table.emplace_back("postPictureOnTwitter", [](rt::NativeContext&, const Args& args) {
            // The composer gets the text and a picture of the bitmap's pixels, copied while the
            // bitmap is held; it keeps the picture as a PNG file.
            Tweet tweet {text(args, 0), {}};
            // The acquired bitmap lives until the end of this if statement, so its pixel pointer
            // stays valid throughout pngOf. Without a second argument the picture stays empty.
            if (auto held = args.size() > 1 ? rt::NativeBitmap::acquire(args[1]) : std::nullopt)
                tweet.png = pngOf(*held);
            composedTweetSeam().record(std::move(tweet));
            return none();
        });
        table.emplace_back("openExternalApplication", [](rt::NativeContext&, const Args& args) {
            std::vector<std::string> urls;
            // Anything but an array leaves the list empty, and items without a text are skipped,
            // so that only the store address may remain.
            if (!args.empty() && args[0].isArray())
                for (const auto& item : args[0].asArray()->items)
                    if (auto url = CVANE_FREObjectToNSString(item))
                        urls.push_back(*url);
            auto store = text(args, 1);
            // The same canOpen test that openApplication makes, done ahead of it because the event
            // is sent before anything is opened. "STORE" means that no listed app can be opened,
            // and is sent even when no store address was given.
            bool app = false;
            for (const auto& url : urls)
                app = app || canOpen(url);
            CVANE_DispatchEventWithInfo(kept().get().get(), "OPEN_URL", std::string(app ? "APP" : "STORE"));
            // The pointer refers to the local optional, which outlives the call; null means there
            // is no fallback.
            openApplication(urls, store ? &*store : nullptr);
            return none();
        });
        table.emplace_back("getOSVersion", [](rt::NativeContext&, const Args&) {
            return CVANE_NSStringToFREOBject(DeviceLog::versionIn(rt::Capabilities::os()));
        });
        table.emplace_back("canOpenURL", [](rt::NativeContext&, const Args& args) {
            auto url = text(args, 0);
            return CVANE_BOOLToFREObject(url && canOpen(*url));
        });
        // Whether the address left for its app or the desktop's opener.
        table.emplace_back("openURL", [](rt::NativeContext&, const Args& args) {
            auto url = text(args, 0);
            // The canOpen test comes first, so a refused address never reaches open().
            return CVANE_BOOLToFREObject(url && canOpen(*url) && SimulatedDevice::current().open(*url));
        });
    };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
