/*
 * Serves banner and full-screen ads to the script through a simulated ad SDK. A banner view or
 * interstitial controller asks MoPubSdk::fill() for a creative, gets it on a later turn, shows it
 * in a native overlay and reports each step as a status event to its context. Callbacks hold weak
 * pointers, so an answer, timer or tap that comes after its view has gone does nothing. Frames are
 * kept in points, while the script reads and writes pixels. A banner or interstitial context must
 * call its init function first; its other functions return an error until then.
 */
#include "platform/native/halves/AirMoPub.h"

#include "platform/native/common/CVANEUtils.h"
#include "platform/native/common/DeviceLog.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/NativeOverlay.h"
#include "runtime/display/Stage.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/net/Navigation.h"
#include "runtime/net/URLLoader.h"
#include "runtime/net/URLRequest.h"
#include "runtime/values/Error.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace brimble::native {

namespace {

using Args = std::vector<rt::Value>;

// Ad sizes in points by size id; any other id is a banner.
rt::Rectangle adSize(int sizeId)
{
    switch (sizeId) {
    case 2:
        return {0, 0, 300, 250};
    case 3:
        return {0, 0, 728, 90};
    case 4:
        return {0, 0, 160, 600};
    default:
        return {0, 0, 320, 50};
    }
}

// Points as the game reads them: pixels, rounded half away from zero.
int toPixels(double points)
{
    // At a scale of 2, 10.25 points are 20.5 pixels and read as 21.
    return static_cast<int>(std::lround(points * AirMoPub::scaleFactor()));
}

// Pixels as the game writes them, in points of single precision.
double toPoints(std::int32_t pixels)
{
    // The loss of precision does not show in whole pixels: at a scale of 3, 100 pixels become
    // about 33.333332 points, which toPixels() turns back into 100.
    return static_cast<double>(static_cast<float>(pixels / AirMoPub::scaleFactor()));
}

// Scales a frame for the overlay without rounding, unlike the pixel values that the script reads.
rt::Rectangle toStage(const rt::Rectangle& points)
{
    double s = AirMoPub::scaleFactor();
    return {points.x * s, points.y * s, points.width * s, points.height * s};
}

// Reads an optional numeric field. A missing, non-numeric, infinite or too small value gives none;
// the limit itself is accepted, so a width of 1 passes with a least of 1 and 0.5 does not.
std::optional<double> number(const rt::Value& reply, std::string_view name, double least)
{
    rt::Value v = reply.get(name);
    if (!v.isNumber() || !std::isfinite(v.asNumber()) || v.asNumber() < least)
        return std::nullopt;
    return v.asNumber();
}

// Only web links leave the phone from an ad: an ad's link never reaches the app's own deep
// links, the mail composer or a file.
void openAdLink(const std::string& url)
{
    // An address without a colon has an empty scheme and is refused below. Lower-casing lets
    // "HTTPS:" count as "https".
    std::size_t colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if ((scheme == "http" || scheme == "https") && rt::isOpenableAddress(url)) {
        SimulatedDevice::current().open(url);
        return;
    }
    // The log gets the scheme alone, cut to 32 characters, and not the rest of the address.
    DeviceLog::write("MoPub: refused to open an ad link of scheme "
        + (scheme.empty() ? std::string("(none)") : scheme.substr(0, 32)));
}

// The overlay comes back without a frame, stage or tap handler; the caller sets these.
std::shared_ptr<rt::NativeOverlay> makeOverlay(const AdCreative& creative)
{
    auto overlay = rt::NativeOverlay::create();
    overlay->setColor(creative.color);
    overlay->setCaption(creative.text);
    return overlay;
}

} // namespace

// --- the simulated SDK ---

MoPubSdk& MoPubSdk::shared()
{
    static MoPubSdk sdk;
    return sdk;
}

// Afterwards every request goes unfilled until a server or a source is set again. A task still
// waiting to erase one of these loaders finds no entry, which is harmless.
void MoPubSdk::reset()
{
    for (auto& [raw, loader] : _loaders)
        loader->close();
    _loaders.clear();
    _calls.install(nullptr);
    _server.clear();
    _fills = true;
    _source = nullptr;
}

// Decides who answers, in this order: nobody when fills are off, then the installed source, then
// the ad server if there is one. The owner is an untyped weak pointer, so banners and controllers
// can share this path.
void MoPubSdk::fill(const AdRequest& request, std::weak_ptr<void> owner, Answer answer)
{
    // Every answer comes on a later turn, as the SDK's delegate calls would, and none reaches a
    // view that is gone.
    auto later = [owner, answer](std::optional<AdCreative> creative) {
        rt::postTask([owner, answer, creative = std::move(creative)] {
            // Checked when the task runs, not when it is posted, because the view can go away in
            // between.
            if (!owner.expired())
                answer(creative);
        });
    };
    if (!_fills) {
        later(std::nullopt);
    } else if (_source) {
        // The source may answer at once, even inside this call: the wrapper still puts the answer
        // off to a later turn.
        _source(request, later);
    } else if (_server.empty()) {
        DeviceLog::write("MoPub: no ad server, no fill");
        later(std::nullopt);
    } else {
        fetch(request, std::move(owner), std::move(answer));
    }
}

void MoPubSdk::fetch(const AdRequest& request, std::weak_ptr<void> owner, Answer answer)
{
    // The size goes out in whole points, for example width=320&height=50. The unit id is free text
    // and must be encoded; the format is one of this code's own fixed words.
    std::string url = _server + "/ads/fill?format=" + request.format
        + "&unit=" + rt::encodeURIComponent(request.adUnitId)
        + "&width=" + std::to_string(static_cast<int>(std::lround(request.width))) + "&height="
        + std::to_string(static_cast<int>(std::lround(request.height))) + "&testing=" + (request.testing ? "1" : "0");
    if (request.keywords)
        url += "&keywords=" + rt::encodeURIComponent(*request.keywords);
    auto loader = rt::URLLoader::create();
    // The listener holds a bare pointer: a shared one, stored in the loader's own listener, would
    // keep the loader alive for good. Ownership lies with _loaders.
    rt::URLLoader* raw = loader.get();
    auto finish = [this, raw, owner, answer](std::optional<AdCreative> creative) {
        // Let go of the loader after its own event has run.
        rt::postTask([this, raw] { _loaders.erase(raw); });
        // With the owner gone the answer is dropped, but the loader is still erased by the task
        // above.
        if (!owner.expired())
            answer(std::move(creative));
    };
    loader->addEventListener(rt::Event::COMPLETE, [raw, finish] {
        // Data that is not text is treated as an empty body, which ends as no ad.
        const rt::Value& data = raw->data();
        finish(creativeFromReply(data.isString() ? std::string_view(data.asString()) : std::string_view()));
    });
    loader->addEventListener(rt::IOErrorEvent::IO_ERROR, [finish] {
        DeviceLog::write("MoPub: the ad request failed");
        finish(std::nullopt);
    });
    // Stored before the load starts, because the local pointer ends with this function and the
    // request must outlive it.
    _loaders[raw] = loader;
    loader->load(rt::URLRequest(url));
}

// Turns the server's reply into a creative. The id, the click address and a width and height of at
// least 1 are required; the other fields keep their defaults when missing or malformed.
std::optional<AdCreative> MoPubSdk::creativeFromReply(std::string_view body)
{
    rt::Value reply;
    try {
        reply = rt::JSON::parse(body);
    } catch (const rt::Error&) {
        DeviceLog::write("MoPub: the ad server's answer is not JSON");
        return std::nullopt;
    }
    // A declared lack of ads is a normal answer, so unlike the malformed replies it is not logged.
    // Only a true boolean counts.
    if (reply.isObject() && reply.get("noFill").isBoolean() && reply.get("noFill").asBoolean())
        return std::nullopt;
    AdCreative creative;
    auto width = number(reply, "width", 1);
    auto height = number(reply, "height", 1);
    rt::Value id = reply.get("id");
    rt::Value link = reply.get("clickUrl");
    if (!reply.isObject() || !id.isString() || !link.isString() || !width || !height) {
        DeviceLog::write("MoPub: the ad server's answer is not a creative");
        return std::nullopt;
    }
    creative.id = id.asString();
    creative.clickUrl = link.asString();
    creative.width = *width;
    creative.height = *height;
    if (rt::Value text = reply.get("text"); text.isString())
        creative.text = text.asString();
    // Accepts exactly "#" and six hex digits: "#ff8000" becomes 0xff8000, and "#fff" leaves the
    // default. Since the digits are checked first, std::stoul cannot throw here.
    if (rt::Value color = reply.get("color"); color.isString() && color.asString().size() == 7
        && color.asString()[0] == '#'
        && std::all_of(
            color.asString().begin() + 1, color.asString().end(), [](unsigned char c) { return std::isxdigit(c); }))
        creative.color = static_cast<std::uint32_t>(std::stoul(color.asString().substr(1), nullptr, 16));
    // Both times stay unset when absent, which means no expiry and no automatic close; 0 is a
    // valid time.
    creative.expiresInMs = number(reply, "expiresInMs", 0);
    creative.closeAfterMs = number(reply, "closeAfterMs", 0);
    // A refresh sooner than a second would have the banner do nothing but ask.
    if (auto refresh = number(reply, "refreshMs", 0))
        creative.refreshMs = std::max(1000.0, *refresh);
    return creative;
}

// --- the banner view ---

MoPubBanner::MoPubBanner(std::string adUnitId, double widthPoints, double heightPoints)
    : frame(0, 0, widthPoints, heightPoints)
    , _adUnitId(std::move(adUnitId))
{
}

// A pending refresh finds the view gone; the loop itself may be gone by now.
MoPubBanner::~MoPubBanner()
{
    removeFromSuperview();
}

// Until an ad has loaded, the view's own frame stands in for the creative's size.
double MoPubBanner::creativeWidth() const
{
    return _creative ? _creative->width : frame.width;
}
double MoPubBanner::creativeHeight() const
{
    return _creative ? _creative->height : frame.height;
}

// If the context has gone, the event is dropped.
void MoPubBanner::send(const char* level)
{
    if (auto context = _context.lock())
        context->dispatchStatusEventAsync("", level);
}

// Starts one request at a time: a call during a load is recorded but otherwise ignored. The view
// must be owned by a shared_ptr, or weak_from_this() is empty and no answer arrives.
void MoPubBanner::loadAd()
{
    MoPubSdk::shared().record("load banner " + _adUnitId);
    if (_loading)
        return;
    _loading = true;
    AdRequest request {"banner", _adUnitId, frame.width, frame.height, keywords, testing};
    std::weak_ptr<MoPubBanner> weak = weak_from_this();
    MoPubSdk::shared().fill(request, weak, [weak](std::optional<AdCreative> creative) {
        if (auto view = weak.lock())
            view->loaded(std::move(creative));
    });
}

// Takes the answer of a load. A failure keeps the previous creative, if any, and still schedules
// the next attempt.
void MoPubBanner::loaded(std::optional<AdCreative> creative)
{
    _loading = false;
    if (!creative) {
        send("bannerFailedToLoad");
        scheduleRefresh();
        return;
    }
    _creative = std::move(creative);
    // The overlay exists only once the banner was shown. Before that, addToScreen() reads the
    // creative itself, so load and show can come in either order.
    if (_overlay) {
        _overlay->setColor(_creative->color);
        _overlay->setCaption(_creative->text);
    }
    send("bannerLoaded");
    scheduleRefresh();
}

void MoPubBanner::setIgnoresAutorefresh(bool ignores)
{
    _ignoresAutorefresh = ignores;
    if (ignores) {
        if (_refresh)
            rt::clearTimeout(_refresh);
        // 0 stands for no timer in this class, so the id must be cleared along with the timer.
        _refresh = 0;
    } else if (_creative && !_loading && !_refresh) {
        // Reached only with an ad, no load and no timer: a running load schedules the refresh
        // itself when it ends.
        scheduleRefresh();
    }
}

// Replaces any earlier timer, so a banner has at most one refresh waiting.
void MoPubBanner::scheduleRefresh()
{
    if (_refresh)
        rt::clearTimeout(_refresh);
    _refresh = 0;
    if (_ignoresAutorefresh)
        return;
    std::weak_ptr<MoPubBanner> weak = weak_from_this();
    // After a first load that failed there is no creative yet, so the default interval of a
    // creative is used.
    double after = _creative ? _creative->refreshMs : AdCreative().refreshMs;
    _refresh = rt::setTimeout(
        [weak] {
            if (auto view = weak.lock()) {
                // The timer has fired, so its id is forgotten before the new load;
                // scheduleRefresh() would otherwise clear a spent id.
                view->_refresh = 0;
                if (!view->_ignoresAutorefresh)
                    view->loadAd();
            }
        },
        after);
}

void MoPubBanner::addToScreen()
{
    MoPubSdk::shared().record("show banner " + _adUnitId);
    auto stage = SimulatedDevice::current().stage.lock();
    // A repeated show reuses the overlay and only sets its frame and stage again. A banner shown
    // before its first ad gets a bare overlay that loaded() fills in later.
    if (!_overlay) {
        _overlay = _creative ? makeOverlay(*_creative) : rt::NativeOverlay::create();
        std::weak_ptr<MoPubBanner> weak = weak_from_this();
        _overlay->setTapHandler([weak](double, double) {
            if (auto view = weak.lock())
                view->tapped();
        });
    }
    // The frame is set before the stage, so the overlay does not join the stage with an outdated
    // position.
    layout();
    _overlay->setStage(stage);
}

// Does nothing when the banner is not shown, so the script, the context's finalizer and the
// destructor can each call it and the removal is recorded once. The creative and the refresh timer
// stay, so a later show has an ad at hand.
void MoPubBanner::removeFromSuperview()
{
    if (!_overlay)
        return;
    MoPubSdk::shared().record("remove banner " + _adUnitId);
    _overlay->setStage(nullptr);
    _overlay.reset();
}

// Before the first show the frame is only stored; addToScreen() applies it.
void MoPubBanner::layout()
{
    if (_overlay)
        _overlay->setFrame(toStage(frame));
}

void MoPubBanner::tapped()
{
    // An overlay shown before any ad has loaded has no link, so its taps are ignored.
    if (!_creative)
        return;
    // The SDK's in-app browser is the desktop's own: its modal view is gone as soon as it opened.
    send("bannerAdClicked");
    openAdLink(_creative->clickUrl);
    send("bannerAdClosed");
}

// --- the full-screen ad controller ---

namespace {
// Holds the controllers strongly by ad unit, so a loaded ad outlives the context that asked for
// it, until forgetAll().
std::map<std::string, std::shared_ptr<MoPubInterstitialController>>& controllers()
{
    static std::map<std::string, std::shared_ptr<MoPubInterstitialController>> all;
    return all;
}
} // namespace

// Contexts that name the same ad unit get the same controller, and with it the same loaded ad,
// keywords and testing flag.
std::shared_ptr<MoPubInterstitialController> MoPubInterstitialController::forAdUnit(const std::string& adUnitId)
{
    auto& slot = controllers()[adUnitId];
    if (!slot)
        slot.reset(new MoPubInterstitialController(adUnitId));
    return slot;
}

// Takes overlays down and cancels timers before dropping the controllers, without sending any
// closed event. A controller that a context still holds lives on, but the next forAdUnit() makes a
// new one.
void MoPubInterstitialController::forgetAll()
{
    for (auto& [unit, controller] : controllers()) {
        if (controller->_overlay)
            controller->_overlay->setStage(nullptr);
        if (controller->_expiry)
            rt::clearTimeout(controller->_expiry);
        if (controller->_autoClose)
            rt::clearTimeout(controller->_autoClose);
    }
    controllers().clear();
}

void MoPubInterstitialController::send(const char* level)
{
    if (auto d = delegate.lock(); d && d->status)
        d->status(level);
}

void MoPubInterstitialController::loadAd()
{
    MoPubSdk::shared().record("load interstitial " + _adUnitId);
    // While an ad is loading or waiting to be shown, a further call sends neither a request nor an
    // event.
    if (_loading || ready())
        return;
    _loading = true;
    const rt::DeviceProfile& device = rt::Capabilities::profile();
    double s = AirMoPub::scaleFactor();
    // A full-screen ad is asked for in points: 640 by 1136 pixels at a scale of 2 give 320 by 568.
    AdRequest request {
        "interstitial", _adUnitId, device.screenResolutionX / s, device.screenResolutionY / s, keywords, testing};
    std::weak_ptr<MoPubInterstitialController> weak = weak_from_this();
    MoPubSdk::shared().fill(request, weak, [weak](std::optional<AdCreative> creative) {
        auto self = weak.lock();
        if (!self)
            return;
        self->_loading = false;
        if (!creative) {
            self->send("interstitialFailedToLoad");
            return;
        }
        self->_creative = std::move(creative);
        if (self->_creative->expiresInMs) {
            // Limits only an ad that waits to be shown, as show() cancels the timer. Once the ad
            // has expired, loadAd() can ask for another.
            self->_expiry = rt::setTimeout(
                [weak] {
                    auto me = weak.lock();
                    if (!me || !me->_creative)
                        return;
                    me->_expiry = 0;
                    me->_creative.reset();
                    me->send("interstitialExpired");
                },
                *self->_creative->expiresInMs);
        }
        self->send("interstitialLoaded");
    });
}

bool MoPubInterstitialController::show()
{
    if (!ready())
        return false;
    MoPubSdk::shared().record("show interstitial " + _adUnitId);
    if (_expiry)
        rt::clearTimeout(_expiry);
    _expiry = 0;
    // Moving the ad to _shown frees the waiting slot, so the next ad can load while this one is on
    // screen.
    _shown = std::move(_creative);
    // Needed after the move: a moved-from optional still counts as holding a value.
    _creative.reset();
    auto stage = SimulatedDevice::current().stage.lock();
    _overlay = makeOverlay(*_shown);
    const rt::DeviceProfile& device = rt::Capabilities::profile();
    // Covers the whole stage, or the device's screen in pixels when there is no stage.
    rt::Rectangle screen(0, 0, stage ? stage->stageWidth() : device.screenResolutionX,
        stage ? stage->stageHeight() : device.screenResolutionY);
    _overlay->setFrame(screen);
    std::weak_ptr<MoPubInterstitialController> weak = weak_from_this();
    _overlay->setTapHandler([weak](double x, double y) {
        if (auto self = weak.lock())
            self->tapped(x, y);
    });
    _overlay->setStage(stage);
    // Without this time the ad stays up until its close box is tapped.
    if (_shown->closeAfterMs) {
        _autoClose = rt::setTimeout(
            [weak] {
                if (auto self = weak.lock()) {
                    self->_autoClose = 0;
                    self->close();
                }
            },
            *_shown->closeAfterMs);
    }
    return true;
}

// The close box is a square in the top right corner, its side a fraction of the screen's width. If
// that side is 64 on a screen 640 wide, taps with x from 576 and y below 64 close the ad; others
// open the link and leave the ad up.
void MoPubInterstitialController::tapped(double x, double y)
{
    if (!_overlay || !_shown)
        return;
    const rt::Rectangle& screen = _overlay->frame();
    double box = screen.width * AirMoPub::CLOSE_BOX;
    if (x >= screen.x + screen.width - box && y < screen.y + box)
        close();
    else
        openAdLink(_shown->clickUrl);
}

void MoPubInterstitialController::close()
{
    // A second call finds no overlay, so each shown ad reports its closing once.
    if (!_overlay)
        return;
    // After a close by tap, a timer left running could close the next ad too early.
    if (_autoClose)
        rt::clearTimeout(_autoClose);
    _autoClose = 0;
    _overlay->setStage(nullptr);
    _overlay.reset();
    _shown.reset();
    // Sent last, when the shown ad's state is already cleared.
    send("interstitialClosed");
}

// Ties one context to the shared controller. The controller holds the delegate weakly and has room
// for one, so the newest holder of an ad unit receives its events.
MoPubInterstitial::MoPubInterstitial(const std::string& adUnitId, const std::shared_ptr<rt::NativeContext>& context)
    : _controller(MoPubInterstitialController::forAdUnit(adUnitId))
    , _delegate(std::make_shared<MoPubInterstitialController::Delegate>())
{
    std::weak_ptr<rt::NativeContext> weak = context;
    _delegate->status = [weak](const char* level) {
        if (auto c = weak.lock())
            c->dispatchStatusEventAsync("", level);
    };
    _controller->delegate = _delegate;
}

MoPubInterstitial::~MoPubInterstitial()
{
    // A newer holder of the same ad unit may have put its own delegate here, and that one must
    // stay.
    if (_controller->delegate.lock() == _delegate)
        _controller->delegate.reset();
}

// --- the tables ---

double AirMoPub::scaleFactor()
{
    double s = rt::Capabilities::profile().screenScale;
    // Falls back to 1 for a zero, negative or non-finite scale, because the conversions above
    // divide by it.
    return std::isfinite(s) && s > 0 ? s : 1;
}

namespace {

std::optional<std::string> text(const Args& args, std::size_t i)
{
    return i < args.size() ? CVANE_FREObjectToNSString(args[i]) : std::nullopt;
}

std::int32_t integer(const Args& args, std::size_t i)
{
    // A missing number reads as 0, so banner_init without a size id gives the default 320 by 50
    // banner.
    return i < args.size() ? CVANE_FREObjectToInt(args[i]) : 0;
}

bool boolean(const Args& args, std::size_t i)
{
    return i < args.size() && CVANE_FREObjectToBool(args[i]);
}

void mainTable(rt::NativeFunctionTable& table)
{
    table.emplace_back("getAdScaleFactor",
        [](rt::NativeContext&, const Args&) { return CVANE_DoubleToFREObject(AirMoPub::scaleFactor()); });
    table.emplace_back("setApplicationTracking", [](rt::NativeContext&, const Args& args) {
        MoPubSdk::shared().record("conversion " + text(args, 0).value_or(""));
        DeviceLog::write("MoPub: application open reported for conversion tracking");
        return rt::Value();
    });
}

using BannerFn = std::function<rt::Value(MoPubBanner& view, const Args& args)>;

// Fills the table of a banner context. The context is passed weakly, so the functions do not keep
// it alive themselves.
void bannerTable(rt::NativeFunctionTable& table, std::weak_ptr<rt::NativeContext> own)
{
    table.emplace_back("banner_init", [own](rt::NativeContext& context, const Args& args) {
        std::string unit = text(args, 0).value_or("");
        rt::Rectangle size = adSize(integer(args, 1));
        // Must be a shared_ptr: the view hands out weak pointers to itself for its answers, timers
        // and taps.
        auto view = std::make_shared<MoPubBanner>(unit, size.width, size.height);
        view->keepContext(own.lock());
        context.setNativeData(view);
        return rt::Value();
    });
    // Wraps a function so that it gets the context's banner. Before banner_init there is none, and
    // the script receives an error value instead.
    auto add = [&table](const char* name, BannerFn fn) {
        table.emplace_back(name, [fn](rt::NativeContext& context, const Args& args) {
            auto view = context.nativeDataAs<MoPubBanner>();
            if (!view)
                return CVANE_CreateError("Context does not have a Banner");
            return fn(*view, args);
        });
    };
    add("banner_getAutorefresh",
        [](MoPubBanner& v, const Args&) { return CVANE_BOOLToFREObject(!v.ignoresAutorefresh()); });
    // The script speaks of refreshing and the view of ignoring it, so the flag is inverted here
    // and in the getter.
    add("banner_setAutorefresh", [](MoPubBanner& v, const Args& a) {
        v.setIgnoresAutorefresh(!boolean(a, 0));
        return rt::Value();
    });
    add("banner_getPositionX", [](MoPubBanner& v, const Args&) { return CVANE_IntToFREObject(toPixels(v.frame.x)); });
    add("banner_getPositionY", [](MoPubBanner& v, const Args&) { return CVANE_IntToFREObject(toPixels(v.frame.y)); });
    add("banner_getFrameWidth",
        [](MoPubBanner& v, const Args&) { return CVANE_IntToFREObject(toPixels(v.frame.width)); });
    add("banner_getFrameHeight",
        [](MoPubBanner& v, const Args&) { return CVANE_IntToFREObject(toPixels(v.frame.height)); });
    // The position and size setters store points and then lay out, so a banner on screen moves at
    // once.
    add("banner_setPositionX", [](MoPubBanner& v, const Args& a) {
        v.frame.x = toPoints(integer(a, 0));
        v.layout();
        return rt::Value();
    });
    add("banner_setPositionY", [](MoPubBanner& v, const Args& a) {
        v.frame.y = toPoints(integer(a, 0));
        v.layout();
        return rt::Value();
    });
    add("banner_setFrameWidth", [](MoPubBanner& v, const Args& a) {
        v.frame.width = toPoints(integer(a, 0));
        v.layout();
        return rt::Value();
    });
    add("banner_setFrameHeight", [](MoPubBanner& v, const Args& a) {
        v.frame.height = toPoints(integer(a, 0));
        v.layout();
        return rt::Value();
    });
    // Changes the size only; the position stays, so a centred banner may need moving again.
    add("banner_setAdSize", [](MoPubBanner& v, const Args& a) {
        rt::Rectangle size = adSize(integer(a, 0));
        v.frame.width = size.width;
        v.frame.height = size.height;
        v.layout();
        return rt::Value();
    });
    add("banner_getCreativeWidth",
        [](MoPubBanner& v, const Args&) { return CVANE_IntToFREObject(toPixels(v.creativeWidth())); });
    add("banner_getCreativeHeight",
        [](MoPubBanner& v, const Args&) { return CVANE_IntToFREObject(toPixels(v.creativeHeight())); });
    add("banner_loadBanner", [](MoPubBanner& v, const Args&) {
        v.loadAd();
        return rt::Value();
    });
    add("banner_showBanner", [](MoPubBanner& v, const Args&) {
        v.addToScreen();
        return rt::Value();
    });
    add("banner_removeBanner", [](MoPubBanner& v, const Args&) {
        v.removeFromSuperview();
        return rt::Value();
    });
    // A new ad now, in place of the one shown.
    add("banner_refresh", [](MoPubBanner& v, const Args&) {
        // The ad on screen stays until the new one arrives, and also if the load fails.
        v.loadAd();
        return rt::Value();
    });
    add("banner_setKeywords", [](MoPubBanner& v, const Args& a) {
        v.keywords = text(a, 0);
        return rt::Value();
    });
    add("banner_setTesting", [](MoPubBanner& v, const Args& a) {
        v.testing = boolean(a, 0);
        return rt::Value();
    });
    add("banner_getTesting", [](MoPubBanner& v, const Args&) { return CVANE_BOOLToFREObject(v.testing); });
    // Centres the banner at the bottom edge, computing in pixels. On a 1136 by 640 screen at a
    // scale of 2, a 320 by 50 banner is 640 by 100 pixels: x is 248 pixels or 124 points, y is 540
    // pixels or 270 points.
    add("banner_moveToDefaultPosition", [](MoPubBanner& v, const Args&) {
        const rt::DeviceProfile& device = rt::Capabilities::profile();
        double s = AirMoPub::scaleFactor();
        double screenW = device.screenResolutionX / s;
        double screenH = device.screenResolutionY / s;
        int w = toPixels(v.frame.width);
        int h = toPixels(v.frame.height);
        v.frame.x = toPoints(static_cast<std::int32_t>((screenW * s - w) * 0.5));
        v.frame.y = toPoints(static_cast<std::int32_t>(screenH * s - h));
        v.layout();
        return rt::Value();
    });
}

using InterstitialFn = std::function<rt::Value(MoPubInterstitialController& controller, const Args& args)>;

void interstitialTable(rt::NativeFunctionTable& table, std::weak_ptr<rt::NativeContext> own)
{
    table.emplace_back("interstitial_init", [own](rt::NativeContext& context, const Args& args) {
        // The context owns only this holder; the controller and its ad stay in the map when the
        // holder goes.
        context.setNativeData(std::make_shared<MoPubInterstitial>(text(args, 0).value_or(""), own.lock()));
        return rt::Value();
    });
    auto add = [&table](const char* name, InterstitialFn fn) {
        table.emplace_back(name, [fn](rt::NativeContext& context, const Args& args) {
            auto holder = context.nativeDataAs<MoPubInterstitial>();
            if (!holder)
                return CVANE_CreateError("Context does not have an interstitial controller");
            return fn(*holder->controller(), args);
        });
    };
    add("interstitial_getIsReady",
        [](MoPubInterstitialController& c, const Args&) { return CVANE_BOOLToFREObject(c.ready()); });
    add("interstitial_setTesting", [](MoPubInterstitialController& c, const Args& a) {
        c.testing = boolean(a, 0);
        return rt::Value();
    });
    add("interstitial_getTesting",
        [](MoPubInterstitialController& c, const Args&) { return CVANE_BOOLToFREObject(c.testing); });
    add("interstitial_loadInterstitial", [](MoPubInterstitialController& c, const Args&) {
        c.loadAd();
        return rt::Value();
    });
    add("interstitial_showInterstitial",
        [](MoPubInterstitialController& c, const Args&) { return CVANE_BOOLToFREObject(c.show()); });
    // Applies from the next request on; without a text the keywords are left out of it.
    add("interstitial_setKeywords", [](MoPubInterstitialController& c, const Args& a) {
        c.keywords = text(a, 0);
        return rt::Value();
    });
}

} // namespace

void AirMoPub::registerHalf()
{
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>& context, rt::NativeFunctionTable& table) {
        // The context's type picks its table, and any type other than these two gets the general
        // functions.
        if (context->contextType() == "banner")
            bannerTable(table, context);
        else if (context->contextType() == "interstitial")
            interstitialTable(table, context);
        else
            mainTable(table);
    };
    half.contextFinalizer = [](rt::NativeContext& context) {
        if (context.contextType() == "banner") {
            // Taken down explicitly, so the banner leaves the screen even if something else still
            // holds the view.
            if (auto view = context.nativeDataAs<MoPubBanner>())
                view->removeFromSuperview();
        }
        // Releases the banner or the interstitial's holder, whose destructor then detaches its
        // delegate.
        context.setNativeData(nullptr);
    };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
