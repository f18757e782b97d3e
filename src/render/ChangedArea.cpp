#include "render/ChangedArea.h"

#include "render/DrawingReads.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"

#include <unordered_map>

namespace brimble {

namespace {

// Objects that draw their children through something of their own stand with them as one. A
// container kept as a bitmap with no filters is not one of them: its bitmap holds the pixels its
// children draw, so that a child's change shows where that child draws (a turning carousel on
// the screen under a popup), not over the whole screen.
bool drawsAsOne(const rt::DisplayObject& o)
{
    return !dynamic_cast<const rt::DisplayObjectContainer*>(&o) || o.mask() || o.blendMode() != "normal"
        || (o.cacheAsBitmap() && !o.filters().empty());
}

bool sameBox(const draw::Reach& a, const draw::Reach& b)
{
    return (a.empty() && b.empty()) || (a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1);
}

} // namespace

ChangedArea::ChangedArea(DrawingReads& reads, ReachOf reach)
    : _reads(reads)
    , _reach(std::move(reach))
{
}

std::uint64_t ChangedArea::hashOfWords() const
{
    // Each word mixed in whole (splitmix64's finaliser), so that words moved or swapped give
    // another hash.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ _words.size();
    for (std::uint64_t w : _words) {
        std::uint64_t z = (h += 0x9E3779B97F4A7C15ull) ^ w;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        h ^= z ^ (z >> 31);
        h *= 0x100000001B3ull;
    }
    return h;
}

void ChangedArea::walk(const rt::DisplayObject& o, const rt::Matrix& parent, const rt::ColorTransform& colors)
{
    Record r;
    r.serial = o.serial();
    if (!o.visible() || o.isMask()) {
        // Nothing of it shows: what shows once it comes back is its box then.
        _now.push_back(r);
        return;
    }
    const rt::Matrix m = rt::Matrix::multiply(o.localMatrix(), parent);
    rt::ColorTransform own = o.colorTransform();
    own.alphaMultiplier *= o.alpha();
    const rt::ColorTransform ct = draw::combine(own, colors);
    const bool one = drawsAsOne(o);
    _words.clear();
    _reads.stageObject(o, one, _words);
    DrawingReads::place(m, ct, _words);
    r.hash = hashOfWords();
    _reach(o, m, one, r.box);
    _now.push_back(r);
    if (one)
        return;
    for (const auto& child : static_cast<const rt::DisplayObjectContainer&>(o).children())
        walk(*child, m, ct);
}

std::optional<draw::Reach> ChangedArea::take(const rt::Stage& stage, const rt::Matrix& toDevice)
{
    _now.clear();
    _words.clear();
    _reads.stageFrame(stage, toDevice, _words);
    // The stage's own drawing: its graphics, or what makes it draw its list as one.
    _reads.stageObject(stage, false, _words);
    _words.push_back(drawsAsOne(stage) || stage.scrollRect() || stage.opaqueBackground());
    _nowFrame = hashOfWords();
    for (const auto& layer : stage.children())
        walk(*layer, toDevice, {});
    std::optional<draw::Reach> area = compare(stage, toDevice);
    std::swap(_last, _now);
    _lastFrame = _nowFrame;
    _seen = true;
    return area;
}

std::optional<draw::Reach> ChangedArea::compare(const rt::Stage& stage, const rt::Matrix& toDevice) const
{
    if (!_seen || _nowFrame != _lastFrame || drawsAsOne(stage) || stage.scrollRect() || stage.opaqueBackground())
        return std::nullopt;
    std::unordered_map<std::uint64_t, std::size_t> before;
    before.reserve(_last.size());
    for (std::size_t i = 0; i < _last.size(); ++i) {
        if (!before.emplace(_last[i].serial, i).second)
            return std::nullopt;
    }
    std::vector<bool> matched(_last.size(), false);
    draw::Reach area;
    std::size_t lastMatch = 0;
    bool any = false;
    for (const Record& r : _now) {
        auto found = before.find(r.serial);
        if (found == before.end()) {
            area.add(r.box);
            continue;
        }
        // Objects kept from one frame to the next are drawn in the same order, or what lies over
        // what may have changed anywhere they meet.
        if (any && found->second <= lastMatch)
            return std::nullopt;
        any = true;
        lastMatch = found->second;
        matched[found->second] = true;
        const Record& was = _last[found->second];
        if (was.hash != r.hash || !sameBox(was.box, r.box)) {
            area.add(was.box);
            area.add(r.box);
        }
    }
    for (std::size_t i = 0; i < _last.size(); ++i) {
        if (!matched[i])
            area.add(_last[i].box);
    }
    // The stage's words changed where no object's did: whatever it was, the whole frame shows it.
    if (area.empty())
        return std::nullopt;
    const rt::Rectangle shown = toDevice.transformRect(rt::Rectangle(0, 0, stage.stageWidth(), stage.stageHeight()));
    const double x0 = std::max(area.x0, shown.x), y0 = std::max(area.y0, shown.y);
    const double x1 = std::min(area.x1, shown.right()), y1 = std::min(area.y1, shown.bottom());
    if (!(x1 > x0 && y1 > y0))
        return draw::Reach {};
    // Over most of the stage a frame drawn whole costs no more.
    if ((x1 - x0) * (y1 - y0) > 0.5 * shown.width * shown.height)
        return std::nullopt;
    draw::Reach cut;
    cut.x0 = x0, cut.y0 = y0, cut.x1 = x1, cut.y1 = y1;
    return cut;
}

} // namespace brimble
