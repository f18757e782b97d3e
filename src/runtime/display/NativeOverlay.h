#pragma once

#include "runtime/geom/Rectangle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rt {

class BitmapData;
class Stage;

// A view of the device's own laid over the stage, as an ad's banner or full-screen view is on a
// phone: a frame in stage pixels, filled with its colour and then its picture (scaled to the
// frame), with an optional caption. It is drawn above the display list, the stage texts and the
// web views, and a press and release inside it is a tap for its handler, not input for the
// display list underneath.
class NativeOverlay {
public:
    static std::shared_ptr<NativeOverlay> create();
    NativeOverlay(const NativeOverlay&) = delete;
    NativeOverlay& operator=(const NativeOverlay&) = delete;

    const Rectangle& frame() const { return _frame; }
    // A frame with a negative or non-finite side shows nothing and takes no taps.
    void setFrame(const Rectangle& frame);

    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t rgb) { _color = rgb & 0xFFFFFFu; }
    const std::shared_ptr<BitmapData>& bitmap() const { return _bitmap; }
    void setBitmap(std::shared_ptr<BitmapData> bitmap) { _bitmap = std::move(bitmap); }
    const std::string& caption() const { return _caption; }
    void setCaption(std::string caption) { _caption = std::move(caption); }

    std::shared_ptr<Stage> stage() const { return _stage.lock(); }
    // Shown over that stage, above what is there already (null: taken off it).
    void setStage(const std::shared_ptr<Stage>& stage);

    // Runs on the script thread for every tap, given its stage point; may be empty.
    void setTapHandler(std::function<void(double x, double y)> handler) { _onTap = std::move(handler); }
    void tap(double x, double y);
    bool contains(double x, double y) const;

private:
    NativeOverlay() = default;

    Rectangle _frame;
    std::uint32_t _color {0x000000};
    std::shared_ptr<BitmapData> _bitmap;
    std::string _caption;
    std::weak_ptr<Stage> _stage;
    std::weak_ptr<NativeOverlay> _self;
    std::function<void(double x, double y)> _onTap;
};

} // namespace rt
