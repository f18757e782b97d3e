#pragma once

#include "render/CairoHelpers.h"
#include "runtime/display/BitmapFilter.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Rectangle.h"

#include <cairo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

namespace rt {
class DisplayObject;
class Graphics;
} // namespace rt

namespace brimble {

// Pixels the renderer drew once and paints again while what they show stays: groups of objects,
// filtered layers, gradient fills and large transformed pictures. Groups and layers are found by
// the display object's serial, which a freed object cannot hand on to one made later at its
// address; gradients and pictures by what they draw and where (a bitmap by the identity
// BitmapSurfaces gives it), so that the same backdrop on the next screen is not drawn again.
// Within a few screens' worth of pixels, the ones unused longest go first.
//
//   KeptPixels kept;
//   if (!kept.paintGroup(sprite, sprite.cacheAsBitmap(), cr, placement, source))
//       drawAsItIs(sprite);
class KeptPixels {
public:
    // How pixels were drawn: painted again only under the same matrix (for a group, the same
    // but for whole device pixels of translation), colours, antialiasing and scale.
    struct Placement {
        rt::Matrix matrix;
        rt::ColorTransform colors;
        cairo_antialias_t antialias {CAIRO_ANTIALIAS_DEFAULT};
        double pixelScale {1};
    };

    // What the cache needs of the renderer to keep a group.
    class GroupSource {
    public:
        // Everything drawing the group reads, as words, within `budget` objects (it counts them
        // down); false when a bitmap of it cannot stand for its drawing.
        virtual bool reads(const rt::DisplayObject& group, std::vector<std::uint64_t>& out, int& budget) = 0;
        // The device pixels drawing the group under `matrix` can touch.
        virtual draw::Reach reach(const rt::DisplayObject& group, const rt::Matrix& matrix) = 0;
        // Draws the group as it is.
        virtual void draw(
            const rt::DisplayObject& group, cairo_t* cr, const rt::Matrix& matrix, const rt::ColorTransform& colors)
            = 0;

    protected:
        ~GroupSource() = default;
    };

    // Objects a group of the ones that did not ask to be kept may hold at most, and the least
    // worth keeping.
    static constexpr int SmallGroup = 48;
    static constexpr int FewestInSmallGroup = 4;
    // Entries of groups past which the older half goes, and their pixels at most.
    static constexpr std::size_t MostGroups = 512;
    static constexpr std::size_t MostGroupPixels = 8u << 20;

    KeptPixels() = default;
    ~KeptPixels();
    KeptPixels(const KeptPixels&) = delete;
    KeptPixels& operator=(const KeptPixels&) = delete;

    // Paints a group from the pixels kept of it, made anew when what it reads changed; false
    // leaves it to be drawn as it is. `asked`: the group asked to be kept as a bitmap; the others
    // are kept when small and unchanged for a frame, their drawing a call per thing, their copy
    // one for the whole.
    bool paintGroup(const rt::DisplayObject& group, bool asked, cairo_t* cr, const Placement& at, GroupSource& source);

    // The layer kept of an object filtered from the same reads and filters, under the same
    // matrix and colours, over the same device area at the same scale; null when there is none
    // (what was kept of it then goes).
    cairo_surface_t* filteredLayer(const rt::DisplayObject& object, bool keepable,
        const std::vector<std::uint64_t>& reads, const std::vector<rt::BitmapFilter>& filters, const Placement& at,
        const std::array<double, 4>& area);
    // Lets the layers unused longest go until one of `pixels` more fits among those kept: done
    // before a layer is made, it hands their pages on to it.
    void makeRoomForLayer(std::size_t pixels);
    // Takes the layer just filtered for `object`: kept for the next frame when room allows,
    // destroyed otherwise.
    void keepFilteredLayer(const rt::DisplayObject& object, std::vector<std::uint64_t> reads,
        const std::vector<rt::BitmapFilter>& filters, const Placement& at, const std::array<double, 4>& area,
        cairo_surface_t* layer);

    // Whether the graphics were drawn through the same matrix the last time they were drawn.
    bool stoodStill(const rt::Graphics& graphics, const rt::Matrix& matrix);
    // Whether the object showing a bitmap (`owner`, its serial) showed the same pixels through the
    // same matrix the last time it was drawn: a picture that moves or changes every frame is
    // drawn as it is.
    bool pictureStoodStill(std::uint64_t owner, const rt::Matrix& matrix, std::uint64_t bitmap, std::uint64_t changes);
    // Paints gradient-filled graphics from their kept pixels, drawn with `draw` (the graphics'
    // own drawing through the matrix it is given) when none match; false when they are too
    // large to keep or have no bounds. The pixels go by what the graphics draw and where, not by
    // which graphics: a backdrop every screen draws alike is drawn once.
    bool paintGradient(const rt::Graphics& graphics, cairo_t* cr, const Placement& at,
        const std::function<void(cairo_t*, const rt::Matrix&)>& draw);

    // Paints a bitmap drawn through a matrix from its kept pixels, drawn with `draw` when none
    // match: scaled and smoothed, a picture costs a filter over the source per pixel. The pixels
    // go by the bitmap's identity and count of changes; `owner`, the object showing it, drops
    // what it showed before when it shows another. `box`: the device pixels the drawing covers.
    bool paintBitmap(std::uint64_t bitmap, std::uint64_t changes, bool smoothing, std::uint64_t owner,
        const rt::Rectangle& box, cairo_t* cr, const Placement& at,
        const std::function<void(cairo_t*, const rt::Matrix&)>& draw);

    // Whether pixels are kept of the same drawing under the same placement.
    bool holdsGradient(const rt::Graphics& graphics, const Placement& at) const;
    bool holdsBitmap(std::uint64_t bitmap, std::uint64_t changes, bool smoothing, const Placement& at) const;

    // What is kept, for the tests of eviction.
    std::size_t groupEntries() const { return _groups.size(); }
    std::size_t groupPixels() const { return _groupPixels; }
    std::size_t filteredLayers() const { return _filtered.size(); }
    bool holdsPixelsOf(const rt::DisplayObject& group) const;

private:
    struct Pixels {
        Placement at;
        int x {0};
        int y {0};
        cairo_surface_t* surface {nullptr};
        std::uint64_t used {0};
    };
    // A group as last drawn: what its drawing reads, and once it read the same twice running,
    // its pixels.
    struct Group : Pixels {
        std::vector<std::uint64_t> reads;
        // Visits left before another look at a group that could not be kept, how long it rests
        // the next time it keeps changing, and how many frames running it changed.
        int resting {0};
        int rest {4};
        int changes {0};
    };
    struct Filtered {
        std::vector<std::uint64_t> reads;
        std::vector<rt::BitmapFilter> filters;
        Placement at;
        std::array<double, 4> area {};
        cairo_surface_t* surface {nullptr};
        std::uint64_t used {0};
    };
    // A gradient or a transformed bitmap as drawn in the target's pixels. `inner`: the pixels
    // inside the antialiasing margin as an opaque surface over the same memory, when every one
    // of them is opaque: compositing those is a copy, where the same pixels marked as having
    // alpha cost a blend each.
    struct Drawing : Pixels {
        cairo_surface_t* inner {nullptr};
        // The graphics (their revision) or the bitmap object (its serial, tagged) that drew it
        // last: when they draw elsewhere or otherwise, it goes.
        std::uint64_t owner {0};
    };
    // Sets the bitmaps' owners and keys apart from the graphics'.
    static constexpr std::uint64_t BitmapTag = std::uint64_t(1) << 63;
    // A handful of backgrounds and pictures shows at a time; the one unused longest makes room.
    static constexpr std::size_t MostDrawings = 16;
    // A few screens' worth of filtered layers at most.
    static constexpr std::size_t MostFilteredPixels = 3 * 1242 * 2208;
    static constexpr std::size_t MostFiltered = 64;
    using Groups = std::unordered_map<std::uint64_t, Group>;
    using FilteredLayers = std::unordered_map<std::uint64_t, Filtered>;

    void dropGroupsIfFull();
    void makeRoomForGroup(std::size_t pixels, std::uint64_t keep);
    void releaseGroup(Group& group);
    void releaseFiltered(FilteredLayers::iterator at);
    bool paintDrawing(std::vector<std::uint64_t> key, std::uint64_t owner, const rt::Rectangle& box, cairo_t* cr,
        const Placement& at, const std::function<void(cairo_t*, const rt::Matrix&)>& draw);
    static void release(Drawing& drawing);

    // Keyed by serial. Invariant: _groupPixels is the sum of the groups' surfaces' areas.
    Groups _groups;
    std::size_t _groupPixels {0};
    // Keyed by serial. Invariant: _filteredPixels is the sum of the layers' areas.
    FilteredLayers _filtered;
    std::size_t _filteredPixels {0};
    // Everything drawing the graphics reads, and where: the same words, the same pixels.
    static std::vector<std::uint64_t> placementKey(const Placement& at);
    static std::vector<std::uint64_t> drawingKey(const rt::Graphics& graphics, const Placement& at);
    static std::vector<std::uint64_t> bitmapKey(
        std::uint64_t bitmap, std::uint64_t changes, bool smoothing, const Placement& at);

    // Keyed by drawingKey, or for a bitmap by its identity and placement.
    std::map<std::vector<std::uint64_t>, Drawing> _drawings;
    struct LastDrawn {
        rt::Matrix matrix;
        std::uint64_t content {0};
    };
    bool stoodStill(std::uint64_t drawer, const rt::Matrix& matrix, std::uint64_t content);
    // Keyed by revision, or for a bitmap by its owner's serial, tagged.
    std::unordered_map<std::uint64_t, LastDrawn> _lastDrawnAt;
    // Grows with every use, so that the least recent is the least.
    std::uint64_t _uses {0};
    std::vector<std::uint64_t> _scratchReads;
};

} // namespace brimble
