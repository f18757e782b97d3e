#include "render/Renderer.h"

#include "render/BandedPicture.h"
#include "render/BitmapSurfaces.h"
#include "render/CairoHelpers.h"
#include "render/ChangedArea.h"
#include "render/DisplayKinds.h"
#include "render/DrawingReads.h"
#include "render/FontRegistry.h"
#include "render/KeptPixels.h"
#include "render/LayerFilters.h"
#include "render/PathBuilder.h"
#include "render/PixelMemory.h"
#include "render/ShapePainter.h"
#include "render/TextPainter.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/NativeOverlay.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/StageWebView.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Text.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace brimble {

using namespace draw;

struct Renderer::Impl final : KeptPixels::GroupSource {
    BitmapSurfaces bitmaps;
    DisplayKinds kinds;
    DrawingReads drawingReads {bitmaps, kinds};
    ShapePainter shapes {bitmaps};
    TextPainter text;
    KeptPixels kept;
    // Device pixels per stage pixel: filters and hairlines are measured in stage pixels.
    double pixelScale {1};
    // From the stage's coordinates to the device's, for masks that stand elsewhere in the tree.
    rt::Matrix stageToDevice;
    // A plain mask's path.
    std::vector<PathOp> maskPath;
    // The opaque bitmap drawn into last, and its count of changes as the drawing left it.
    const rt::BitmapData* lastTarget {nullptr};
    std::uint64_t lastTargetChanges {0};
    std::pair<int, int> lastTargetSize {0, 0};
    // What the stage's last frame drawn read (for stageChanged), and the words read now.
    std::vector<std::uint64_t> stageWords, wordsNow;
    bool stageSeen {false};
    // Where the stage changed since the frame stageChanged compared with last.
    ChangedArea changes {
        drawingReads, [this](const rt::DisplayObject& o, const rt::Matrix& m, bool children, Reach& out) {
            reach(o, m, out, children);
        }};
    std::optional<Reach> changedBox;

    // --- the tree ---

    void render(const rt::DisplayObject& o, cairo_t* cr, const rt::Matrix& parentMatrix,
        const rt::ColorTransform& parentColors, bool root, std::string_view rootBlend = "normal")
    {
        rt::Matrix m = parentMatrix;
        rt::ColorTransform ct = parentColors;
        std::string_view blend = rootBlend;
        if (!root) {
            if (!o.visible() || o.isMask())
                return;
            m = rt::Matrix::multiply(o.localMatrix(), parentMatrix);
            rt::ColorTransform own = o.colorTransform();
            own.alphaMultiplier *= o.alpha();
            ct = combine(own, parentColors);
            blend = o.blendMode();
        }
        if (!invertible(m) || ct.alphaMultiplier * 255 + ct.alphaOffset <= 0)
            return;
        bool add = blend == "add";
        const auto& mask = o.mask();
        // Filters make an object cached as a bitmap: only then is their list worth a copy.
        std::vector<rt::BitmapFilter> filters;
        if (o.cacheAsBitmap())
            filters = o.filters();
        if (!add && !mask && filters.empty()) {
            const DisplayKinds::Kind kind = kinds.of(o);
            if (!paintSubtree(o, kind, cr, m, ct, root))
                body(o, kind, cr, m, ct);
            return;
        }
        // A filtered object draws into a layer of its own size and paints it over: a group the
        // size of the whole target around it would change no pixel and cost a clear and a paint
        // of the whole target.
        if (!add && !mask) {
            filtered(o, cr, m, ct, filters);
            return;
        }
        grouped(o, cr, m, ct, add, filters);
    }

    // An added or masked object, drawn apart and composited: kept out of render() so that the
    // walk over plain objects stays as small as it was.
    void grouped(const rt::DisplayObject& o, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct, bool add,
        const std::vector<rt::BitmapFilter>& filters)
    {
        const auto& mask = o.mask();
        // The mask stands where it stands relative to the object, in whatever surface the
        // object is drawn to now: a filtered ancestor draws it into a layer of its own, whose
        // origin the stage's coordinates know nothing of.
        rt::Matrix maskMatrix;
        if (mask) {
            rt::Matrix toObject = o.concatenatedMatrix();
            maskMatrix = rt::Matrix::multiply(mask->concatenatedMatrix(), stageToDevice);
            if (invertible(toObject)) {
                toObject.invert();
                maskMatrix = rt::Matrix::multiply(rt::Matrix::multiply(mask->concatenatedMatrix(), toObject), m);
            }
        }
        // The groups cover only the pixels the object (or its mask) can touch, in whole pixels so
        // that the clip cuts no edge: the group's clear and its composite cost its area, and
        // outside it nothing would have been painted but transparency.
        Reach area;
        if (mask)
            reach(*mask, maskMatrix, area);
        else
            reach(o, m, area);
        if (area.empty())
            return;
        cairo_save(cr);
        // A group is painted back through the transformation in force when it was pushed and
        // popped: left at the last sibling's, it moved a masked list inside a shadowed panel.
        cairo_identity_matrix(cr);
        const double gx0 = std::floor(area.x0), gy0 = std::floor(area.y0);
        const double gx1 = std::ceil(area.x1), gy1 = std::ceil(area.y1);
        if (std::isfinite(gx0) && std::isfinite(gy0) && std::isfinite(gx1) && std::isfinite(gy1)) {
            cairo_rectangle(cr, gx0, gy0, gx1 - gx0, gy1 - gy0);
            cairo_clip(cr);
        }
        const std::size_t taken = groupsTaken;
        Group content = openGroup(cr);
        if (filters.empty())
            body(o, content.cr, m, ct);
        else
            filtered(o, content.cr, m, ct, filters);
        if (mask && plainMaskPath(*mask)) {
            // One solid fill and nothing else: its shape clips the painting of the content, with
            // the coverage the mask's own group would have had, for one group less and no mask
            // pass.
            cairo_pattern_t* pixels = closeGroup(cr, content);
            setMatrix(cr, maskMatrix);
            replay(cr, maskPath);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_clip(cr);
            cairo_identity_matrix(cr);
            cairo_set_source(cr, pixels);
            cairo_pattern_destroy(pixels);
        } else if (mask) {
            // On kept pixels the content is kept only as far as the mask's coverage covers it,
            // for one group less than masking it into a third: the same sums. (Through a clip
            // Cairo's groups cannot stand for, Cairo multiplies the clip's coverage into the mask
            // first, and the edges come out a level apart from the third group's.)
            const bool inPlace = content.surface != nullptr;
            cairo_pattern_t* pixels = inPlace ? nullptr : closeGroup(cr, content);
            cairo_t* parent = inPlace ? content.cr : cr;
            // The mask's shape counts, not its colours or alpha: its coverage alone, in a
            // quarter of the pixels' bytes.
            Group coverage = openGroup(parent, CAIRO_CONTENT_ALPHA);
            rt::ColorTransform solid(1, 1, 1, 0, 0, 0, 0, 255);
            render(*mask, coverage.cr, maskMatrix, solid, true);
            cairo_pattern_t* shape = closeGroup(parent, coverage);
            cairo_pattern_t* shown = nullptr;
            if (inPlace) {
                cairo_save(content.cr);
                cairo_identity_matrix(content.cr);
                cairo_set_operator(content.cr, CAIRO_OPERATOR_DEST_IN);
                paintPattern(content.cr, shape);
                cairo_restore(content.cr);
                shown = closeGroup(cr, content);
            } else {
                Group masked = openGroup(cr);
                maskPattern(masked.cr, pixels, shape);
                cairo_pattern_destroy(pixels);
                shown = closeGroup(cr, masked);
            }
            cairo_pattern_destroy(shape);
            cairo_set_source(cr, shown);
            cairo_pattern_destroy(shown);
        } else {
            cairo_pattern_t* shown = closeGroup(cr, content);
            cairo_set_source(cr, shown);
            cairo_pattern_destroy(shown);
        }
        if (add)
            cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        paintPattern(cr, cairo_get_source(cr));
        cairo_restore(cr);
        groupsTaken = taken;
    }

    // --- groups on kept pixels ---

    // Pixels for the groups of masked and added objects, kept from one frame to the next, one set
    // for each group taken at once: a group of the stage's size fresh from the system cost a
    // fault for each page of it before it held a pixel, and a masked list drew three. A group's
    // pixels stay taken while its object is drawn, since its pattern reads them.
    struct GroupPixels {
        PixelMemory memory;
        // Bytes from the start drawn on since they came clear.
        std::size_t drawn {0};
    };
    std::vector<GroupPixels> groupPixels;
    std::size_t groupsTaken {0};

    // A group drawn into through `cr`: the parent's own after cairo_push_group, or a context of
    // its own on kept pixels.
    struct Group {
        cairo_t* cr {nullptr};
        cairo_surface_t* surface {nullptr};
    };

    // A group over what the clip in force lets through of the surface drawn on, with the
    // parent's drawing state, as cairo_push_group opens one; on kept pixels when that is one
    // rectangle of whole pixels of an image, where a surface of the rectangle's size cuts what is
    // drawn as the clip would. A group of CAIRO_CONTENT_ALPHA keeps coverage alone.
    Group openGroup(cairo_t* cr, cairo_content_t content = CAIRO_CONTENT_COLOR_ALPHA)
    {
        cairo_surface_t* target = cairo_get_group_target(cr);
        int box[4] {};
        cairo_matrix_t matrix;
        cairo_get_matrix(cr, &matrix);
        cairo_identity_matrix(cr);
        // The clip's rectangles as the device has them.
        const bool whole = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE && wholeClip(cr, target, box);
        cairo_set_matrix(cr, &matrix);
        if (!whole || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER) {
            cairo_push_group_with_content(cr, content);
            return {cr, nullptr};
        }
        const int w = box[2] - box[0], h = box[3] - box[1];
        const cairo_format_t format = content == CAIRO_CONTENT_ALPHA ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32;
        const int stride = cairo_format_stride_for_width(format, w);
        if (groupPixels.size() <= groupsTaken)
            groupPixels.resize(groupsTaken + 1);
        GroupPixels& pixels = groupPixels[groupsTaken++];
        const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(h);
        // Pixels added to the set come clear; those drawn on before are cleared.
        if (pixels.memory.bytes() < bytes) {
            pixels.memory = PixelMemory(bytes);
            pixels.drawn = 0;
        }
        std::memset(pixels.memory.data(), 0, std::min(pixels.drawn, bytes));
        pixels.drawn = std::max(pixels.drawn, bytes);
        cairo_surface_t* s = cairo_image_surface_create_for_data(
            static_cast<unsigned char*>(pixels.memory.data()), format, w, h, stride);
        cairo_surface_set_device_offset(s, -box[0], -box[1]);
        cairo_t* into = cairo_create(s);
        cairo_set_antialias(into, cairo_get_antialias(cr));
        cairo_set_tolerance(into, cairo_get_tolerance(cr));
        cairo_set_fill_rule(into, cairo_get_fill_rule(cr));
        cairo_set_line_width(into, cairo_get_line_width(cr));
        cairo_set_line_cap(into, cairo_get_line_cap(cr));
        cairo_set_line_join(into, cairo_get_line_join(cr));
        cairo_set_miter_limit(into, cairo_get_miter_limit(cr));
        cairo_font_options_t* fonts = cairo_font_options_create();
        cairo_get_font_options(cr, fonts);
        cairo_set_font_options(into, fonts);
        cairo_font_options_destroy(fonts);
        return {into, s};
    }

    // The group's pixels as a pattern to paint at their place through the identity.
    cairo_pattern_t* closeGroup(cairo_t* cr, Group& g)
    {
        if (!g.surface) {
            cairo_identity_matrix(cr);
            return cairo_pop_group(cr);
        }
        cairo_destroy(g.cr);
        cairo_surface_flush(g.surface);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(g.surface);
        // The pattern holds the surface while it is painted; its pixels stay taken until the
        // object that opened it is drawn.
        cairo_surface_destroy(g.surface);
        g = {};
        return p;
    }

    // The device pixels of the target the clip lets through, when they are one rectangle of
    // whole pixels inside it.
    static bool wholeClip(cairo_t* cr, cairo_surface_t* target, int out[4])
    {
        double ox = 0, oy = 0;
        cairo_surface_get_device_offset(target, &ox, &oy);
        const double tx0 = -ox, ty0 = -oy;
        const double tx1 = tx0 + cairo_image_surface_get_width(target),
                     ty1 = ty0 + cairo_image_surface_get_height(target);
        cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
        bool plain = clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles == 1;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (plain) {
            const cairo_rectangle_t& r = clip->rectangles[0];
            x0 = std::max(r.x, tx0), y0 = std::max(r.y, ty0);
            x1 = std::min(r.x + r.width, tx1), y1 = std::min(r.y + r.height, ty1);
        }
        cairo_rectangle_list_destroy(clip);
        auto whole = [](double v) { return std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e7; };
        if (!plain || !whole(x0) || !whole(y0) || !whole(x1) || !whole(y1) || x1 <= x0 || y1 <= y0)
            return false;
        out[0] = int(x0), out[1] = int(y0), out[2] = int(x1), out[3] = int(y1);
        return true;
    }

    KeptPixels::Placement placement(cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct) const
    {
        return {m, ct, cairo_get_antialias(cr), pixelScale};
    }

    // --- subtrees kept as bitmaps ---

    bool reads(const rt::DisplayObject& group, std::vector<std::uint64_t>& out, int& budget) override
    {
        return drawingReads.subtree(group, true, out, budget);
    }
    Reach reach(const rt::DisplayObject& group, const rt::Matrix& m) override
    {
        Reach area;
        reach(group, m, area);
        return area;
    }
    void draw(const rt::DisplayObject& group, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct) override
    {
        body(group, cr, m, ct);
    }

    // Paints a subtree that asks to be kept as a bitmap from the pixels kept of it; false leaves
    // it to be drawn as it is. Kept too are small groups that draw a few things each, such as a
    // panel or a row of icons, once they stayed the same for a frame.
    bool paintSubtree(const rt::DisplayObject& o, DisplayKinds::Kind kind, cairo_t* cr, const rt::Matrix& m,
        const rt::ColorTransform& ct, bool root)
    {
        if (!kind.container || static_cast<const rt::DisplayObjectContainer&>(o).children().empty())
            return false;
        const bool asked = o.cacheAsBitmap();
        if (!asked && root)
            return false;
        return kept.paintGroup(o, asked, cr, placement(cr, m, ct), *this);
    }

    // Whether the mask is a shape of one solid fill with no line, nothing around or on it that
    // would change its coverage; its path (in its own coordinates) is left in maskPath.
    bool plainMaskPath(const rt::DisplayObject& mask)
    {
        const auto* shape = dynamic_cast<const rt::Shape*>(&mask);
        if (!shape || mask.mask() || mask.scrollRect() || mask.opaqueBackground() || !mask.filters().empty())
            return false;
        const auto& g = shape->graphics();
        int fills = 0;
        for (const auto& command : g.commands()) {
            if (std::holds_alternative<rt::Graphics::BeginGradientFill>(command)
                || std::holds_alternative<rt::Graphics::BeginBitmapFill>(command))
                return false;
            if (const auto* line = std::get_if<rt::Graphics::LineStyle>(&command); line && !std::isnan(line->thickness))
                return false;
            fills += std::holds_alternative<rt::Graphics::BeginFill>(command);
        }
        if (fills != 1)
            return false;
        maskPath.clear();
        shapes.capturePath(g, maskPath);
        return true;
    }

    void body(const rt::DisplayObject& o, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct)
    {
        body(o, kinds.of(o), cr, m, ct);
    }

    void body(const rt::DisplayObject& o, DisplayKinds::Kind kind, cairo_t* cr, const rt::Matrix& m,
        const rt::ColorTransform& ct)
    {
        const auto& sr = o.scrollRect();
        if (sr) {
            cairo_save(cr);
            setMatrix(cr, m);
            cairo_rectangle(cr, sr->x, sr->y, sr->width, sr->height);
            cairo_clip(cr);
        }
        if (auto& bg = o.opaqueBackground()) {
            rt::Rectangle b = o.getBounds(&o);
            if (b.width > 0 && b.height > 0) {
                setMatrix(cr, m);
                setSource(cr, applyColors(*bg, 1, ct));
                cairo_rectangle(cr, b.x, b.y, b.width, b.height);
                cairo_fill(cr);
            }
        }
        switch (kind.content) {
        case DisplayKinds::Shape:
            ownGraphics(o, static_cast<const rt::Shape&>(o).graphics(), cr, m, ct);
            break;
        case DisplayKinds::Sprite:
            ownGraphics(o, static_cast<const rt::Sprite&>(o).graphics(), cr, m, ct);
            break;
        case DisplayKinds::Bitmap:
            drawBitmap(static_cast<const rt::Bitmap&>(o), cr, m, ct);
            break;
        case DisplayKinds::TextField:
            text.drawField(static_cast<const rt::TextField&>(o), cr, m, ct, pixelScale);
            break;
        case DisplayKinds::SimpleButton:
            if (auto state = static_cast<const rt::SimpleButton&>(o).currentState())
                render(*state, cr, m, ct, false);
            break;
        case DisplayKinds::Other:
            break;
        }
        if (kind.container) {
            const auto& container = static_cast<const rt::DisplayObjectContainer&>(o);
            drawChildren(container, cr, m, ct, 0, container.children().size());
        }
        if (sr)
            cairo_restore(cr);
    }

    // The container's children from `first` up to `end`.
    void drawChildren(const rt::DisplayObjectContainer& container, cairo_t* cr, const rt::Matrix& m,
        const rt::ColorTransform& ct, std::size_t first, std::size_t end)
    {
        const auto& children = container.children();
        // A long list's rows past the surface drawn on, or past the clip in force (a scrolled
        // list's area), touch no pixel of it, but drawing them would shape their texts and walk
        // their shapes all the same.
        Reach box;
        const bool cull = children.size() >= CullFromChildren && m.b == 0 && m.c == 0 && shownBox(cr, box);
        const std::size_t last = std::min(end, children.size());
        for (std::size_t i = first; i < last; ++i) {
            const rt::DisplayObject& child = *children[i];
            if ((cull && outside(child, m, box)) || inRun(child, cr, m, ct))
                continue;
            shapes.endRun();
            render(child, cr, m, ct, false);
        }
        shapes.endRun();
    }

    // Whether a child is drawn as a box of the shapes' run (or draws nothing), as render() would
    // draw it: a shape, or a sprite with no children, whose graphics fill one box, with nothing
    // of its own that clips it or composites it apart.
    bool inRun(
        const rt::DisplayObject& o, cairo_t* cr, const rt::Matrix& parentMatrix, const rt::ColorTransform& parentColors)
    {
        if (!o.visible() || o.isMask())
            return true;
        const rt::Graphics* g = nullptr;
        switch (kinds.of(o).content) {
        case DisplayKinds::Shape:
            g = &static_cast<const rt::Shape&>(o).graphics();
            break;
        case DisplayKinds::Sprite:
            if (static_cast<const rt::Sprite&>(o).children().empty())
                g = &static_cast<const rt::Sprite&>(o).graphics();
            break;
        default:
            break;
        }
        if (!g || g->commands().size() > 3 || o.blendMode() != "normal" || o.cacheAsBitmap() || o.scrollRect()
            || o.opaqueBackground() || o.mask())
            return false;
        const rt::Matrix m = rt::Matrix::multiply(o.localMatrix(), parentMatrix);
        rt::ColorTransform own = o.colorTransform();
        own.alphaMultiplier *= o.alpha();
        const rt::ColorTransform ct = combine(own, parentColors);
        if (!invertible(m) || ct.alphaMultiplier * 255 + ct.alphaOffset <= 0)
            return true;
        return shapes.addToRun(*g, cr, m, ct);
    }

    // Children of a container from which each is first asked whether it reaches the surface.
    static constexpr std::size_t CullFromChildren = 4;

    // The device pixels of the surface drawn on now that its clip lets through.
    static bool shownBox(cairo_t* cr, Reach& out)
    {
        cairo_surface_t* target = cairo_get_group_target(cr);
        if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
            return false;
        double ox = 0, oy = 0;
        cairo_surface_get_device_offset(target, &ox, &oy);
        out.x0 = -ox, out.y0 = -oy;
        out.x1 = out.x0 + cairo_image_surface_get_width(target);
        out.y1 = out.y0 + cairo_image_surface_get_height(target);
        double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
        cairo_restore(cr);
        out.x0 = std::max(out.x0, cx0), out.y0 = std::max(out.y0, cy0);
        out.x1 = std::min(out.x1, cx1), out.y1 = std::min(out.y1, cy1);
        return true;
    }

    // Whether nothing of the child under its parent's `m` can land inside `box`. Its kept bounds
    // answer at once for most children in view; the walk of what it can touch (its filters'
    // margins, its strokes, its text boxes' borders) only for those whose bounds lie outside.
    bool outside(const rt::DisplayObject& child, const rt::Matrix& m, const Reach& box) const
    {
        if (!child.visible() || child.isMask())
            return false;
        const rt::Matrix own = rt::Matrix::multiply(child.localMatrix(), m);
        auto meets = [&](double x0, double y0, double x1, double y1) {
            return x1 > box.x0 && x0 < box.x1 && y1 > box.y0 && y0 < box.y1;
        };
        if (auto b = child.boundsUnder(own, true); b && meets(b->x, b->y, b->right(), b->bottom()))
            return false;
        Reach area;
        reach(child, own, area);
        return area.empty() || !meets(area.x0, area.y0, area.x1, area.y1);
    }

    // An object's own drawing; what it asks to keep as a bitmap is painted from the kept pixels
    // while its graphics, place and colours stay, when drawing them anew is dear.
    // So too a large gradient that did not ask, once it stood still for a frame or when the same
    // drawing in the same place is kept already (the backdrop each screen draws alike): a
    // backdrop across the screen costs a computation per pixel, its copy does not; one that
    // moves every frame is drawn as it is. A backdrop written straight into the target's pixels
    // costs about its copy and is not kept: a copy would cost the first frame a picture of the
    // stage's size, fresh from the system.
    void ownGraphics(const rt::DisplayObject& o, const rt::Graphics& g, cairo_t* cr, const rt::Matrix& m,
        const rt::ColorTransform& ct)
    {
        // Most graphics are solid fills, never kept: they need no placement to look it up by.
        if (!worthKeeping(g)) {
            shapes.draw(g, cr, m, ct, pixelScale);
            return;
        }
        const KeptPixels::Placement at = placement(cr, m, ct);
        const bool keep = o.cacheAsBitmap() || (large(g, m) && (kept.stoodStill(g, m) || kept.holdsGradient(g, at)));
        if (keep && ShapePainter::backdropInPlace(g, cr, m, ct)) {
            shapes.drawBackdrop(g, cr, m, ct, pixelScale);
            return;
        }
        if (!keep || !kept.paintGradient(g, cr, at, [&](cairo_t* into, const rt::Matrix& through) {
                shapes.draw(g, into, through, ct, pixelScale);
            }))
            shapes.draw(g, cr, m, ct, pixelScale);
    }

    static bool large(const rt::Graphics& g, const rt::Matrix& m)
    {
        auto local = g.bounds(true);
        if (!local)
            return false;
        const rt::Rectangle box = m.transformRect(*local);
        return box.width * box.height >= 65536.0;
    }

    // Gradient fills only: solid fills draw as fast as their pixels copy, a bitmap fill's pixels
    // may change with no change of the graphics, and a stroke's joins may reach past its bounds.
    static bool worthKeeping(const rt::Graphics& g)
    {
        bool gradient = false;
        for (const auto& command : g.commands()) {
            if (std::holds_alternative<rt::Graphics::BeginBitmapFill>(command))
                return false;
            if (const auto* line = std::get_if<rt::Graphics::LineStyle>(&command); line && !std::isnan(line->thickness))
                return false;
            gradient |= std::holds_alternative<rt::Graphics::BeginGradientFill>(command);
        }
        return gradient;
    }

    // Every device pixel that body() can touch drawing the object under `m`, with room to
    // spare: a box too large costs a few pixels, one too small would cut the drawing. Without
    // `children`, a container's own drawing alone (a scroll rectangle's clip counts as its).
    void reach(const rt::DisplayObject& o, const rt::Matrix& m, Reach& out, bool children = true) const
    {
        if (o.cacheAsBitmap() && !o.filters().empty()) {
            if (auto b = o.boundsUnder(m, true))
                out.add(*b, filterMargin(o.filters(), pixelScale) + 1);
            return;
        }
        if (const auto& sr = o.scrollRect()) {
            out.add(m.transformRect(*sr), 1);
            return;
        }
        if (o.opaqueBackground())
            out.add(m.transformRect(o.getBounds(&o)), 1);
        auto child = [&](const rt::DisplayObject& c) {
            if (c.visible() && !c.isMask())
                reach(c, rt::Matrix::multiply(c.localMatrix(), m), out);
        };
        const DisplayKinds::Kind kind = kinds.of(o);
        switch (kind.content) {
        case DisplayKinds::Shape:
            graphicsReach(static_cast<const rt::Shape&>(o).graphics(), m, out);
            break;
        case DisplayKinds::Sprite:
            graphicsReach(static_cast<const rt::Sprite&>(o).graphics(), m, out);
            break;
        case DisplayKinds::Bitmap:
            if (auto data = static_cast<const rt::Bitmap&>(o).bitmapData();
                data && !std::as_const(*data).pixels().empty())
                out.add(m.transformRect(rt::Rectangle(0, 0, data->width(), data->height())), 1);
            break;
        case DisplayKinds::TextField: {
            // The border is a device pixel wide around the box.
            const auto& text = static_cast<const rt::TextField&>(o);
            out.add(m.transformRect(text.getRect(&text)), pixelScale + 1);
            break;
        }
        case DisplayKinds::SimpleButton:
            if (auto state = static_cast<const rt::SimpleButton&>(o).currentState())
                child(*state);
            break;
        case DisplayKinds::Other:
            break;
        }
        if (kind.container && children) {
            for (const auto& c : static_cast<const rt::DisplayObjectContainer&>(o).children())
                child(*c);
        }
    }

    // The shapes' own bounds, widened by the widest stroke as drawn: a hairline or an unscaled
    // line in device pixels, a miter join up to its limit times half the width.
    void graphicsReach(const rt::Graphics& g, const rt::Matrix& m, Reach& out) const
    {
        auto thin = g.bounds(false);
        if (!thin)
            return;
        const double scale = std::sqrt(m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d);
        double pad = 0;
        for (const auto& command : g.commands()) {
            const auto* line = std::get_if<rt::Graphics::LineStyle>(&command);
            if (!line || std::isnan(line->thickness))
                continue;
            double width = line->thickness <= 0 ? pixelScale
                : line->scaleMode == "none"     ? line->thickness * pixelScale
                                                : line->thickness * scale;
            pad = std::max(pad, width / 2 * std::max(2.0, line->miterLimit));
        }
        out.add(m.transformRect(*thin), pad + 1);
    }

    void filtered(const rt::DisplayObject& o, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct,
        const std::vector<rt::BitmapFilter>& filters)
    {
        auto bounds = o.boundsUnder(m, true);
        if (!bounds)
            return;
        const double margin = filterMargin(filters, pixelScale);
        double cx0, cy0, cx1, cy1;
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
        cairo_restore(cr);
        double x0 = std::max(cx0, std::floor(bounds->x - margin)), y0 = std::max(cy0, std::floor(bounds->y - margin));
        double x1 = std::min(cx1, std::ceil(bounds->right() + margin)),
               y1 = std::min(cy1, std::ceil(bounds->bottom() + margin));
        if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) > 16777215.0)
            return;
        // The same drawing, filters, place and clip as last time: the same pixels.
        std::vector<std::uint64_t> reads;
        int budget = 4096;
        const std::array<double, 4> area {x0, y0, x1, y1};
        const bool keepable = drawingReads.subtree(o, true, reads, budget, true);
        const KeptPixels::Placement at = placement(cr, m, ct);
        if (cairo_surface_t* layer = kept.filteredLayer(o, keepable, reads, filters, at, area)) {
            paintAt(cr, layer, x0, y0);
            return;
        }
        const int w = int(x1 - x0), h = int(y1 - y0);
        // A shadowed panel's layer is often most of the stage, drawn anew for each new screen:
        // the layers kept that this one would put out go first, so that it takes their pages.
        if (keepable)
            kept.makeRoomForLayer(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        cairo_surface_t* s = PixelMemory::imageSurface(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* c2 = cairo_create(s);
        body(o, c2, rt::Matrix::multiply(m, rt::Matrix(1, 0, 0, 1, -x0, -y0)), ct);
        cairo_destroy(c2);
        cairo_surface_flush(s);
        // A Cairo image's rows of 32-bit pixels follow each other unpadded.
        auto* base = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
        applyFilters({base, static_cast<std::size_t>(w) * static_cast<std::size_t>(h)}, w, h, filters, pixelScale);
        cairo_surface_mark_dirty(s);
        paintAt(cr, s, x0, y0);
        if (!keepable) {
            cairo_surface_destroy(s);
            return;
        }
        kept.keepFilteredLayer(o, std::move(reads), filters, at, area, s);
    }

    // --- content ---

    void drawBitmap(const rt::Bitmap& bitmap, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct)
    {
        auto data = bitmap.bitmapData();
        // Read through a const view: the writable one counts as a change of the pixels, and the
        // converted surface kept for them would be made anew every frame.
        if (!data || std::as_const(*data).pixels().empty())
            return;
        const bool plain = onlyAlpha(ct);
        // A large picture scaled or turned and smoothed costs a filter over its pixels for each
        // pixel it covers: drawn in bands side by side, and once it stood still for a frame (or
        // the same is kept), drawn once and painted again while it stays.
        const rt::Rectangle box = m.transformRect(rt::Rectangle(0, 0, data->width(), data->height()));
        const bool transformed = !(m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1);
        const bool large = bitmap.smoothing() && transformed && box.width * box.height >= 65536.0;
        auto paint = [&](cairo_t* into, const rt::Matrix& through) {
            cairo_surface_t* s = plain ? bitmaps.surfaceOf(data) : BitmapSurfaces::makeSurface(*data, &ct);
            const cairo_filter_t filter = bitmap.smoothing() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST;
            const double alpha = plain ? clamp01(ct.alphaMultiplier) : 1;
            // The picture's own clip goes with it: the one in force before (a scrolled list's, a
            // BitmapData::draw's) still holds for what follows.
            cairo_save(into);
            setMatrix(into, through);
            if (!large || !BandedPicture::paint(into, s, filter, alpha)) {
                cairo_set_source_surface(into, s, 0, 0);
                cairo_pattern_set_filter(cairo_get_source(into), filter);
                cairo_rectangle(into, 0, 0, data->width(), data->height());
                cairo_clip(into);
                cairo_paint_with_alpha(into, alpha);
            }
            cairo_restore(into);
            if (!plain)
                cairo_surface_destroy(s);
        };
        if (large) {
            const KeptPixels::Placement at = placement(cr, m, ct);
            const std::uint64_t id = bitmaps.idOf(data);
            if ((kept.pictureStoodStill(bitmap.serial(), m, id, data->changeCount())
                    || kept.holdsBitmap(id, data->changeCount(), true, at))
                && kept.paintBitmap(id, data->changeCount(), true, bitmap.serial(), box, cr, at, paint)) {
                // As the drawing leaves the context.
                setMatrix(cr, m);
                return;
            }
        }
        paint(cr, m);
    }

    // --- the layers under the stage's top one ---

    // The stage's colour and its layers beneath the topmost one that draws, as they last stood:
    // under a popup, the screen and the dimming over it, which cost a blend of the whole stage
    // each and change not while the popup comes in and stands. While what they read stays the
    // same, one copy of their pixels stands for drawing them.
    struct Underlay {
        std::vector<std::uint64_t> words;
        cairo_surface_t* surface {nullptr};
        int x0 {0}, y0 {0};
        // As a kept group's: frames left before another look, the next rest, changes running.
        int resting {0};
        int rest {4};
        int changes {0};
    };
    Underlay underlay;
    std::vector<std::uint64_t> underlayNow;

    ~Impl() { releaseUnderlay(); }

    void releaseUnderlay()
    {
        if (underlay.surface)
            cairo_surface_destroy(underlay.surface);
        underlay.surface = nullptr;
    }

    // The stage's colour and its display list, as drawStage draws them.
    void drawStageList(const rt::Stage& stage, cairo_t* cr, const rt::Matrix& toDevice)
    {
        int box[4] {};
        const std::size_t below = layersUnderTop(stage);
        if (below == 0 || !underlayBox(stage, cr, toDevice, box)) {
            releaseUnderlay();
            underlay.words.clear();
            stageColour(stage, cr, toDevice);
            drawFromStage(stage, cr, toDevice);
            return;
        }
        if (underlay.resting > 0) {
            --underlay.resting;
            stageColour(stage, cr, toDevice);
            drawFromStage(stage, cr, toDevice);
            return;
        }
        std::vector<std::uint64_t>& now = underlayNow;
        now.clear();
        for (double v : {toDevice.a, toDevice.d, toDevice.tx, toDevice.ty, stage.stageWidth(), stage.stageHeight(),
                 cairo_get_tolerance(cr)})
            now.push_back(std::bit_cast<std::uint64_t>(v));
        for (int v : box)
            now.push_back(static_cast<std::uint64_t>(v));
        now.push_back(stage.color());
        now.push_back(cairo_get_antialias(cr));
        now.push_back(cairo_image_surface_get_format(cairo_get_group_target(cr)));
        now.push_back(below);
        const auto& layers = stage.children();
        for (std::size_t i = 0; i < below; ++i)
            drawingReads.stageLayer(*layers[i], now);
        if (now != underlay.words) {
            releaseUnderlay();
            const bool seen = !underlay.words.empty();
            std::swap(underlay.words, now);
            // Layers that change frame after frame (an animated screen under a loading screen)
            // are looked at again after a rest, longer each time they still change.
            if (seen && ++underlay.changes >= 2) {
                underlay.changes = 0;
                underlay.words.clear();
                underlay.resting = underlay.rest;
                underlay.rest = std::min(2 * underlay.rest, 64);
            }
            stageColour(stage, cr, toDevice);
            drawFromStage(stage, cr, toDevice);
            return;
        }
        underlay.changes = 0;
        underlay.rest = 4;
        stageToDevice = stageMatrix(stage, toDevice);
        if (!underlay.surface) {
            // Drawn into pixels of the target's kind over the same device area, so that each
            // drawing composites as it would there.
            cairo_surface_t* s = cairo_image_surface_create(
                cairo_image_surface_get_format(cairo_get_group_target(cr)), box[2] - box[0], box[3] - box[1]);
            cairo_surface_set_device_offset(s, -box[0], -box[1]);
            cairo_t* c2 = cairo_create(s);
            cairo_set_antialias(c2, cairo_get_antialias(cr));
            cairo_set_tolerance(c2, cairo_get_tolerance(cr));
            stageColour(stage, c2, toDevice);
            drawChildren(stage, c2, toDevice, {}, 0, below);
            cairo_destroy(c2);
            cairo_surface_flush(s);
            cairo_surface_set_device_offset(s, 0, 0);
            underlay.surface = s;
            underlay.x0 = box[0];
            underlay.y0 = box[1];
        }
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, underlay.surface, underlay.x0, underlay.y0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, underlay.x0, underlay.y0, cairo_image_surface_get_width(underlay.surface),
            cairo_image_surface_get_height(underlay.surface));
        cairo_fill(cr);
        cairo_restore(cr);
        drawChildren(stage, cr, toDevice, {}, below, layers.size());
    }

    static void stageColour(const rt::Stage& stage, cairo_t* cr, const rt::Matrix& toDevice)
    {
        cairo_save(cr);
        std::uint32_t c = stage.color();
        setMatrix(cr, toDevice);
        cairo_set_source_rgb(cr, double((c >> 16) & 0xFF) / 255, double((c >> 8) & 0xFF) / 255, double(c & 0xFF) / 255);
        cairo_rectangle(cr, 0, 0, stage.stageWidth(), stage.stageHeight());
        // The stage's box on the device, whose rows the bands fill side by side from the size of
        // the largest phones' screens. Over a smaller one they cost the frame more than they
        // save: the rows they filled stay in the other threads' caches, and every shape drawn
        // over them then waits for its rows to come across (1,800 small shapes over the design's
        // 640 x 960 took 15 % longer).
        const rt::Rectangle box = toDevice.transformRect(rt::Rectangle(0, 0, stage.stageWidth(), stage.stageHeight()));
        if (!(box.width * box.height >= BandedStageFrom) || !BandedPicture::fill(cr))
            cairo_fill(cr);
        cairo_restore(cr);
    }

    // Device pixels of the stage from which its colour is filled in bands.
    static constexpr double BandedStageFrom = 1 << 21;

    static rt::Matrix stageMatrix(const rt::DisplayObject& object, const rt::Matrix& matrix)
    {
        rt::Matrix ownToStage = object.concatenatedMatrix();
        if (!invertible(ownToStage))
            return matrix;
        ownToStage.invert();
        return rt::Matrix::multiply(ownToStage, matrix);
    }

    void drawFromStage(const rt::Stage& stage, cairo_t* cr, const rt::Matrix& toDevice)
    {
        stageToDevice = stageMatrix(stage, toDevice);
        render(stage, cr, toDevice, {}, true);
    }

    // How many of the stage's layers lie under the topmost one that draws anything; none when
    // the stage itself draws otherwise than its layers one over the other.
    static std::size_t layersUnderTop(const rt::Stage& stage)
    {
        if (stage.cacheAsBitmap() || stage.mask() || stage.scrollRect() || stage.opaqueBackground())
            return 0;
        const auto& layers = stage.children();
        for (std::size_t i = layers.size(); i-- > 0;) {
            const rt::DisplayObject& layer = *layers[i];
            if (!layer.visible() || layer.isMask())
                continue;
            const auto* sprite = dynamic_cast<const rt::Sprite*>(&layer);
            if (sprite && sprite->children().empty() && sprite->graphics().empty() && !layer.opaqueBackground())
                continue;
            return i;
        }
        return 0;
    }

    // The device pixels of the target a frame of the stage can touch, when the stage's colour
    // covers each of them whole and the clip around them cuts none: there, and only there,
    // pixels drawn apart are the frame's own.
    static bool underlayBox(const rt::Stage& stage, cairo_t* cr, const rt::Matrix& toDevice, int out[4])
    {
        if (toDevice.b != 0 || toDevice.c != 0 || !(toDevice.a > 0) || !(toDevice.d > 0))
            return false;
        cairo_surface_t* target = pixelTarget(cr);
        if (!target)
            return false;
        double ox = 0, oy = 0;
        cairo_surface_get_device_offset(target, &ox, &oy);
        double x0 = -ox, y0 = -oy;
        double x1 = x0 + cairo_image_surface_get_width(target), y1 = y0 + cairo_image_surface_get_height(target);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
        cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
        // A clip of whole pixels lists as one rectangle; none at all lists as none and spans the
        // target. Any other clip cuts pixels in part.
        cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
        const bool plain = clip->status == CAIRO_STATUS_SUCCESS
            ? clip->num_rectangles == 1
            : clip->status == CAIRO_STATUS_CLIP_NOT_REPRESENTABLE && cx0 <= x0 && cy0 <= y0 && cx1 >= x1 && cy1 >= y1;
        cairo_rectangle_list_destroy(clip);
        cairo_restore(cr);
        if (!plain)
            return false;
        x0 = std::max(x0, cx0), y0 = std::max(y0, cy0), x1 = std::min(x1, cx1), y1 = std::min(y1, cy1);
        const double sx0 = toDevice.tx, sy0 = toDevice.ty;
        const double sx1 = sx0 + stage.stageWidth() * toDevice.a, sy1 = sy0 + stage.stageHeight() * toDevice.d;
        auto whole = [](double v) { return std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e7; };
        if (!whole(x0) || !whole(y0) || !whole(x1) || !whole(y1) || x1 <= x0 || y1 <= y0 || sx0 > x0 || sy0 > y0
            || sx1 < x1 || sy1 < y1)
            return false;
        out[0] = int(x0), out[1] = int(y0), out[2] = int(x1), out[3] = int(y1);
        return true;
    }
};

Renderer::Renderer()
    : _impl(std::make_unique<Impl>())
{
}

Renderer::~Renderer()
{
    uninstall();
}

void Renderer::install()
{
    rt::BitmapData::setDrawHandler(
        [this](rt::BitmapData& target, const rt::DisplayObject& source, const rt::Matrix* matrix,
            const rt::ColorTransform* colors, const rt::Rectangle* clip, bool smoothing,
            std::string_view blend) { drawInto(target, source, matrix, colors, clip, smoothing, blend); });
    rt::StageText::setDrawHandler([this](const rt::StageText& text, rt::BitmapData& target) {
        std::vector<std::uint32_t> pre(target.pixels().size());
        toPremultiplied(target.pixels().data(), pre.data(), pre.size());
        cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pre.data()),
            CAIRO_FORMAT_ARGB32, target.width(), target.height(), target.width() * 4);
        cairo_t* cr = cairo_create(s);
        rt::Rectangle vp = text.viewPort();
        drawStageText(text, cr, rt::Matrix(1, 0, 0, 1, -vp.x, -vp.y));
        cairo_destroy(cr);
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
        toStraight(pre.data(), target.pixels().data(), pre.size());
        if (!target.transparent())
            for (auto& p : target.pixels())
                p |= 0xFF000000u;
    });
    _installed = true;
}

void Renderer::uninstall()
{
    if (!_installed)
        return;
    rt::BitmapData::setDrawHandler(nullptr);
    rt::StageText::setDrawHandler(nullptr);
    _installed = false;
}

void Renderer::drawObject(const rt::DisplayObject& object, cairo_t* cr, const rt::Matrix& matrix,
    const rt::ColorTransform& colors, std::string_view blendMode)
{
    _impl->stageToDevice = Impl::stageMatrix(object, matrix);
    _impl->render(object, cr, matrix, colors, true, blendMode);
}

void Renderer::drawStage(const rt::Stage& stage, cairo_t* cr, const rt::Matrix& toDevice)
{
    _impl->pixelScale = std::max(1e-6, std::hypot(toDevice.a, toDevice.b));
    _impl->drawStageList(stage, cr, toDevice);
    for (const auto& text : stage.stageTexts()) {
        if (text->visible())
            drawStageText(*text, cr, toDevice);
    }
    for (const auto& view : stage.stageWebViews())
        drawWebView(*view, cr, toDevice);
    for (const auto& overlay : stage.nativeOverlays())
        drawNativeOverlay(*overlay, cr, toDevice);
    _impl->pixelScale = 1;
}

bool Renderer::stageChanged(const rt::Stage& stage, const rt::Matrix& toDevice)
{
    PixelMemory::nextFrame();
    _impl->drawingReads.stage(stage, toDevice, _impl->wordsNow);
    if (_impl->stageSeen && _impl->wordsNow == _impl->stageWords)
        return false;
    std::swap(_impl->wordsNow, _impl->stageWords);
    _impl->stageSeen = true;
    _impl->pixelScale = std::max(1e-6, std::hypot(toDevice.a, toDevice.b));
    _impl->changedBox = _impl->changes.take(stage, toDevice);
    _impl->pixelScale = 1;
    return true;
}

std::optional<rt::Rectangle> Renderer::changedArea() const
{
    const auto& box = _impl->changedBox;
    if (!box)
        return std::nullopt;
    if (box->empty())
        return rt::Rectangle();
    // Whole pixels, and one more each side for the edges' smoothing.
    const double x0 = std::floor(box->x0) - 1, y0 = std::floor(box->y0) - 1;
    return rt::Rectangle(x0, y0, std::ceil(box->x1) + 1 - x0, std::ceil(box->y1) + 1 - y0);
}

std::shared_ptr<rt::BitmapData> Renderer::renderStage(const rt::Stage& stage, double scale)
{
    int w = std::max(1, int(std::lround(stage.stageWidth() * scale)));
    int h = std::max(1, int(std::lround(stage.stageHeight() * scale)));
    auto out = rt::BitmapData::create(w, h, false, 0xFF000000u);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    drawStage(stage, cr, rt::Matrix(scale, 0, 0, scale, 0, 0));
    cairo_destroy(cr);
    cairo_surface_flush(s);
    unsigned char* base = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    auto& px = out->pixels();
    for (int y = 0; y < h; ++y) {
        toStraight(reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * stride),
            px.data() + static_cast<std::ptrdiff_t>(y) * w, static_cast<std::size_t>(w));
        for (int x = 0; x < w; ++x)
            px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] |= 0xFF000000u;
    }
    cairo_surface_destroy(s);
    return out;
}

void Renderer::drawStageText(const rt::StageText& text, cairo_t* cr, const rt::Matrix& toDevice)
{
    rt::Rectangle vp = text.viewPort();
    if (vp.width <= 0 || vp.height <= 0)
        return;
    cairo_save(cr);
    setMatrix(cr, toDevice);
    cairo_rectangle(cr, vp.x, vp.y, vp.width, vp.height);
    cairo_clip_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    std::string shown = text.text();
    if (text.displayAsPassword()) {
        std::size_t n = rt::utf16Length(shown);
        shown.clear();
        for (std::size_t i = 0; i < n; ++i)
            shown += "\u2022";
    }
    PangoLayout* l = _impl->text.layout();
    pango_layout_set_font_description(l,
        FontRegistry::instance().describe(text.fontFamily().empty() ? std::string("DejaVu Sans") : text.fontFamily(),
            text.fontSize(), text.fontWeight() == "bold", false));
    pango_layout_set_text(l, shown.data(), int(shown.size()));
    const bool right = text.textAlign() == "right" || text.textAlign() == "end";
    const double room = vp.width - 8;
    double x = vp.x + 4;
    if (text.multiline()) {
        pango_layout_set_width(l, int(room * PANGO_SCALE));
        pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(l,
            text.textAlign() == "center" ? PANGO_ALIGN_CENTER
                : right                  ? PANGO_ALIGN_RIGHT
                                         : PANGO_ALIGN_LEFT);
    } else {
        // A one-line field never wraps: text wider than the box runs past its edge, the end in
        // sight while it is typed into, as on the device, and its start otherwise.
        pango_layout_set_width(l, -1);
        pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
    }
    PangoRectangle logical;
    pango_layout_get_extents(l, nullptr, &logical);
    double th = double(logical.height) / PANGO_SCALE;
    if (!text.multiline()) {
        const double tw = double(logical.width) / PANGO_SCALE;
        if (tw > room)
            x -= text.hasFocus() ? tw - room : 0;
        else if (text.textAlign() == "center")
            x += (room - tw) / 2;
        else if (right)
            x += room - tw;
    }
    double y = text.multiline() ? vp.y + 4 : vp.y + (vp.height - th) / 2;
    std::uint32_t c = text.color();
    cairo_set_source_rgb(cr, double((c >> 16) & 0xFF) / 255, double((c >> 8) & 0xFF) / 255, double(c & 0xFF) / 255);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, l);
    if (text.hasFocus()) {
        PangoRectangle caret;
        pango_layout_get_cursor_pos(l, int(shown.size()), &caret, nullptr);
        cairo_rectangle(cr, x + double(caret.x) / PANGO_SCALE, y + double(caret.y) / PANGO_SCALE, 1.5,
            std::max(1.0, double(caret.height) / PANGO_SCALE));
        cairo_fill(cr);
    }
    pango_layout_set_width(l, -1);
    pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
    cairo_restore(cr);
}

void Renderer::drawWebView(const rt::StageWebView& view, cairo_t* cr, const rt::Matrix& toDevice)
{
    rt::Rectangle vp = view.viewPort();
    if (vp.width <= 0 || vp.height <= 0)
        return;
    constexpr double margin = 8;
    cairo_save(cr);
    setMatrix(cr, toDevice);
    cairo_rectangle(cr, vp.x, vp.y, vp.width, vp.height);
    cairo_clip_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    const std::string& shown = view.text();
    PangoLayout* l = _impl->text.layout();
    pango_layout_set_font_description(l, FontRegistry::instance().describe("DejaVu Sans", 20, false, false));
    pango_layout_set_text(l, shown.data(), int(shown.size()));
    pango_layout_set_width(l, int(std::max(1.0, vp.width - 2 * margin) * PANGO_SCALE));
    pango_layout_set_wrap(l, PANGO_WRAP_WORD_CHAR);
    PangoRectangle logical;
    pango_layout_get_extents(l, nullptr, &logical);
    view.setContentHeight(double(logical.height) / PANGO_SCALE + 2 * margin);
    cairo_set_source_rgb(cr, double(0x4C) / 255, double(0x62) / 255, double(0x6D) / 255);
    cairo_move_to(cr, vp.x + margin, vp.y + margin - view.scrollY());
    pango_cairo_show_layout(cr, l);
    pango_layout_set_width(l, -1);
    cairo_restore(cr);
}

void Renderer::drawNativeOverlay(const rt::NativeOverlay& overlay, cairo_t* cr, const rt::Matrix& toDevice)
{
    const rt::Rectangle& frame = overlay.frame();
    if (frame.width <= 0 || frame.height <= 0)
        return;
    cairo_save(cr);
    setMatrix(cr, toDevice);
    cairo_rectangle(cr, frame.x, frame.y, frame.width, frame.height);
    cairo_clip(cr);
    std::uint32_t c = overlay.color();
    cairo_set_source_rgb(cr, double((c >> 16) & 0xFF) / 255, double((c >> 8) & 0xFF) / 255, double(c & 0xFF) / 255);
    cairo_paint(cr);
    if (const auto& bitmap = overlay.bitmap(); bitmap && !std::as_const(*bitmap).pixels().empty()) {
        const auto& pixels = std::as_const(*bitmap).pixels();
        std::vector<std::uint32_t> pre(pixels.size());
        toPremultiplied(pixels.data(), pre.data(), pre.size());
        cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pre.data()),
            CAIRO_FORMAT_ARGB32, bitmap->width(), bitmap->height(), bitmap->width() * 4);
        cairo_save(cr);
        cairo_translate(cr, frame.x, frame.y);
        cairo_scale(cr, frame.width / bitmap->width(), frame.height / bitmap->height());
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // The edges keep the picture's own colour instead of fading into the view's.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
    }
    if (const std::string& caption = overlay.caption(); !caption.empty()) {
        PangoLayout* l = _impl->text.layout();
        double size = std::clamp(frame.height * 0.3, 8.0, 40.0);
        pango_layout_set_font_description(l, FontRegistry::instance().describe("DejaVu Sans", size, true, false));
        pango_layout_set_text(l, caption.data(), int(caption.size()));
        pango_layout_set_width(l, int(std::max(1.0, frame.width - 8) * PANGO_SCALE));
        pango_layout_set_alignment(l, PANGO_ALIGN_CENTER);
        PangoRectangle logical;
        pango_layout_get_extents(l, nullptr, &logical);
        std::uint32_t ink = ((c >> 16 & 0xFF) * 3 + (c >> 8 & 0xFF) * 6 + (c & 0xFF)) / 10 > 128 ? 0x000000 : 0xFFFFFF;
        cairo_set_source_rgb(
            cr, double((ink >> 16) & 0xFF) / 255, double((ink >> 8) & 0xFF) / 255, double(ink & 0xFF) / 255);
        cairo_move_to(cr, frame.x + 4, frame.y + (frame.height - double(logical.height) / PANGO_SCALE) / 2);
        pango_cairo_show_layout(cr, l);
        pango_layout_set_width(l, -1);
        pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
    }
    cairo_restore(cr);
}

namespace {

// Whether each pixel is opaque or exactly clear: such pixels read the same straight and
// premultiplied. One subtraction folds the two into one unsigned comparison (0 wraps to the top),
// so that the test is a plain loop the compiler can widen.
bool opaqueOrClear(const std::uint32_t* p, std::size_t n)
{
    std::uint32_t mixed = 0;
    for (std::size_t k = 0; k < n; ++k)
        mixed |= (p[k] - 1u) < 0xFEFFFFFFu;
    return mixed == 0;
}

// A channel times its alpha over 255, rounded half up: (t + t / 256) / 256 with t = c * a + 128
// is (c * a + 127) / 255 for every pair of bytes, in shifts that vectorise. Alpha 255 keeps the
// channel and alpha 0 clears it, so opaque and clear pixels need no case of their own.
template<typename T> T premultiplied(T p)
{
    const T a = p >> 24;
    auto channel = [&a](T c) {
        const T t = c * a + 128;
        return (t + (t >> 8)) >> 8;
    };
    return (a << 24) | (channel((p >> 16) & 0xFF) << 16) | (channel((p >> 8) & 0xFF) << 8) | channel(p & 0xFF);
}

// Four pixels at a time in the compiler's vector type, which every optimisation level and target
// turns into vector instructions where it has them; `count` is a multiple of four.
using FourPixels = std::uint32_t __attribute__((vector_size(16)));

void premultiplyFours(const std::uint32_t* argb, std::uint32_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; i += 4) {
        FourPixels p;
        std::memcpy(&p, argb + i, sizeof p);
        const FourPixels q = premultiplied(p);
        std::memcpy(out + i, &q, sizeof q);
    }
}

} // namespace

void Renderer::drawInto(rt::BitmapData& target, const rt::DisplayObject& source, const rt::Matrix* matrix,
    const rt::ColorTransform* colors, const rt::Rectangle* clipRect, bool smoothing, std::string_view blendMode)
{
    // An opaque bitmap this renderer drew last and nothing changed since holds opaque pixels
    // only, and drawing over opaque pixels (over or added) leaves them opaque: no pixel needs a
    // look before or after. Frames drawn into one bitmap one after another are the usual case.
    const bool opaque = !target.transparent();
    const bool knownOpaque = opaque && _impl->lastTarget == &target && _impl->lastTargetChanges == target.changeCount()
        && _impl->lastTargetSize == std::make_pair(target.width(), target.height());
    auto& px = target.pixels();
    if (px.empty())
        return;
    // Opaque and fully clear pixels read the same premultiplied: a bitmap made of them only (any
    // opaque one, a cleared one) is drawn on in place, with no copy to convert there and back.
    constexpr std::size_t Block = 4096;
    bool inPlace = true;
    for (std::size_t i = 0; i < px.size() && inPlace && !knownOpaque; i += Block)
        inPlace = opaqueOrClear(px.data() + i, std::min(Block, px.size() - i));
    std::vector<std::uint32_t> pre;
    std::uint32_t* drawn = px.data();
    if (!inPlace) {
        pre.resize(px.size());
        toPremultiplied(px.data(), pre.data(), pre.size());
        drawn = pre.data();
    }
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(drawn),
        CAIRO_FORMAT_ARGB32, target.width(), target.height(), target.width() * 4);
    cairo_t* cr = cairo_create(s);
    if (clipRect) {
        cairo_rectangle(cr, clipRect->x, clipRect->y, clipRect->width, clipRect->height);
        cairo_clip(cr);
    }
    cairo_set_antialias(cr, smoothing ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_DEFAULT);
    rt::Matrix m = matrix ? *matrix : rt::Matrix();
    _impl->pixelScale = 1;
    drawObject(source, cr, m, colors ? *colors : rt::ColorTransform(), blendMode);
    cairo_destroy(cr);
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
    if (knownOpaque) {
        _impl->lastTargetChanges = target.changeCount();
        return;
    }
    if (!inPlace)
        toStraight(drawn, px.data(), px.size());
    // One look per block: a block of an opaque bitmap that the drawing left opaque (most of
    // them) is neither straightened nor written again.
    auto allOpaque = [](const std::uint32_t* p, std::size_t n) {
        std::uint32_t all = ~0u;
        for (std::size_t k = 0; k < n; ++k)
            all &= p[k];
        return all >= 0xFF000000u;
    };
    for (std::size_t i = 0; i < px.size(); i += Block) {
        const std::size_t n = std::min(Block, px.size() - i);
        std::uint32_t* block = px.data() + i;
        if (opaque && allOpaque(block, n))
            continue;
        // Drawn in place, only the pixels the drawing left partly transparent read otherwise
        // straight.
        if (inPlace && !opaqueOrClear(block, n)) {
            for (std::size_t k = 0; k < n; ++k) {
                if (block[k] < 0xFF000000u && block[k] != 0)
                    toStraight(&block[k], &block[k], 1);
            }
        }
        if (opaque)
            for (std::size_t k = 0; k < n; ++k)
                block[k] |= 0xFF000000u;
    }
    _impl->lastTarget = opaque ? &target : nullptr;
    _impl->lastTargetChanges = target.changeCount();
    _impl->lastTargetSize = {target.width(), target.height()};
}

void Renderer::toPremultiplied(const std::uint32_t* argb, std::uint32_t* out, std::size_t count)
{
    // A stage-sized picture (a screenshot) is millions of pixels, most of them in runs that are
    // opaque or clear: such a run is copied as it stands, any other converted.
    constexpr std::size_t Run = 32;
    std::size_t i = 0;
    for (; i + Run <= count; i += Run) {
        if (opaqueOrClear(argb + i, Run))
            std::memcpy(out + i, argb + i, Run * sizeof *out);
        else
            premultiplyFours(argb + i, out + i, Run);
    }
    const std::size_t fours = (count - i) & ~std::size_t(3);
    premultiplyFours(argb + i, out + i, fours);
    for (i += fours; i < count; ++i)
        out[i] = premultiplied(argb[i]);
}

void Renderer::toStraight(const std::uint32_t* premultiplied, std::uint32_t* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t p = premultiplied[i], a = p >> 24;
        if (a == 255 || a == 0) {
            out[i] = a == 0 ? 0 : p;
        } else {
            auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            out[i] = (a << 24) | (div((p >> 16) & 0xFF) << 16) | (div((p >> 8) & 0xFF) << 8) | div(p & 0xFF);
        }
    }
}

} // namespace brimble
