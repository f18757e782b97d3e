/*
 * A display object that shares ownership of its pixel data and keeps a snapping mode and a
 * smoothing flag beside it. The data's size alone decides bounds and hits, so replacing the data
 * has to announce a bounds change, while the other setters just store their value.
 */
#pragma once

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace rt {

// Shows a BitmapData at (0, 0); hit by its box.
class Bitmap : public DisplayObject {
public:
    static std::shared_ptr<Bitmap> create(
        std::shared_ptr<BitmapData> data = nullptr, std::string pixelSnapping = "auto", bool smoothing = false);
    const ClassInfo& classInfo() const override;

    std::shared_ptr<BitmapData> bitmapData() const { return _data; }
    void setBitmapData(std::shared_ptr<BitmapData> d)
    {
        // Stored before the notice below, so bounds recomputed in response see the new data.
        _data = std::move(d);
        contentBoundsChanged();
    }
    const std::string& pixelSnapping() const { return _pixelSnapping; }
    void setPixelSnapping(std::string s) { _pixelSnapping = std::move(s); }
    bool smoothing() const { return _smoothing; }
    void setSmoothing(bool s) { _smoothing = s; }

    bool hitTestContent(double x, double y) const override;

protected:
    Bitmap() = default;
    std::optional<Rectangle> contentBounds(bool strokes) const override;

private:
    std::shared_ptr<BitmapData> _data;
    std::string _pixelSnapping {"auto"};
    bool _smoothing {false};
};

} // namespace rt
