#pragma once

#include "platform/native/common/TestSeams.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/loop/Loop.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class NativeOverlay;
class URLLoader;
} // namespace rt

namespace brimble::native {

// One ad as the ad network filled it. Sizes are in points; a creative is shown as its colour
// with its text, and a tap opens its link.
struct AdCreative {
    std::string id;
    double width {0};
    double height {0};
    std::uint32_t color {0x336699};
    std::string text;
    std::string clickUrl;
    // How long a loaded full-screen ad stays showable; none: until shown.
    std::optional<double> expiresInMs;
    // How long a shown full-screen ad stays before it closes by itself; none: until its close box.
    std::optional<double> closeAfterMs;
    // How soon an auto-refreshing banner asks for its next ad.
    double refreshMs {30000};
};

// What an ad view asks of the ad network.
struct AdRequest {
    std::string format; // "banner" or "interstitial"
    std::string adUnitId;
    double width {0}; // points
    double height {0};
    std::optional<std::string> keywords;
    bool testing {false};
};

// The ad-mediation SDK of the simulated phone: it fills ad requests from the ad server (the
// `sdk` service's "/ads/fill"), one request at a time per view, and answers on the loop. Tests
// may put their own fill source in its place.
class MoPubSdk {
public:
    using Answer = std::function<void(std::optional<AdCreative> creative)>;
    using FillSource = std::function<void(const AdRequest& request, Answer answer)>;

    static MoPubSdk& shared();

    // The ad server's base URL (empty: no ad is ever filled). Whether the network fills at all:
    // false answers every request with no fill without asking.
    void setServer(std::string baseUrl) { _server = std::move(baseUrl); }
    void setFills(bool fills) { _fills = fills; }
    void setFillSource(FillSource source) { _source = std::move(source); }

    // Asks for one ad; `answer` runs on a later turn of the loop, with none for no fill or any
    // failure (which goes to the device log). Dropped when `owner` is gone by then.
    void fill(const AdRequest& request, std::weak_ptr<void> owner, Answer answer);

    // What the views asked of the SDK and did, for a test's recorder ("load banner UNIT", "show
    // banner UNIT", "remove banner UNIT", "show interstitial UNIT", "conversion APP", ...).
    RecorderSeam<std::string>& recorderSeam() { return _calls; }
    void record(std::string call) { _calls.record(std::move(call)); }
    void reset();

    // The creative an answer of the ad server describes; none for {"noFill": true} or a malformed
    // answer (which goes to the device log).
    static std::optional<AdCreative> creativeFromReply(std::string_view body);

private:
    MoPubSdk() = default;
    void fetch(const AdRequest& request, std::weak_ptr<void> owner, Answer answer);

    std::string _server;
    bool _fills {true};
    FillSource _source;
    RecorderSeam<std::string> _calls;
    std::map<rt::URLLoader*, std::shared_ptr<rt::URLLoader>> _loaders;
};

// The native banner view: a frame in points on the simulated phone's screen, shown as a native
// view over the stage once added. Its own delegate: what it learns goes to its context as
// statuses named in the level.
class MoPubBanner : public std::enable_shared_from_this<MoPubBanner> {
public:
    MoPubBanner(std::string adUnitId, double widthPoints, double heightPoints);
    ~MoPubBanner();

    void keepContext(const std::shared_ptr<rt::NativeContext>& context) { _context = context; }

    rt::Rectangle frame; // points, single precision values
    bool testing {false};
    bool ignoresAutorefresh() const { return _ignoresAutorefresh; }
    // Turned back on, a loaded banner asks for its next ad on the fill's clock again.
    void setIgnoresAutorefresh(bool ignores);
    std::optional<std::string> keywords;

    const std::string& adUnitId() const { return _adUnitId; }
    // The size of the ad shown, in points; the frame's until one is loaded.
    double creativeWidth() const;
    double creativeHeight() const;

    void loadAd();
    void addToScreen();
    void removeFromSuperview();
    bool onScreen() const { return _overlay != nullptr; }
    // Taps on the view open the creative's link.
    void tapped();
    // Called whenever the frame changes, so the native view follows it.
    void layout();

private:
    void send(const char* level);
    void loaded(std::optional<AdCreative> creative);
    void scheduleRefresh();

    std::string _adUnitId;
    std::weak_ptr<rt::NativeContext> _context;
    std::optional<AdCreative> _creative;
    std::shared_ptr<rt::NativeOverlay> _overlay;
    rt::TimerId _refresh {0};
    bool _loading {false};
    bool _ignoresAutorefresh {false};
};

// The SDK's full-screen ad controller of one ad unit, shared by every holder of that unit.
class MoPubInterstitialController : public std::enable_shared_from_this<MoPubInterstitialController> {
public:
    struct Delegate {
        std::function<void(const char* level)> status;
    };

    static std::shared_ptr<MoPubInterstitialController> forAdUnit(const std::string& adUnitId);
    static void forgetAll();

    bool ready() const { return _creative.has_value(); }
    bool testing {false};
    std::optional<std::string> keywords;
    std::weak_ptr<Delegate> delegate;

    void loadAd();
    // Covers the screen with the ad; false when none is ready.
    bool show();
    bool showing() const { return _overlay != nullptr; }
    // The close box was tapped (or the ad ran out): the ad disappears.
    void close();

private:
    explicit MoPubInterstitialController(std::string adUnitId)
        : _adUnitId(std::move(adUnitId))
    {
    }
    void send(const char* level);
    void tapped(double x, double y);

    std::string _adUnitId;
    std::optional<AdCreative> _creative;
    std::optional<AdCreative> _shown;
    std::shared_ptr<rt::NativeOverlay> _overlay;
    rt::TimerId _expiry {0};
    rt::TimerId _autoClose {0};
    bool _loading {false};
};

// The holder a full-screen ad's context keeps: the unit's controller, whose delegate it is.
class MoPubInterstitial {
public:
    MoPubInterstitial(const std::string& adUnitId, const std::shared_ptr<rt::NativeContext>& context);
    ~MoPubInterstitial();

    const std::shared_ptr<MoPubInterstitialController>& controller() const { return _controller; }

private:
    std::shared_ptr<MoPubInterstitialController> _controller;
    std::shared_ptr<MoPubInterstitialController::Delegate> _delegate;
};

// The ad-mediation extension's native half: the main, banner and interstitial tables, chosen by
// the context type.
class AirMoPub {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.ane.AirMoPub";
    static void registerHalf();
    // Pixels per point of the phone's screen.
    static double scaleFactor();
    // The share of a full-screen ad's width, at its top right, that is its close box.
    static constexpr double CLOSE_BOX = 0.15;
};

} // namespace brimble::native
