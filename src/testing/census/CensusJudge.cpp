/*
 * Judges what a tap did by comparing two recorded windows of the same showing, one left untouched
 * and one tapped, and tells when a showing has finished its entrance. A tap is first judged by its
 * plain signs, such as a new top screen, and then by its pixels, leaving out the places where the
 * untouched window moved as well. Results are sentences for a report, and an empty string means
 * that nothing was found. The entrance is followed frame by frame: one tracker remembers the clips
 * between frames, and the wait ends once nothing runs and the picture rests, or at its time limit.
 */
#include "testing/census/CensusJudge.h"

#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Loop.h"
#include "tween/FrameTween.h"
#include "ui/ClickBlockTimer.h"
#include "ui/tween/Tween.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <tuple>

namespace brimble::testing {

namespace {

// Fewer changed pixels than this (in stage units) is a stray edge of what moves by itself, not a
// change a player notices.
constexpr double MIN_CHANGED = 30;
// The side of the tiles (in stage units) by which what moves by itself is told.
constexpr double MOTION_TILE = 16;
// Fewer changed pixels than this (a tenth of a phone's page) is a control marking itself, not a
// tab, a panel or a list it opened.
constexpr double LEAST_OPENED = 60000;

bool endsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Two requests count as the same when service, method and path agree; nothing else a request may
// carry is compared.
bool samePlace(const CensusRequest& a, const CensusRequest& b)
{
    return std::tie(a.service, a.method, a.path) == std::tie(b.service, b.method, b.path);
}

// Bounds in frame pixels, not stage units. x1 and y1 lie one past the last pixel, so x1 <= x0 or
// y1 <= y0 means an empty area.
struct Area {
    int x0, y0, x1, y1;
};

bool sameSize(const rt::BitmapData& a, const rt::BitmapData& b)
{
    return a.width() == b.width() && a.height() == b.height();
}

// The frame's pixels of the judged area.
Area areaOf(const rt::BitmapData& frame, const rt::Rectangle& judged, double scale)
{
    // Rounded outwards, so a pixel the area only partly covers is judged too, then clipped to the
    // frame so that the pixel loops stay inside it. At scale 2, a left edge of 10.3 gives pixel 20
    // and a right edge of 50.3 gives 101.
    Area a {std::max(0, int(std::floor(judged.x * scale))), std::max(0, int(std::floor(judged.y * scale))),
        std::min(frame.width(), int(std::ceil(judged.right() * scale))),
        std::min(frame.height(), int(std::ceil(judged.bottom() * scale)))};
    return a;
}

// The tiles of the frame where the untouched showing changed through its stretch, and their
// neighbours: a tap's showing and the untouched one do not stand at exactly the same phase of
// what moves, so what moves is let move anywhere near where it was seen.
class Moving {
public:
    // Width and height must be those of the untouched frames, since they index the pixels. The
    // tile is kept at 1 or more because it is a divisor, and columns and rows round up so that a
    // partial tile at the edge has its place: 100 pixels in tiles of 16 make 7 columns.
    Moving(const CensusWindow& untouched, const Area& area, int width, int height, int tile)
        : _tile(std::max(1, tile))
        , _columns((width + _tile - 1) / _tile)
        , _rows((height + _tile - 1) / _tile)
        , _moved(std::size_t(_columns) * _rows, false)
    {
        // Without an untouched picture no tile is marked, and every changed pixel counts as the
        // tap's.
        if (!untouched.first)
            return;
        // Marked apart from _moved, so that the spreading below grows each tile by one neighbour
        // only; spreading in place would let marks run on from tile to tile.
        std::vector<bool> seen(_moved.size(), false);
        const auto& first = untouched.first->pixels();
        for (const auto& later : untouched.later) {
            // A frame of another size cannot be compared pixel by pixel with the first, so it is
            // passed over.
            if (!later || !sameSize(*later, *untouched.first))
                continue;
            const auto& pixels = later->pixels();
            for (int y = area.y0; y < area.y1; ++y) {
                for (int x = area.x0; x < area.x1; ++x) {
                    const std::size_t at = std::size_t(y) * width + x;
                    if (pixels[at] != first[at])
                        seen[std::size_t(y / _tile) * _columns + x / _tile] = true;
                }
            }
        }
        for (int r = 0; r < _rows; ++r) {
            for (int c = 0; c < _columns; ++c) {
                if (!seen[std::size_t(r) * _columns + c])
                    continue;
                for (int dr = -1; dr <= 1; ++dr) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        if (r + dr >= 0 && r + dr < _rows && c + dc >= 0 && c + dc < _columns)
                            _moved[std::size_t(r + dr) * _columns + c + dc] = true;
                    }
                }
            }
        }
    }
    bool at(int x, int y) const { return _moved[std::size_t(y / _tile) * _columns + x / _tile]; }

private:
    // The order matters: members are initialized as declared, and the columns and rows are worked
    // out from _tile, then _moved from both.
    int _tile;
    int _columns;
    int _rows;
    std::vector<bool> _moved;
};

// The first change of `tapped`'s frames over `judged` of at least `leastChanged` pixels (in stage
// units) where the untouched showing stood still.
std::string changedOnPage(const CensusWindow& untouched, const CensusWindow& tapped, const rt::Rectangle& judged,
    double stageWidth, double leastChanged)
{
    if (!tapped.first)
        return {};
    const rt::BitmapData& first = *tapped.first;
    const double scale = stageWidth > 0 ? first.width() / stageWidth : 1;
    const Area area = areaOf(first, judged, scale);
    // Also keeps out a frame with no width, so the scale is above zero wherever it divides below.
    if (area.x1 <= area.x0 || area.y1 <= area.y0)
        return {};
    CensusWindow none;
    // The untouched frames serve only when they have the tapped frame's size; otherwise an empty
    // window stands in and nothing is excused as moving by itself.
    const bool comparable = untouched.first && sameSize(*untouched.first, first);
    const Moving moving(
        comparable ? untouched : none, area, first.width(), first.height(), int(std::lround(MOTION_TILE * scale)));
    // The threshold is an area, so it grows with the square of the scale: 30 stage units on a
    // frame drawn at scale 2 need 120 changed frame pixels.
    const double least = leastChanged * scale * scale;
    for (const auto& later : tapped.later) {
        if (!later)
            continue;
        if (!sameSize(*later, first))
            return "the page changes size";
        // Each frame is compared with the first, not with the one before it, so a slow fade adds
        // up until it reaches the threshold.
        const auto& before = first.pixels();
        const auto& after = later->pixels();
        int changed = 0;
        // The box starts inside out, so the first changed pixel sets all four sides. It is read
        // only once the threshold is reached, when at least one pixel has changed.
        int left = area.x1, top = area.y1, right = area.x0, bottom = area.y0;
        for (int y = area.y0; y < area.y1; ++y) {
            for (int x = area.x0; x < area.x1; ++x) {
                const std::size_t at = std::size_t(y) * first.width() + x;
                if (after[at] == before[at] || moving.at(x, y))
                    continue;
                ++changed;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (changed >= least)
            return "changes " + std::to_string(int(std::lround(changed / (scale * scale)))) + " pixels around ("
                + std::to_string(int((left + right) / 2 / scale)) + ", "
                + std::to_string(int((top + bottom) / 2 / scale)) + ")";
    }
    return {};
}

} // namespace

// Tells the requests that may come without a tap, so that tapOutcome does not credit them to one.
bool timedTraffic(const CensusRequest& r)
{
    // The device services' own clocks: analytics posts, the push gateway, ads, attribution.
    if (r.service == "sdk")
        return true;
    // The real-time channel polls for messages and the time all along.
    if (r.service == "realtime" && r.method == "GET")
        return true;
    if (r.service == "platform" && (r.path.find("/tracking/") != std::string::npos || endsWith(r.path, "/refresh")))
        return true;
    // Lower case lets ".PNG" match as well. The characters go through unsigned char because
    // tolower is undefined for negative values.
    std::string lower = r.path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* picture : {".png", ".jpg", ".jpeg", ".gif"}) {
        if (endsWith(lower, picture))
            return true;
    }
    return r.method == "GET" && endsWith(lower, "/picture");
}

// The first sign found is the answer, so the order decides the wording: a tap that shows a screen
// and plays a sound is reported by the screen. Each sign must exceed what the untouched window did
// by itself: one sound in both windows is no outcome, two against one is.
std::string tapOutcome(
    const CensusWindow& untouched, const CensusWindow& tapped, const rt::Rectangle& judged, double stageWidth)
{
    // The new top screen must also differ from the one the untouched window ended on, or a screen
    // that comes up by itself would be credited to the tap.
    if (tapped.topAfter != tapped.topBefore && tapped.topAfter != untouched.topAfter)
        return "shows " + tapped.topAfter;
    if (tapped.handed > untouched.handed)
        return "hands a page to the phone";
    if (tapped.focusTaken && !untouched.focusTaken)
        return "a field takes the typing";
    if (tapped.sounds > untouched.sounds)
        return "plays a sound";
    for (const auto& request : tapped.requests) {
        if (timedTraffic(request))
            continue;
        if (std::any_of(untouched.requests.begin(), untouched.requests.end(),
                [&](const CensusRequest& r) { return samePlace(r, request); }))
            continue;
        return "asks " + request.service + " " + request.method + " " + request.path;
    }
    return changedOnPage(untouched, tapped, judged, stageWidth, MIN_CHANGED);
}

// Stricter than tapOutcome: sounds, requests, focus and handed pages do not count, only a new top
// screen or a change of at least LEAST_OPENED.
std::string tapOpens(
    const CensusWindow& untouched, const CensusWindow& tapped, const rt::Rectangle& judged, double stageWidth)
{
    if (tapped.topAfter != tapped.topBefore && tapped.topAfter != untouched.topAfter)
        return "shows " + tapped.topAfter;
    return changedOnPage(untouched, tapped, judged, stageWidth, LEAST_OPENED);
}

namespace {

// "ChannelClient::later" for the lambda "brimble::ChannelClient::later(double, rt::Value)::{lambda()#1}":
// the function that armed a timeout.
std::string demangled(const std::type_info* type)
{
    if (!type)
        return "?";
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it is released with free. When it fails,
    // the raw type name is returned instead.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type->name();
}

// The phone's own halves run on their own clocks (an ad that closes itself after its time, the
// services' retries): what they arm is the phone's, not a screen's entrance.
bool armedByThePhone(const std::type_info* type)
{
    // Searching backwards from position 0 matches at the very start only. It needs the full name,
    // before armedBy strips the namespaces.
    return demangled(type).rfind("brimble::native::", 0) == 0;
}

// Cuts the name in three steps: "brimble::ChannelClient::later(double, rt::Value)::{lambda()#1}"
// loses its lambda, then "(double, rt::Value)", then "brimble::", leaving "ChannelClient::later".
std::string armedBy(const std::type_info* type)
{
    std::string name = demangled(type);
    if (auto lambda = name.find("::{lambda"); lambda != std::string::npos)
        name.erase(lambda);
    // The parameter lists, innermost first.
    for (auto close = name.rfind(')'); close != std::string::npos; close = name.rfind(')')) {
        // Walks back from the last closing bracket, counting up at ")" and down at "(", until the
        // depth is 0 at its partner; nested brackets go with the outer pair. Without a partner the
        // name keeps its brackets and the loop ends.
        int depth = 0;
        std::size_t open = close;
        for (; open != std::string::npos; --open) {
            depth += name[open] == ')' ? 1 : name[open] == '(' ? -1 : 0;
            if (depth == 0)
                break;
            if (open == 0) {
                open = std::string::npos;
                break;
            }
        }
        if (open == std::string::npos)
            break;
        name.erase(open, close - open + 1);
    }
    for (const char* space : {"brimble::", "rt::", "brim::"}) {
        for (auto at = name.find(space); at != std::string::npos; at = name.find(space))
            name.erase(at, std::string_view(space).size());
    }
    return name;
}

// Names from the outermost ancestor below the stage down to the object, joined by dots, with "?"
// for an unnamed one, as in "Home.?.button".
std::string pathOf(const rt::DisplayObject& object)
{
    std::string path;
    for (const rt::DisplayObject* at = &object; at && !dynamic_cast<const rt::Stage*>(at); at = at->parent().get())
        path = (at->name().empty() ? "?" : at->name()) + (path.empty() ? "" : "." + path);
    return path;
}

std::string describe(const Animation& animation)
{
    const auto* tween = dynamic_cast<const FrameTween*>(&animation);
    if (!tween)
        return "a timeline";
    if (auto object = tween->target.as<rt::DisplayObject>())
        return "a tween of " + pathOf(*object);
    return tween->_firstPT ? "a tween" : "a delayed call";
}

// Both tests are made on each object, not one or the other, so clips nested inside a clip are
// visited too.
template<typename F> void eachClip(const rt::DisplayObject& object, const F& visit)
{
    if (const auto* clip = dynamic_cast<const rt::MovieClip*>(&object))
        visit(*clip);
    if (const auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) {
            if (child)
                eachClip(*child, visit);
        }
    }
}

} // namespace

// Call it once a frame on the same object: a clip's looping is told by comparing its frame with
// the one seen at the previous call.
std::vector<std::string> CensusEntrance::running(const rt::Stage& stage, const rt::Loop& loop)
{
    std::vector<std::string> out;
    for (const auto& animation : Animation::underWay())
        out.push_back(describe(*animation));
    if (const int tweens = Tween::running())
        out.push_back(std::to_string(tweens) + (tweens == 1 ? " tween" : " tweens") + " of the screens' own");
    for (const auto& timeout : loop.pendingTimeouts()) {
        if (timeout.delay <= LONGEST_TIMEOUT_MS && !armedByThePhone(timeout.callback))
            out.push_back("a timeout of " + std::to_string(int(timeout.delay)) + " ms set by "
                + armedBy(timeout.callback) + ", due in "
                + std::to_string(int(std::max(0.0, timeout.dueAt - loop.elapsed()))) + " ms");
    }
    if (ClickBlockTimer::activeBlockCount() > 0)
        out.push_back("a block of taps");
    // Clips are keyed by address, and a new clip may take a dead one's address. Dropping expired
    // entries first keeps it from inheriting the old frame and loop mark.
    for (auto it = _clips.begin(); it != _clips.end();)
        it = it->second.clip.expired() ? _clips.erase(it) : std::next(it);
    eachClip(stage, [&](const rt::MovieClip& clip) {
        auto& seen = _clips[&clip];
        if (seen.clip.expired())
            seen = {std::weak_ptr<const void>(clip.weak_from_this()), clip.currentFrame(), false};
        // A playing clip whose frame number went back, say from 10 to 1, is taken to loop. From
        // then on it no longer holds up the entrance, though its first round did.
        if (clip.isPlaying() && clip.currentFrame() < seen.frame)
            seen.loops = true;
        seen.frame = clip.currentFrame();
        if (clip.isPlaying() && clip.totalFrames() > 1 && !seen.loops)
            out.push_back("the clip " + pathOf(clip) + " playing at frame " + std::to_string(clip.currentFrame())
                + " of " + std::to_string(clip.totalFrames()));
    });
    return out;
}

// Returns an empty list once the showing stands still, or what still ran when the limit passed.
// stepFrame has to move the loop's clock on, since every way out depends on elapsed time.
std::vector<std::string> awaitEntrance(const rt::Stage& stage, const rt::Loop& loop,
    const std::function<void()>& stepFrame, const std::function<std::shared_ptr<rt::BitmapData>()>& frame,
    double limitMs)
{
    CensusEntrance entrance;
    const double until = loop.elapsed() + limitMs;
    // Since when nothing of the entrance runs, since when the picture stays as it is, and the
    // picture last drawn.
    double stillSince = loop.elapsed();
    double unchangedSince = loop.elapsed();
    // Far enough in the past that the first pass takes a picture at once.
    double lookedAt = -1e9;
    std::shared_ptr<rt::BitmapData> last;
    for (;;) {
        auto running = entrance.running(stage, loop);
        const double now = loop.elapsed();
        if (!running.empty())
            stillSince = now;
        if (now - lookedAt >= CensusEntrance::LOOK_EVERY_MS) {
            auto picture = frame ? frame() : nullptr;
            // A missing picture counts as a change, so without a frame function only
            // MOTION_LIMIT_MS can end the wait early.
            if (!picture || !last || picture->width() != last->width() || picture->height() != last->height()
                || picture->pixels() != last->pixels())
                unchangedSince = now;
            last = std::move(picture);
            lookedAt = now;
        }
        // Both the entrance and the picture must have rested for STILL_MS. A picture that never
        // rests, such as one with a looping clip, is accepted after MOTION_LIMIT_MS with nothing
        // running. This is tested before the limit, so a showing that settles on the last pass
        // still succeeds.
        if (running.empty() && now - stillSince >= CensusEntrance::STILL_MS
            && (now - unchangedSince >= CensusEntrance::STILL_MS
                || now - stillSince >= CensusEntrance::MOTION_LIMIT_MS))
            return {};
        if (now >= until)
            return running.empty() ? std::vector<std::string> {"the showing does not stand still"} : running;
        stepFrame();
    }
}

} // namespace brimble::testing
