#pragma once

// The screen benchmarks draw a frame as the window does: over the frame it shows, only where the
// renderer found the stage changed since it last looked.

#include "render/Renderer.h"

#include <cairo.h>

namespace brimble::bench {

// Calls `draw` clipped to the renderer's changed area (unclipped when the whole stage must be
// drawn); false, drawing nothing, when that area is empty.
template<typename Draw> bool drawChangedArea(const Renderer& renderer, cairo_t* cr, Draw&& draw)
{
    const auto area = renderer.changedArea();
    if (area && (area->width <= 0 || area->height <= 0))
        return false;
    cairo_save(cr);
    if (area) {
        cairo_rectangle(cr, area->x, area->y, area->width, area->height);
        cairo_clip(cr);
    }
    draw();
    cairo_restore(cr);
    return true;
}

} // namespace brimble::bench
