#include "testing/census/CensusJudge.h"

#include "runtime/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace brimble::testing {

namespace {

// Fewer changed pixels than this (in stage units) is a stray edge of what moves by itself, not a
// change a player notices.
constexpr double MIN_CHANGED = 30;
// The side of the tiles (in stage units) by which what moves by itself is told.
constexpr double MOTION_TILE = 16;

bool endsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool samePlace(const CensusRequest& a, const CensusRequest& b)
{
    return std::tie(a.service, a.method, a.path) == std::tie(b.service, b.method, b.path);
}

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
    Moving(const CensusWindow& untouched, const Area& area, int width, int height, int tile)
        : _tile(std::max(1, tile))
        , _columns((width + _tile - 1) / _tile)
        , _rows((height + _tile - 1) / _tile)
        , _moved(std::size_t(_columns) * _rows, false)
    {
        if (!untouched.first)
            return;
        std::vector<bool> seen(_moved.size(), false);
        const auto& first = untouched.first->pixels();
        for (const auto& later : untouched.later) {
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
    int _tile;
    int _columns;
    int _rows;
    std::vector<bool> _moved;
};

} // namespace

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
    std::string lower = r.path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* picture : {".png", ".jpg", ".jpeg", ".gif"}) {
        if (endsWith(lower, picture))
            return true;
    }
    return r.method == "GET" && endsWith(lower, "/picture");
}

std::string tapOutcome(
    const CensusWindow& untouched, const CensusWindow& tapped, const rt::Rectangle& judged, double stageWidth)
{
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
    if (!tapped.first)
        return {};
    const rt::BitmapData& first = *tapped.first;
    const double scale = stageWidth > 0 ? first.width() / stageWidth : 1;
    const Area area = areaOf(first, judged, scale);
    if (area.x1 <= area.x0 || area.y1 <= area.y0)
        return {};
    CensusWindow none;
    const bool comparable = untouched.first && sameSize(*untouched.first, first);
    const Moving moving(
        comparable ? untouched : none, area, first.width(), first.height(), int(std::lround(MOTION_TILE * scale)));
    const double least = MIN_CHANGED * scale * scale;
    for (const auto& later : tapped.later) {
        if (!later)
            continue;
        if (!sameSize(*later, first))
            return "the page changes size";
        const auto& before = first.pixels();
        const auto& after = later->pixels();
        int changed = 0;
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

} // namespace brimble::testing
