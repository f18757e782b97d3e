#pragma once

#include "runtime/geom/ColorTransform.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace rt {
class BitmapData;
} // namespace rt

namespace brimble {

// The runtime's bitmaps as Cairo surfaces (premultiplied), each kept while its bitmap lives and
// its pixels stay; and for each bitmap an identity of its own. A bitmap made where a freed one
// stood gets another identity and another surface: the entry holds a weak pointer to the bitmap
// it was made for and checks it on every use.
//
//   BitmapSurfaces bitmaps;
//   cairo_set_source_surface(cr, bitmaps.surfaceOf(data), 0, 0);
class BitmapSurfaces {
public:
    BitmapSurfaces() = default;
    ~BitmapSurfaces();
    BitmapSurfaces(const BitmapSurfaces&) = delete;
    BitmapSurfaces& operator=(const BitmapSurfaces&) = delete;

    // Owned by this; valid until the next call.
    cairo_surface_t* surfaceOf(const std::shared_ptr<const rt::BitmapData>& data);
    // Never 0, never the same for two bitmaps, whatever their addresses.
    std::uint64_t idOf(const std::shared_ptr<const rt::BitmapData>& data);
    std::size_t entries() const { return _entries.size(); }

    // A new surface of the bitmap's pixels through the colour transform (none: as they are);
    // the caller's to destroy.
    static cairo_surface_t* makeSurface(const rt::BitmapData& data, const rt::ColorTransform* colors);

private:
    struct Entry {
        std::weak_ptr<const rt::BitmapData> data;
        std::uint64_t id {0};
        std::uint64_t changes {0};
        cairo_surface_t* surface {nullptr};
    };
    Entry& entryOf(const std::shared_ptr<const rt::BitmapData>& data);
    void dropExpired();

    std::unordered_map<const rt::BitmapData*, Entry> _entries;
    std::uint64_t _lastId {0};
    // Entries past which the ones of freed bitmaps are looked for: twice those alive at the last
    // look, so that a frame of many bitmaps costs no pass per bitmap.
    std::size_t _sweepAt {64};
};

} // namespace brimble
