#pragma once

#include "runtime/display/BitmapData.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"
#include "runtime/geom/Rectangle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

using cairo_t = struct _cairo;

namespace rt {
class DisplayObject;
class NativeOverlay;
class Stage;
class StageText;
class StageWebView;
} // namespace rt

namespace brimble {

// Draws the display list with Cairo (shapes, bitmaps, filters) and Pango (text). It reads the
// runtime's objects and never changes them; converted bitmap pixels are kept until their
// BitmapData changes or goes away.
//
//   Renderer renderer;
//   renderer.install();                       // BitmapData::draw and StageText drawing go through it
//   auto frame = renderer.renderStage(*stage); // the stage as it shows, at stage size
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Makes this renderer the runtime's rasteriser of BitmapData::draw and StageText's
    // drawViewPortToBitmapData, until uninstall() or its destruction.
    void install();
    void uninstall();

    // Draws the stage as it shows: its colour, the display list, then the native text boxes, the
    // web views and the device's own views, with `toDevice` from stage coordinates to the
    // context's (a window's scale and bars).
    void drawStage(const rt::Stage& stage, cairo_t* cr, const rt::Matrix& toDevice);
    // Whether drawing the stage through `toDevice` now could show other pixels than it did when
    // this last answered true (always true the first time): a window that drew that frame and
    // still shows it need not draw this one. A true answer takes the stage as it stands now as
    // the one to compare with next.
    bool stageChanged(const rt::Stage& stage, const rt::Matrix& toDevice);
    // After stageChanged answered true: the device rectangle (of whole pixels) outside which the
    // frame it compared with shows what drawing the stage now would, empty when nothing shown
    // changed; none where the change could lie anywhere (the first frame, a change of the
    // stage's own, a change over most of it). A window that still shows that frame need draw
    // only inside the rectangle.
    std::optional<rt::Rectangle> changedArea() const;
    // The stage at `scale` times its size, opaque.
    std::shared_ptr<rt::BitmapData> renderStage(const rt::Stage& stage, double scale = 1);
    // Draws a subtree through `matrix` (its own coordinates to the context's), as BitmapData::draw
    // does: the object's own transform is left out, its visibility and alpha are honoured.
    void drawObject(const rt::DisplayObject& object, cairo_t* cr, const rt::Matrix& matrix,
        const rt::ColorTransform& colors = {}, std::string_view blendMode = "normal");
    // A native text box at its viewport, through `toDevice`.
    void drawStageText(const rt::StageText& text, cairo_t* cr, const rt::Matrix& toDevice);
    // The page's text wrapped to the viewport, scrolled, on white; it reports the page's height.
    void drawWebView(const rt::StageWebView& view, cairo_t* cr, const rt::Matrix& toDevice);
    // A native view: its colour, its picture scaled to the frame, smoothed, and its caption.
    void drawNativeOverlay(const rt::NativeOverlay& overlay, cairo_t* cr, const rt::Matrix& toDevice);

    // BitmapData::draw: the source over the bitmap's pixels.
    void drawInto(rt::BitmapData& target, const rt::DisplayObject& source, const rt::Matrix* matrix,
        const rt::ColorTransform* colors, const rt::Rectangle* clipRect, bool smoothing, std::string_view blendMode);

    // Pixels between the runtime's bitmaps (straight ARGB) and Cairo's (premultiplied).
    static void toPremultiplied(const std::uint32_t* argb, std::uint32_t* out, std::size_t count);
    static void toStraight(const std::uint32_t* premultiplied, std::uint32_t* out, std::size_t count);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _installed {false};
};

} // namespace brimble
