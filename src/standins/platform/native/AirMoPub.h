#pragma once

// Simulated ad-mediation extension: the device services issue replaces it. Supported on the iOS
// and Android profiles only. Loads answer a turn later with "adLoaded" (a 320 x 50 banner) or
// "adLoadingFailed", by the fill setting or the next scripted answers; a shown full-screen ad is
// logged and closes ("adClosed") 3000 ms later.

#include "runtime/loop/EventDispatcher.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

class MoPubBanner;
class MoPubInterstitial;

class AirMoPub {
public:
    AirMoPub() = delete;

    static bool isSupported();
    static std::shared_ptr<MoPubBanner> createBanner(const std::string& adUnitId, int size);
    static std::shared_ptr<MoPubInterstitial> createInterstitial(const std::string& adUnitId);

    // Whether loads succeed when no scripted answer is waiting.
    static inline bool fill {true};
    // The next loads' answers, oldest first: true fills, false fails.
    static inline std::deque<bool> script;
    // What the simulated extension was asked, oldest first ("load banner <unit>", "show ...").
    static inline std::vector<std::string> calls;
    static void resetForTesting();

    static bool nextLoadFills();
};

class MoPubBanner : public rt::EventDispatcher, public std::enable_shared_from_this<MoPubBanner> {
public:
    static constexpr int BANNER_SIZE = 1;
    static constexpr int MEDIUM_RECT_SIZE = 2;
    static constexpr int LEADERBOARD_SIZE = 3;
    static constexpr int WIDE_SKYSCRAPER_SIZE = 4;

    MoPubBanner(std::string adUnitId, int size);
    void load();
    void show();
    void remove();
    void dispose();
    void setKeywords(const std::optional<std::string>& value) { keywords = value; }
    void setAutorefresh(bool value) { autorefresh = value; }
    void setWidth(double value) { width = value; }
    void setHeight(double value) { height = value; }
    double creativeWidth() const { return _loaded ? 320 : 0; }
    double creativeHeight() const { return _loaded ? 50 : 0; }
    void moveToDefaultPosition() { AirMoPub::calls.push_back("move banner " + adUnitId); }

    std::string adUnitId;
    int size;
    std::optional<std::string> keywords;
    bool autorefresh {false};
    double width {0};
    double height {0};
    bool disposed {false};

private:
    bool _loaded {false};
};

class MoPubInterstitial : public rt::EventDispatcher, public std::enable_shared_from_this<MoPubInterstitial> {
public:
    explicit MoPubInterstitial(std::string adUnitId);
    void load();
    void show();
    bool isReady() const { return _ready && !disposed; }
    void setKeywords(const std::optional<std::string>& value) { keywords = value; }
    void dispose();

    std::string adUnitId;
    std::optional<std::string> keywords;
    bool disposed {false};
    int loads {0};

private:
    bool _ready {false};
};

} // namespace brimble
