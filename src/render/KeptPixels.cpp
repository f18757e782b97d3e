#include "render/KeptPixels.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphics.h"

#include <algorithm>
#include <cmath>

namespace brimble {

using draw::paintAt;

namespace {

std::size_t areaOf(cairo_surface_t* s)
{
    return static_cast<std::size_t>(cairo_image_surface_get_width(s))
        * static_cast<std::size_t>(cairo_image_surface_get_height(s));
}

// An opaque view of the surface less its one-pixel margin, or null when a pixel there has any
// transparency.
cairo_surface_t* opaqueInside(cairo_surface_t* s)
{
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* base = cairo_image_surface_get_data(s);
    if (w < 3 || h < 3 || !base)
        return nullptr;
    for (int y = 1; y < h - 1; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
        std::uint32_t all = ~0u;
        for (int x = 1; x < w - 1; ++x)
            all &= row[x];
        if (all < 0xFF000000u)
            return nullptr;
    }
    return cairo_image_surface_create_for_data(base + stride + 4, CAIRO_FORMAT_RGB24, w - 2, h - 2, stride);
}

} // namespace

KeptPixels::~KeptPixels()
{
    for (auto& [id, g] : _groups)
        releaseGroup(g);
    for (auto& [id, f] : _filtered)
        if (f.surface)
            cairo_surface_destroy(f.surface);
    for (auto& [revision, g] : _gradients)
        release(g);
}

bool KeptPixels::holdsPixelsOf(const rt::DisplayObject& group) const
{
    auto found = _groups.find(group.serial());
    return found != _groups.end() && found->second.surface;
}

// --- groups ---

bool KeptPixels::paintGroup(
    const rt::DisplayObject& o, bool asked, cairo_t* cr, const Placement& at, GroupSource& source)
{
    const std::uint64_t id = o.serial();
    auto found = _groups.find(id);
    if (found == _groups.end()) {
        // Seen once: drawn as it is, until it shows it stays.
        dropGroupsIfFull();
        Group fresh;
        fresh.at = at;
        found = _groups.emplace(id, std::move(fresh)).first;
    }
    Group& k = found->second;
    k.used = ++_uses;
    if (k.resting > 0) {
        --k.resting;
        return false;
    }
    // Moved by whole device pixels, the same drawing lands on the same pixel grid. Where it does
    // not, what it reads is not worth a look: it is drawn anew anyway.
    const rt::Matrix& m = at.matrix;
    const rt::Matrix& was = k.at.matrix;
    const double dx = m.tx - was.tx, dy = m.ty - was.ty;
    const bool placed = k.at.colors == at.colors && k.at.antialias == at.antialias
        && k.at.pixelScale == at.pixelScale && m.a == was.a && m.b == was.b && m.c == was.c && m.d == was.d
        && dx == std::floor(dx) && dy == std::floor(dy) && std::abs(dx) < 1e6 && std::abs(dy) < 1e6;
    if (!placed) {
        releaseGroup(k);
        const std::uint64_t used = k.used;
        k = Group {};
        k.at = at;
        k.used = used;
        return false;
    }
    std::vector<std::uint64_t>& reads = _scratchReads;
    reads.clear();
    int budget = asked ? 4096 : SmallGroup;
    if (!source.reads(o, reads, budget) || (!asked && SmallGroup - budget < FewestInSmallGroup)) {
        // What cannot be kept now will mostly not be next frame either.
        releaseGroup(k);
        k.reads.clear();
        k.resting = 8;
        return false;
    }
    if (reads != k.reads) {
        releaseGroup(k);
        const bool seen = !k.reads.empty();
        k.reads = reads;
        k.at.matrix = m;
        // A group that changes frame after frame is an animation: looking at it each frame would
        // only add to its drawing. It is looked at again after a rest, afresh, and rests longer
        // each time it is still changing, up to about a second.
        if (seen && ++k.changes >= 2) {
            k.changes = 0;
            k.reads.clear();
            k.resting = k.rest;
            k.rest = std::min(2 * k.rest, 64);
        }
        return false;
    }
    k.changes = 0;
    k.rest = 4;
    if (k.surface) {
        paintAt(cr, k.surface, k.x + dx, k.y + dy);
        return true;
    }
    const draw::Reach area = source.reach(o, m);
    if (area.empty())
        return true;
    const double x0 = std::floor(area.x0), y0 = std::floor(area.y0);
    const double x1 = std::ceil(area.x1), y1 = std::ceil(area.y1);
    // A small group as large as the screen is most of a frame's pixels: copying it costs what
    // drawing it does.
    const double most = asked ? 4194304.0 : 262144.0;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)
        || (x1 - x0) * (y1 - y0) > most) {
        k.resting = 8;
        return false;
    }
    const auto pixels = static_cast<std::size_t>((x1 - x0) * (y1 - y0));
    makeRoomForGroup(pixels, id);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(x1 - x0), int(y1 - y0));
    cairo_t* c2 = cairo_create(s);
    cairo_set_antialias(c2, at.antialias);
    source.draw(o, c2, rt::Matrix::multiply(m, rt::Matrix(1, 0, 0, 1, -x0, -y0)), at.colors);
    cairo_destroy(c2);
    cairo_surface_flush(s);
    // The groups inside made room for their own: this one's entry may have gone with it (and `k`
    // with the entry).
    auto again = _groups.find(id);
    if (again == _groups.end()) {
        paintAt(cr, s, x0, y0);
        cairo_surface_destroy(s);
        return true;
    }
    again->second.surface = s;
    again->second.at.matrix = m;
    again->second.x = int(x0);
    again->second.y = int(y0);
    _groupPixels += pixels;
    paintAt(cr, s, x0, y0);
    return true;
}

void KeptPixels::dropGroupsIfFull()
{
    // The older half goes at once, so that a tree of more groups than this costs a pass over the
    // entries now and then, not one per group.
    if (_groups.size() < MostGroups)
        return;
    std::vector<std::uint64_t> uses;
    uses.reserve(_groups.size());
    for (const auto& [id, k] : _groups)
        uses.push_back(k.used);
    auto middle = uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    const std::uint64_t newest = *middle;
    for (auto it = _groups.begin(); it != _groups.end();) {
        if (it->second.used < newest) {
            releaseGroup(it->second);
            it = _groups.erase(it);
        } else {
            ++it;
        }
    }
}

void KeptPixels::releaseGroup(Group& k)
{
    if (!k.surface)
        return;
    _groupPixels -= areaOf(k.surface);
    cairo_surface_destroy(k.surface);
    k.surface = nullptr;
}

// The pixels unused longest go first; the entry stays, so that the group's history does.
void KeptPixels::makeRoomForGroup(std::size_t pixels, std::uint64_t keep)
{
    while (_groupPixels + pixels > MostGroupPixels) {
        auto oldest = _groups.end();
        for (auto it = _groups.begin(); it != _groups.end(); ++it)
            if (it->second.surface && it->first != keep
                && (oldest == _groups.end() || it->second.used < oldest->second.used))
                oldest = it;
        if (oldest == _groups.end())
            return;
        releaseGroup(oldest->second);
    }
}

// --- filtered layers ---

cairo_surface_t* KeptPixels::filteredLayer(const rt::DisplayObject& object, bool keepable,
    const std::vector<std::uint64_t>& reads, const std::vector<rt::BitmapFilter>& filters, const Placement& at,
    const std::array<double, 4>& area)
{
    auto found = _filtered.find(object.serial());
    if (found == _filtered.end())
        return nullptr;
    Filtered& f = found->second;
    f.used = ++_uses;
    if (keepable && f.reads == reads && f.filters == filters && f.at.matrix == at.matrix && f.at.colors == at.colors
        && f.area == area && f.at.pixelScale == at.pixelScale)
        return f.surface;
    releaseFiltered(found);
    return nullptr;
}

void KeptPixels::keepFilteredLayer(const rt::DisplayObject& object, std::vector<std::uint64_t> reads,
    const std::vector<rt::BitmapFilter>& filters, const Placement& at, const std::array<double, 4>& area,
    cairo_surface_t* layer)
{
    // A few screens' worth of filtered layers at most.
    constexpr std::size_t MostFilteredPixels = 3 * 1242 * 2208;
    constexpr std::size_t MostFiltered = 64;
    const std::size_t pixels = areaOf(layer);
    while (!_filtered.empty()
        && (_filteredPixels + pixels > MostFilteredPixels || _filtered.size() >= MostFiltered)) {
        auto oldest = std::min_element(_filtered.begin(), _filtered.end(),
            [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        releaseFiltered(oldest);
    }
    if (pixels > MostFilteredPixels) {
        cairo_surface_destroy(layer);
        return;
    }
    if (auto stale = _filtered.find(object.serial()); stale != _filtered.end())
        releaseFiltered(stale);
    _filtered.emplace(object.serial(), Filtered { std::move(reads), filters, at, area, layer, ++_uses });
    _filteredPixels += pixels;
}

void KeptPixels::releaseFiltered(FilteredLayers::iterator at)
{
    if (at->second.surface) {
        _filteredPixels -= areaOf(at->second.surface);
        cairo_surface_destroy(at->second.surface);
    }
    _filtered.erase(at);
}

// --- gradients ---

bool KeptPixels::stoodStill(const rt::Graphics& g, const rt::Matrix& m)
{
    auto [at, first] = _lastDrawnAt.try_emplace(g.revision(), m);
    if (first) {
        // The record of a few screens' backdrops: past that, it starts again.
        if (_lastDrawnAt.size() > 256) {
            _lastDrawnAt.clear();
            _lastDrawnAt.emplace(g.revision(), m);
        }
        return false;
    }
    const bool same = at->second == m;
    at->second = m;
    return same;
}

bool KeptPixels::paintGradient(const rt::Graphics& g, cairo_t* cr, const Placement& at,
    const std::function<void(cairo_t*, const rt::Matrix&)>& draw)
{
    const rt::Matrix& m = at.matrix;
    auto found = _gradients.find(g.revision());
    if (found == _gradients.end() || !(found->second.at.matrix == m) || !(found->second.at.colors == at.colors)
        || found->second.at.antialias != at.antialias || found->second.at.pixelScale != at.pixelScale) {
        auto local = g.bounds(true);
        if (!local)
            return false;
        const rt::Rectangle box = m.transformRect(*local);
        // A pixel of room on each side for the edges' antialiasing.
        const double x0 = std::floor(box.x) - 1, y0 = std::floor(box.y) - 1;
        const double x1 = std::ceil(box.right()) + 1, y1 = std::ceil(box.bottom()) + 1;
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)
            || (x1 - x0) * (y1 - y0) > 4194304.0)
            return false;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(x1 - x0), int(y1 - y0));
        cairo_t* c2 = cairo_create(s);
        cairo_set_antialias(c2, at.antialias);
        draw(c2, rt::Matrix::multiply(m, rt::Matrix(1, 0, 0, 1, -x0, -y0)));
        cairo_destroy(c2);
        cairo_surface_flush(s);
        if (found != _gradients.end()) {
            release(found->second);
            _gradients.erase(found);
        }
        // A handful of backgrounds shows at a time; the one unused longest makes room.
        constexpr std::size_t MostGradients = 16;
        if (_gradients.size() >= MostGradients) {
            auto oldest = std::min_element(_gradients.begin(), _gradients.end(),
                [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
            release(oldest->second);
            _gradients.erase(oldest);
        }
        Gradient fresh;
        fresh.at = at;
        fresh.x = int(x0);
        fresh.y = int(y0);
        fresh.surface = s;
        fresh.inner = opaqueInside(s);
        found = _gradients.emplace(g.revision(), fresh).first;
    }
    Gradient& kept = found->second;
    kept.used = ++_uses;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    if (kept.inner) {
        // The margin as it is, then the inside as a copy: every pixel composited once, as by one
        // paint of the whole.
        const int w = cairo_image_surface_get_width(kept.surface), h = cairo_image_surface_get_height(kept.surface);
        cairo_save(cr);
        cairo_rectangle(cr, kept.x, kept.y, w, h);
        cairo_rectangle(cr, kept.x + 1, kept.y + 1, w - 2, h - 2);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        cairo_set_source_surface(cr, kept.surface, kept.x, kept.y);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_rectangle(cr, kept.x + 1, kept.y + 1, w - 2, h - 2);
        cairo_clip(cr);
        cairo_set_source_surface(cr, kept.inner, kept.x + 1, kept.y + 1);
    } else {
        cairo_set_source_surface(cr, kept.surface, kept.x, kept.y);
    }
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

void KeptPixels::release(Gradient& g)
{
    if (g.inner)
        cairo_surface_destroy(g.inner);
    cairo_surface_destroy(g.surface);
}

} // namespace brimble
