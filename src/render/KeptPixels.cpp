/*
 * Stores Cairo surfaces of things already drawn and paints from them again while the inputs of
 * their drawing compare equal. Groups and filtered layers sit in maps by serial and are checked
 * against a list of read words and a placement; gradients and bitmaps sit in a map whose key is
 * itself the list of words that decide their look. A miss draws through a callback into a new
 * surface, or returns false or null so that the caller draws. One growing counter stamps each use,
 * and eviction picks the smallest stamps. The maps own their surfaces, so the two pixel totals
 * have to change together with the surfaces they count.
 */
#include "render/KeptPixels.h"

#include "render/Bands.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphics.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <string>
#include <type_traits>
#include <variant>

namespace brimble {

using draw::paintAt;

namespace {

std::size_t areaOf(cairo_surface_t* s)
{
    return static_cast<std::size_t>(cairo_image_surface_get_width(s))
        * static_cast<std::size_t>(cairo_image_surface_get_height(s));
}

// Rows a band looks at at least.
constexpr int OpaqueLeastRows = 128;

// An opaque view of the surface less its one-pixel margin, or null when a pixel there has any
// transparency.
cairo_surface_t* opaqueInside(cairo_surface_t* s)
{
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* base = cairo_image_surface_get_data(s);
    // The margin takes a row and a column on each side, so anything under 3 by 3 has no inside.
    // The data pointer is null when the surface could not be created.
    if (w < 3 || h < 3 || !base)
        return nullptr;
    // A backdrop across the stage is millions of pixels: the bands look at them side by side.
    std::atomic<bool> opaque {true};
    // Bands count the inside rows from 0 and the loop adds 1 to skip the top margin: with h = 5,
    // rows 0 to 2 are handed out and rows 1 to 3 are read. A band that sees the flag late just
    // reads some rows more, so relaxed order is enough.
    Bands::run(h - 2, OpaqueLeastRows, [&](int first, int end) {
        for (int y = first + 1; y < end + 1 && opaque.load(std::memory_order_relaxed); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
            std::uint32_t all = ~0u;
            // The AND keeps a top byte of 0xFF only if every pixel of the row has alpha 0xFF:
            // 0xFF102030 and 0x80FFFFFF give 0x80102030, which is below 0xFF000000.
            for (int x = 1; x < w - 1; ++x)
                all &= row[x];
            if (all < 0xFF000000u)
                opaque.store(false, std::memory_order_relaxed);
        }
    });
    if (!opaque)
        return nullptr;
    // Starts one row down and one 4-byte pixel in, with the same stride, so nothing is copied.
    // RGB24 has the pixel layout of ARGB32 with the top byte ignored. The view borrows the memory
    // of `s` and has to be destroyed before it.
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
    for (auto& [key, d] : _drawings)
        release(d);
}

// An entry alone is not enough: a group seen once, resting or evicted has one without a surface.
bool KeptPixels::holdsPixelsOf(const rt::DisplayObject& group) const
{
    auto found = _groups.find(group.serial());
    return found != _groups.end() && found->second.surface;
}

// --- groups ---

bool KeptPixels::paintGroup(
    const rt::DisplayObject& o, bool asked, cairo_t* cr, const Placement& at, GroupSource& source)
{
    // In the plain case the first visit records the reads, the second finds them equal and makes
    // the pixels, and later ones paint those. On false nothing was painted to `cr`, so the caller
    // has to draw the group.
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
    // A resting group is not looked at, not even for its placement. Its pixels were already
    // released when the rest began.
    if (k.resting > 0) {
        --k.resting;
        return false;
    }
    // Moved by whole device pixels, the same drawing lands on the same pixel grid. Where it does
    // not, what it reads is not worth a look: it is drawn anew anyway.
    const rt::Matrix& m = at.matrix;
    const rt::Matrix& was = k.at.matrix;
    // Measured from the matrix the pixels were made under, as a hit leaves `k.at` alone. Pixels
    // made at tx 0 and painted at tx 3 have dx 3; at tx 3.5 the shift is not whole and the check
    // fails.
    const double dx = m.tx - was.tx, dy = m.ty - was.ty;
    const bool placed = k.at.colors == at.colors && k.at.antialias == at.antialias && k.at.pixelScale == at.pixelScale
        && m.a == was.a && m.b == was.b && m.c == was.c && m.d == was.d && dx == std::floor(dx) && dy == std::floor(dy)
        && std::abs(dx) < 1e6 && std::abs(dy) < 1e6;
    if (!placed) {
        // The surface goes first: overwriting the entry would lose the pointer and leave its area
        // in the total. The reads start empty again, so the next visit records them and the one
        // after can make pixels.
        releaseGroup(k);
        const std::uint64_t used = k.used;
        k = Group {};
        k.at = at;
        k.used = used;
        return false;
    }
    // A member, so that its capacity lasts from call to call. It is not read after `source.draw`,
    // where a nested paintGroup could overwrite it.
    std::vector<std::uint64_t>& reads = _scratchReads;
    reads.clear();
    // What the budget has lost is the number of objects: 3 objects leave 45, and 48 - 45 = 3 is
    // under the least of 4. A group that asked gets the larger budget and no least count.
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
        // Empty reads mean a first look, or the first after a rest or a new placement, which does
        // not count as a change.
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
    // The same reads twice running end an animation, so the next one starts from the short rest
    // again.
    k.changes = 0;
    k.rest = 4;
    if (k.surface) {
        paintAt(cr, k.surface, k.x + dx, k.y + dy);
        return true;
    }
    const draw::Reach area = source.reach(o, m);
    // Nothing can be touched, so the group counts as painted.
    if (area.empty())
        return true;
    const double x0 = std::floor(area.x0), y0 = std::floor(area.y0);
    const double x1 = std::ceil(area.x1), y1 = std::ceil(area.y1);
    // A small group as large as the screen is most of a frame's pixels: copying it costs what
    // drawing it does.
    const double most = asked ? 4194304.0 : 262144.0;
    // Infinities and NaN have to be turned away before the conversions to int below, which are
    // undefined for them. The limits come to 2048 by 2048 pixels for a group that asked and 512 by
    // 512 for the others.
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
    // The added translation puts device pixel (x0, y0) at the surface's own (0, 0); painting at
    // x0, y0 puts it back.
    source.draw(o, c2, rt::Matrix::multiply(m, rt::Matrix(1, 0, 0, 1, -x0, -y0)), at.colors);
    cairo_destroy(c2);
    cairo_surface_flush(s);
    // The groups inside made room for their own: this one's entry may have gone with it (and `k`
    // with the entry).
    auto again = _groups.find(id);
    // Without an entry nothing would own the surface, so it is painted once and destroyed here.
    if (again == _groups.end()) {
        paintAt(cr, s, x0, y0);
        cairo_surface_destroy(s);
        return true;
    }
    again->second.surface = s;
    // The reads may have been recorded some whole pixels away; later shifts have to be measured
    // from where these pixels were made.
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
    // No two entries share a stamp, so the median splits them evenly: of 512 entries, 256 have a
    // smaller stamp and go.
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

// Leaves the reads and the rest counters alone. The area is subtracted while the surface still
// exists to be measured, and a second call does nothing.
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
    // With eight groups of a million pixels, a ninth would make 9,000,000, over the limit of
    // 8,388,608, so one goes. The loop also ends when no other group has pixels left to give.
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
    // Unlike for groups, the matrix has to match in its translation too. The surface returned
    // stays the cache's own and lasts until its entry is dropped, which a later call may do.
    if (keepable && f.reads == reads && f.filters == filters && f.at.matrix == at.matrix && f.at.colors == at.colors
        && f.area == area && f.at.pixelScale == at.pixelScale)
        return f.surface;
    releaseFiltered(found);
    return nullptr;
}

// Owns `layer` from here on and may destroy it before returning, so the caller has to be done with
// it.
void KeptPixels::keepFilteredLayer(const rt::DisplayObject& object, std::vector<std::uint64_t> reads,
    const std::vector<rt::BitmapFilter>& filters, const Placement& at, const std::array<double, 4>& area,
    cairo_surface_t* layer)
{
    const std::size_t pixels = areaOf(layer);
    makeRoomForLayer(pixels);
    if (pixels > MostFilteredPixels) {
        cairo_surface_destroy(layer);
        return;
    }
    // `emplace` does not replace an entry: with the old one in place, the new layer would be lost
    // without being destroyed, yet its pixels counted.
    if (auto stale = _filtered.find(object.serial()); stale != _filtered.end())
        releaseFiltered(stale);
    _filtered.emplace(object.serial(), Filtered {std::move(reads), filters, at, area, layer, ++_uses});
    _filteredPixels += pixels;
}

void KeptPixels::makeRoomForLayer(std::size_t pixels)
{
    // `>=` leaves a place for the layer about to come: at 64 entries one goes. An empty cache ends
    // the loop even when `pixels` alone is over the limit.
    while (!_filtered.empty() && (_filteredPixels + pixels > MostFilteredPixels || _filtered.size() >= MostFiltered)) {
        auto oldest = std::min_element(_filtered.begin(), _filtered.end(),
            [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        releaseFiltered(oldest);
    }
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
    // The revision is the key itself, so graphics with a new revision start over and the content
    // word can stay 0.
    return stoodStill(g.revision(), m, 0);
}

bool KeptPixels::stoodStill(std::uint64_t drawer, const rt::Matrix& m, std::uint64_t content)
{
    const LastDrawn now {m, content};
    // An existing record is left alone here, compared, and then overwritten. Drawn at A, B, A, the
    // answer is false each time, as each draw is compared with the one just before it.
    auto [at, first] = _lastDrawnAt.try_emplace(drawer, now);
    if (first) {
        // The record of a few screens' backdrops: past that, it starts again.
        if (_lastDrawnAt.size() > 256) {
            // At the 257th drawer the current one is put back alone; each of the others gets one
            // more false before it can match again.
            _lastDrawnAt.clear();
            _lastDrawnAt.emplace(drawer, now);
        }
        return false;
    }
    const bool same = at->second.matrix == m && at->second.content == content;
    at->second = now;
    return same;
}

bool KeptPixels::pictureStoodStill(
    std::uint64_t owner, const rt::Matrix& matrix, std::uint64_t bitmap, std::uint64_t changes)
{
    // The tag keeps a serial from meeting an equal revision in the same map. The product spreads
    // the identity over the word first: plainly XORed, bitmap 1 with 2 changes and bitmap 2 with 1
    // change would both give 3.
    return stoodStill(owner | BitmapTag, matrix, bitmap * 0x9E3779B97F4A7C15ull ^ changes);
}

std::vector<std::uint64_t> KeptPixels::placementKey(const Placement& at)
{
    // This part is 16 words long for every placement, so what callers append starts at the same
    // position. Doubles go in by their bits, which gives the map a strict order even for NaN; 0.0
    // and -0.0 differ, at the cost of one more drawing.
    std::vector<std::uint64_t> key;
    auto word = [&](double v) { key.push_back(std::bit_cast<std::uint64_t>(v)); };
    for (double v : {at.matrix.a, at.matrix.b, at.matrix.c, at.matrix.d, at.matrix.tx, at.matrix.ty})
        word(v);
    for (double v :
        {at.colors.redMultiplier, at.colors.greenMultiplier, at.colors.blueMultiplier, at.colors.alphaMultiplier,
            at.colors.redOffset, at.colors.greenOffset, at.colors.blueOffset, at.colors.alphaOffset})
        word(v);
    key.push_back(static_cast<std::uint64_t>(at.antialias));
    word(at.pixelScale);
    return key;
}

std::vector<std::uint64_t> KeptPixels::drawingKey(const rt::Graphics& g, const Placement& at)
{
    std::vector<std::uint64_t> key = placementKey(at);
    auto word = [&](double v) { key.push_back(std::bit_cast<std::uint64_t>(v)); };
    // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" would otherwise give the same words. The lists of a gradient are led by their sizes for
    // the same reason.
    auto text = [&](const std::string& v) {
        key.push_back(v.size());
        for (char c : v)
            key.push_back(static_cast<unsigned char>(c));
    };
    using G = rt::Graphics;
    for (const auto& command : g.commands()) {
        // The kind goes first, so that a MoveTo and a LineTo to one point differ. A kind with
        // fields needs a branch below: by its index alone, drawings that differ in those fields
        // would share pixels.
        key.push_back(command.index());
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, G::LineStyle>) {
                    for (double v : {c.thickness, c.alpha, c.miterLimit})
                        word(v);
                    key.push_back(c.color);
                    key.push_back(c.pixelHinting);
                    text(c.scaleMode), text(c.caps), text(c.joints);
                } else if constexpr (std::is_same_v<T, G::BeginFill>) {
                    key.push_back(c.color);
                    word(c.alpha);
                } else if constexpr (std::is_same_v<T, G::BeginGradientFill>) {
                    text(c.type), text(c.spreadMethod), text(c.interpolationMethod);
                    word(c.focalPointRatio);
                    for (double v : {c.matrix.a, c.matrix.b, c.matrix.c, c.matrix.d, c.matrix.tx, c.matrix.ty})
                        word(v);
                    key.push_back(c.colors.size());
                    key.insert(key.end(), c.colors.begin(), c.colors.end());
                    key.push_back(c.alphas.size());
                    for (double v : c.alphas)
                        word(v);
                    key.push_back(c.ratios.size());
                    for (double v : c.ratios)
                        word(v);
                } else if constexpr (std::is_same_v<T, G::BeginBitmapFill>) {
                    // Pixels that may change unseen: only these graphics draw them.
                    key.push_back(g.revision());
                } else if constexpr (std::is_same_v<T, G::EndFill>) {
                } else if constexpr (std::is_same_v<T, G::MoveTo> || std::is_same_v<T, G::LineTo>) {
                    word(c.x), word(c.y);
                } else if constexpr (std::is_same_v<T, G::CurveTo>) {
                    for (double v : {c.controlX, c.controlY, c.anchorX, c.anchorY})
                        word(v);
                } else if constexpr (std::is_same_v<T, G::DrawRect> || std::is_same_v<T, G::DrawEllipse>) {
                    for (double v : {c.x, c.y, c.width, c.height})
                        word(v);
                } else if constexpr (std::is_same_v<T, G::DrawRoundRect>) {
                    for (double v : {c.x, c.y, c.width, c.height, c.ellipseWidth, c.ellipseHeight})
                        word(v);
                } else if constexpr (std::is_same_v<T, G::DrawRoundRectComplex>) {
                    for (double v : {c.x, c.y, c.width, c.height, c.topLeftRadius, c.topRightRadius, c.bottomLeftRadius,
                             c.bottomRightRadius})
                        word(v);
                } else if constexpr (std::is_same_v<T, G::DrawCircle>) {
                    for (double v : {c.x, c.y, c.radius})
                        word(v);
                }
            },
            command);
    }
    return key;
}

bool KeptPixels::holdsGradient(const rt::Graphics& g, const Placement& at) const
{
    return _drawings.contains(drawingKey(g, at));
}

bool KeptPixels::paintGradient(const rt::Graphics& g, cairo_t* cr, const Placement& at,
    const std::function<void(cairo_t*, const rt::Matrix&)>& draw)
{
    auto local = g.bounds(true);
    if (!local)
        return false;
    return paintDrawing(drawingKey(g, at), g.revision(), at.matrix.transformRect(*local), cr, at, draw);
}

bool KeptPixels::paintBitmap(std::uint64_t bitmap, std::uint64_t changes, bool smoothing, std::uint64_t owner,
    const rt::Rectangle& box, cairo_t* cr, const Placement& at,
    const std::function<void(cairo_t*, const rt::Matrix&)>& draw)
{
    return paintDrawing(bitmapKey(bitmap, changes, smoothing, at), owner | BitmapTag, box, cr, at, draw);
}

std::vector<std::uint64_t> KeptPixels::bitmapKey(
    std::uint64_t bitmap, std::uint64_t changes, bool smoothing, const Placement& at)
{
    std::vector<std::uint64_t> key = placementKey(at);
    // The tag stands where a drawing's key has its first command index, a small number, so the two
    // sorts of key cannot be equal.
    key.insert(key.end(), {BitmapTag, bitmap, changes, std::uint64_t(smoothing)});
    return key;
}

bool KeptPixels::holdsBitmap(std::uint64_t bitmap, std::uint64_t changes, bool smoothing, const Placement& at) const
{
    return _drawings.contains(bitmapKey(bitmap, changes, smoothing, at));
}

// On a hit the entry keeps its first owner, whoever asks for it now, and goes when that owner has
// something else drawn here. On false `draw` has not run and the cache is as it was.
bool KeptPixels::paintDrawing(std::vector<std::uint64_t> key, std::uint64_t owner, const rt::Rectangle& box,
    cairo_t* cr, const Placement& at, const std::function<void(cairo_t*, const rt::Matrix&)>& draw)
{
    const rt::Matrix& m = at.matrix;
    auto found = _drawings.find(key);
    if (found == _drawings.end()) {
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
        // What its owner drew before, elsewhere or otherwise, shows no more.
        for (auto it = _drawings.begin(); it != _drawings.end();) {
            // Done before the count is checked, so that an owner replacing its own drawing does
            // not push out another's.
            if (it->second.owner == owner) {
                release(it->second);
                it = _drawings.erase(it);
            } else {
                ++it;
            }
        }
        // A handful of backgrounds shows at a time; the one unused longest makes room.
        if (_drawings.size() >= MostDrawings) {
            auto oldest = std::min_element(_drawings.begin(), _drawings.end(),
                [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
            release(oldest->second);
            _drawings.erase(oldest);
        }
        Drawing fresh;
        fresh.at = at;
        fresh.x = int(x0);
        fresh.y = int(y0);
        fresh.surface = s;
        fresh.inner = opaqueInside(s);
        fresh.owner = owner;
        found = _drawings.emplace(std::move(key), fresh).first;
    }
    Drawing& kept = found->second;
    kept.used = ++_uses;
    cairo_save(cr);
    // The kept position is in device pixels already, so the caller's matrix must not apply to it.
    // The caller's clip still does.
    cairo_identity_matrix(cr);
    if (kept.inner) {
        // The margin as it is, then the inside as a copy: every pixel composited once, as by one
        // paint of the whole.
        const int w = cairo_image_surface_get_width(kept.surface), h = cairo_image_surface_get_height(kept.surface);
        cairo_save(cr);
        // Two nested rectangles under the even-odd rule leave the ring between them: for 10 by 10
        // pixels, 100 less 64 is 36. The inner save ends this clip before the inside is clipped;
        // otherwise the two clips would have nothing in common.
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
    draw::paintPattern(cr, cairo_get_source(cr));
    cairo_restore(cr);
    return true;
}

void KeptPixels::release(Drawing& g)
{
    // The view goes first, as it points into the surface's memory.
    if (g.inner)
        cairo_surface_destroy(g.inner);
    cairo_surface_destroy(g.surface);
}

} // namespace brimble
