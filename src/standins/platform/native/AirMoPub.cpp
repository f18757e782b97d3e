/*
 * Imitates an ad service: banners and full-screen ads log their calls to a shared list and report
 * results as events on a later loop turn. Tests decide whether a load succeeds through a script of
 * outcomes or a default. Ads must be owned by a shared pointer, as the create functions arrange,
 * because the delayed answers take a weak pointer from it.
 */
#include "platform/native/AirMoPub.h"

#include "runtime/loop/Capabilities.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"

#include <cstdio>

namespace brimble {

namespace {

bool has(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The answer comes on a later turn of the loop, as an extension's would; none reaches a disposed object.
template <typename T, typename F>
void later(const std::shared_ptr<T>& target, double ms, F answer)
{
    std::weak_ptr<T> weak = target;
    rt::setTimeout([weak, answer] {
        if (auto t = weak.lock(); t && !t->disposed)
            answer(*t);
    }, ms);
}

} // namespace

bool AirMoPub::isSupported()
{
    const std::string& manufacturer = rt::Capabilities::manufacturer();
    return has(manufacturer, "iOS") || has(manufacturer, "Android");
}

// Gives null on a device that is neither iOS nor Android, so callers must check the result.
std::shared_ptr<MoPubBanner> AirMoPub::createBanner(const std::string& adUnitId, int size)
{
    return isSupported() ? std::make_shared<MoPubBanner>(adUnitId, size) : nullptr;
}

std::shared_ptr<MoPubInterstitial> AirMoPub::createInterstitial(const std::string& adUnitId)
{
    return isSupported() ? std::make_shared<MoPubInterstitial>(adUnitId) : nullptr;
}

// Scripted outcomes are used up first, one per load of either kind, then the default applies. With
// a script of false, true and a default of true, the first load fails and the following ones fill.
bool AirMoPub::nextLoadFills()
{
    if (script.empty())
        return fill;
    const bool fills = script.front();
    script.pop_front();
    return fills;
}

void AirMoPub::resetForTesting()
{
    fill = true;
    script.clear();
    calls.clear();
}

MoPubBanner::MoPubBanner(std::string unit, int bannerSize)
    : adUnitId(std::move(unit))
    , size(bannerSize)
{
}

void MoPubBanner::load()
{
    AirMoPub::calls.push_back("load banner " + adUnitId);
    // The outcome is drawn now and not when the answer arrives, so scripted results follow the
    // order of the load calls.
    const bool fills = AirMoPub::nextLoadFills();
    later(shared_from_this(), 0, [fills](MoPubBanner& banner) {
        // Set before the event, so a listener already sees the new state.
        banner._loaded = fills;
        banner.dispatchEvent(std::make_shared<rt::Event>(fills ? "adLoaded" : "adLoadingFailed"));
    });
}

void MoPubBanner::show()
{
    AirMoPub::calls.push_back("show banner " + adUnitId);
    std::printf("[ads] banner shown\n");
}

void MoPubBanner::remove()
{
    AirMoPub::calls.push_back("remove banner " + adUnitId);
}

void MoPubBanner::dispose()
{
    AirMoPub::calls.push_back("dispose banner " + adUnitId);
    // Answers still pending check this flag and are dropped, even while someone holds the banner.
    disposed = true;
}

MoPubInterstitial::MoPubInterstitial(std::string unit)
    : adUnitId(std::move(unit))
{
}

void MoPubInterstitial::load()
{
    ++loads;
    AirMoPub::calls.push_back("load interstitial " + adUnitId);
    const bool fills = AirMoPub::nextLoadFills();
    later(shared_from_this(), 0, [fills](MoPubInterstitial& ad) {
        ad._ready = fills;
        ad.dispatchEvent(std::make_shared<rt::Event>(fills ? "adLoaded" : "adLoadingFailed"));
    });
}

void MoPubInterstitial::show()
{
    AirMoPub::calls.push_back("show interstitial " + adUnitId);
    std::printf("[ads] full-screen ad shown\n");
    // The ad closes itself after 3000 ms; if it is disposed before then, no "adClosed" is sent.
    later(shared_from_this(), 3000,
        [](MoPubInterstitial& ad) { ad.dispatchEvent(std::make_shared<rt::Event>("adClosed")); });
}

void MoPubInterstitial::dispose()
{
    AirMoPub::calls.push_back("dispose interstitial " + adUnitId);
    disposed = true;
}

} // namespace brimble
