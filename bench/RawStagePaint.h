#pragma once

// The least a frame of a stage's size costs: the raw library painting one stage-sized picture
// onto a stage-sized surface, the baseline of the benchmarks that draw whole frames.

#include <cairo.h>

#include <cstdint>

namespace brimble::bench {

class RawStagePaint {
public:
    RawStagePaint(int width, int height)
        : _target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height))
        , _picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height))
    {
        // A picture with something in it, half of it see-through, so that nothing is skipped.
        auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(_picture));
        const int stride = cairo_image_surface_get_stride(_picture) / 4;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[y * stride + x] = (x + y) % 2 ? 0xFF336699u : 0x80402010u;
        cairo_surface_mark_dirty(_picture);
        _cr = cairo_create(_target);
    }
    ~RawStagePaint()
    {
        cairo_destroy(_cr);
        cairo_surface_destroy(_picture);
        cairo_surface_destroy(_target);
    }
    RawStagePaint(const RawStagePaint&) = delete;
    RawStagePaint& operator=(const RawStagePaint&) = delete;

    // One frame's paint; returns the painted pixels.
    const unsigned char* paint()
    {
        cairo_set_source_surface(_cr, _picture, 0, 0);
        cairo_paint(_cr);
        cairo_surface_flush(_target);
        return cairo_image_surface_get_data(_target);
    }

private:
    cairo_surface_t* _target;
    cairo_surface_t* _picture;
    cairo_t* _cr {nullptr};
};

} // namespace brimble::bench
