#pragma once

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"

namespace rt {

// A container with its own drawing surface below its children.
class Sprite : public DisplayObjectContainer {
public:
    static std::shared_ptr<Sprite> create();
    const ClassInfo& classInfo() const override;

    Graphics& graphics() { return _graphics; }
    const Graphics& graphics() const { return _graphics; }
    // The hand cursor over this sprite (kept for a renderer; no effect on events).
    bool buttonMode() const { return _buttonMode; }
    void setButtonMode(bool v) { _buttonMode = v; }
    bool useHandCursor() const { return _useHandCursor; }
    void setUseHandCursor(bool v) { _useHandCursor = v; }
    // Another object whose shape stands in for this sprite's under the pointer.
    std::shared_ptr<Sprite> hitArea() const { return _hitArea.lock(); }
    void setHitArea(const std::shared_ptr<Sprite>& s)
    {
        _hitArea = s;
        geometryChanged();
    }

    bool hitTestContent(double x, double y) const override;

protected:
    Sprite() = default;
    std::optional<Rectangle> contentBounds(bool strokes) const override { return _graphics.bounds(strokes); }
    // A hit area elsewhere makes the sprite hit where its bounds are not.
    bool contentHitsWithinBounds() const override { return !_hitArea.lock(); }

private:
    Graphics _graphics {this};
    bool _buttonMode {false};
    bool _useHandCursor {true};
    std::weak_ptr<Sprite> _hitArea;
};

} // namespace rt
