// The ad-mediation extension: banners and full-screen ads, each over an extension context of its
// own; the native half (halves/AirMoPub) fills them from the simulated phone's ad network and
// shows them as native views over the stage.
#pragma once

#include "runtime/loop/Event.h"
#include "runtime/loop/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class ExtensionContext;
class StatusEvent;
class Value;
} // namespace rt

namespace brimble {

class MoPubBanner;
class MoPubInterstitial;

// What an ad dispatches: its loads, failures, taps and closes.
class MoPubEvent : public rt::Event {
public:
    static constexpr std::string_view AD_LOADED = "adLoaded";
    static constexpr std::string_view AD_LOADING_FAILED = "adLoadingFailed";
    static constexpr std::string_view AD_CLICKED = "adClicked";
    static constexpr std::string_view AD_CLOSED = "adClosed";
    static constexpr std::string_view BANNER_EXPANDED = "bannerExpanded";
    static constexpr std::string_view BANNER_COLAPSED = "bannerColapsed";
    static constexpr std::string_view INTERSTITIAL_EXPIRED = "interstitialExpired";

    explicit MoPubEvent(std::string_view type, bool bubbles = false, bool cancelable = false)
        : rt::Event(type, bubbles, cancelable)
    {
    }
    std::shared_ptr<rt::Event> clone() const override
    {
        return std::make_shared<MoPubEvent>(type(), bubbles(), cancelable());
    }
};

// The extension's device-wide calls and its two factories; on iOS and Android profiles only.
class AirMoPub {
public:
    static constexpr std::string_view EXTENSION_ID = "com.corvane.ane.AirMoPub";
    static constexpr std::string_view EXTENSION_CONTEXT_BANNER = "banner";
    static constexpr std::string_view EXTENSION_CONTEXT_INTERSTITIAL = "interstitial";

    AirMoPub() = delete;

    // The main context, made on first use and kept.
    static std::shared_ptr<rt::ExtensionContext> getMoPubContext();
    static bool isSupported();
    // Pixels per point of the screen; 1 when unsupported or when the call fails.
    static double getAdScaleFactor();
    static void setApplicationTracking(const std::string& tracking);
    // Null when unsupported.
    static std::shared_ptr<MoPubBanner> createBanner(const std::string& id, int size);
    static std::shared_ptr<MoPubInterstitial> createInterstitial(const std::string& id);

    static void resetForTesting();

private:
    static std::shared_ptr<rt::ExtensionContext> newContext(std::string_view type);
    static inline std::shared_ptr<rt::ExtensionContext> mopubContext;
};

// What a banner and a full-screen ad share: an extension context of their own, whose statuses
// named in the level become MoPubEvents, and calls whose error objects are thrown (rt::Error).
class MoPubAd : public rt::EventDispatcher {
public:
    ~MoPubAd() override;
    // Ends the native ad; afterwards every other member throws.
    void dispose();

protected:
    using Levels = std::map<std::string, std::string_view, std::less<>>;
    MoPubAd(std::shared_ptr<rt::ExtensionContext> context, const Levels& levels);
    rt::Value call(std::string_view name) const;
    rt::Value call(std::string_view name, const rt::Value& argument) const;

    std::shared_ptr<rt::ExtensionContext> context;

private:
    void handleStatusEvent(rt::StatusEvent& event);
    const Levels& _levels;
};

// One banner. Positions and sizes are in physical pixels; the native view keeps points. A call
// the native half refuses throws its error (rt::Error).
class MoPubBanner : public MoPubAd {
public:
    static constexpr int BANNER_SIZE = 1;
    static constexpr int MEDIUM_RECT_SIZE = 2;
    static constexpr int LEADERBOARD_SIZE = 3;
    static constexpr int WIDE_SKYSCRAPER_SIZE = 4;

    MoPubBanner(std::shared_ptr<rt::ExtensionContext> context, std::string id, int size);

    const std::string& id() const { return _id; }
    int size() const { return _size; }
    bool testing() const;
    void setTesting(bool value);
    bool autorefresh() const;
    void setAutorefresh(bool value);
    int x() const;
    void setX(int value);
    int y() const;
    void setY(int value);
    int width() const;
    void setWidth(int value);
    int height() const;
    void setHeight(int value);
    void setAdSize(int sizeId);
    int creativeWidth() const;
    int creativeHeight() const;
    void load();
    void show();
    void remove();
    void refresh();
    // None leaves the view without keywords.
    void setKeywords(const std::optional<std::string>& value);
    void moveToDefaultPosition();

private:
    std::string _id;
    int _size;
};

// One full-screen ad of an ad unit.
class MoPubInterstitial : public MoPubAd {
public:
    MoPubInterstitial(std::shared_ptr<rt::ExtensionContext> context, std::string id);

    const std::string& id() const { return _id; }
    bool isReady() const;
    void setTesting(bool value);
    void load();
    // Covers the screen when an ad is ready; does nothing otherwise.
    void show();
    void setKeywords(const std::optional<std::string>& value);

private:
    std::string _id;
};

} // namespace brimble
