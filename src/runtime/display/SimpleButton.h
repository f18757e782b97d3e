#pragma once

#include "runtime/display/InteractiveObject.h"

#include <memory>
#include <string>

namespace rt {

// A four-state button: it shows its up, over or down look by itself from the pointer, and is hit
// where its hit-test look is.
class SimpleButton : public InteractiveObject {
public:
    static std::shared_ptr<SimpleButton> create(std::shared_ptr<DisplayObject> upState = nullptr,
        std::shared_ptr<DisplayObject> overState = nullptr, std::shared_ptr<DisplayObject> downState = nullptr,
        std::shared_ptr<DisplayObject> hitTestState = nullptr);
    const ClassInfo& classInfo() const override;

    std::shared_ptr<DisplayObject> upState() const { return _up; }
    void setUpState(std::shared_ptr<DisplayObject> s) { _up = std::move(s); }
    std::shared_ptr<DisplayObject> overState() const { return _over; }
    void setOverState(std::shared_ptr<DisplayObject> s) { _over = std::move(s); }
    std::shared_ptr<DisplayObject> downState() const { return _down; }
    void setDownState(std::shared_ptr<DisplayObject> s) { _down = std::move(s); }
    std::shared_ptr<DisplayObject> hitTestState() const { return _hit; }
    void setHitTestState(std::shared_ptr<DisplayObject> s) { _hit = std::move(s); }
    bool enabled() const { return _enabled; }
    void setEnabled(bool v) { _enabled = v; }
    bool useHandCursor() const { return _useHandCursor; }
    void setUseHandCursor(bool v) { _useHandCursor = v; }
    bool trackAsMenu() const { return _trackAsMenu; }
    void setTrackAsMenu(bool v) { _trackAsMenu = v; }

    // "up", "over" or "down", from the pointer.
    const std::string& state() const { return _state; }
    // The look shown now (what a renderer draws).
    std::shared_ptr<DisplayObject> currentState() const;

    bool hitTestContent(double x, double y) const override;

protected:
    SimpleButton() = default;
    std::optional<Rectangle> contentBounds(bool strokes) const override;
    // The states are not children: a change inside one reports to nobody here.
    bool contentBoundsTracked() const override { return false; }

private:
    void listen();
    std::shared_ptr<DisplayObject> _up;
    std::shared_ptr<DisplayObject> _over;
    std::shared_ptr<DisplayObject> _down;
    std::shared_ptr<DisplayObject> _hit;
    bool _enabled {true};
    bool _useHandCursor {true};
    bool _trackAsMenu {false};
    std::string _state {"up"};
    bool _pressed {false};
};

} // namespace rt
