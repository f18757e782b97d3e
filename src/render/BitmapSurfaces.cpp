#include "render/BitmapSurfaces.h"

#include "render/Bands.h"
#include "render/CairoHelpers.h"
#include "render/Renderer.h"
#include "runtime/display/BitmapData.h"

#include <algorithm>

namespace brimble {

using namespace draw;

namespace {

// Rows a band of a new surface's pixels holds at least.
constexpr int BandRows = 64;

} // namespace

BitmapSurfaces::~BitmapSurfaces()
{
    for (auto& [at, e] : _entries)
        if (e.surface)
            cairo_surface_destroy(e.surface);
}

BitmapSurfaces::Entry& BitmapSurfaces::entryOf(const std::shared_ptr<const rt::BitmapData>& data)
{
    if (_entries.size() >= _sweepAt)
        dropExpired();
    Entry& e = _entries[data.get()];
    // Another owner: the bitmap this entry was made for is gone (or another pointer shares its
    // address), and its pixels and identity with it.
    const bool same = e.id != 0 && !e.data.owner_before(data) && !data.owner_before(e.data) && !e.data.expired();
    if (!same) {
        if (e.surface)
            cairo_surface_destroy(e.surface);
        e = Entry {data, ++_lastId, 0, nullptr};
    }
    return e;
}

void BitmapSurfaces::dropExpired()
{
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.data.expired()) {
            if (it->second.surface)
                cairo_surface_destroy(it->second.surface);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
    _sweepAt = std::max<std::size_t>(64, 2 * _entries.size());
}

std::uint64_t BitmapSurfaces::idOf(const std::shared_ptr<const rt::BitmapData>& data)
{
    return entryOf(data).id;
}

cairo_surface_t* BitmapSurfaces::surfaceOf(const std::shared_ptr<const rt::BitmapData>& data)
{
    Entry& e = entryOf(data);
    if (e.surface && e.changes == data->changeCount())
        return e.surface;
    if (e.surface)
        cairo_surface_destroy(e.surface);
    e.changes = data->changeCount();
    e.surface = makeSurface(*data, nullptr);
    return e.surface;
}

cairo_surface_t* BitmapSurfaces::makeSurface(const rt::BitmapData& data, const rt::ColorTransform* ct)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, data.width(), data.height());
    cairo_surface_flush(s);
    unsigned char* base = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    const auto& px = data.pixels();
    // A stage-sized screenshot is millions of pixels, each row on its own, and the first touch
    // of each page of the new surface costs as much as the pixels: its rows in bands side by side.
    Bands::run(data.height(), BandRows, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride);
            const std::uint32_t* src = px.data() + static_cast<std::ptrdiff_t>(y) * data.width();
            if (!ct) {
                Renderer::toPremultiplied(src, row, static_cast<std::size_t>(data.width()));
                continue;
            }
            for (int x = 0; x < data.width(); ++x) {
                std::uint32_t p = src[x];
                Rgba c = applyColors(p & 0xFFFFFF, double(p >> 24) / 255, *ct);
                row[x] = pack(float(c.a), float(c.r * c.a), float(c.g * c.a), float(c.b * c.a));
            }
        }
    });
    cairo_surface_mark_dirty(s);
    return s;
}

} // namespace brimble
