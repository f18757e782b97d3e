#pragma once

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {

class InteractiveObject;
class NativeOverlay;
class StageText;
class StageWebView;

// The root of the display list and of event propagation, and the entry point of pointer and
// keyboard input: the shell (and tests) inject presses, moves, releases and keys at stage points.
//
// Touch as mouse: a touch begin gives mouseOver then mouseDown on the object under the finger; a move
// while down gives mouseMove, and mouseOut/mouseOver (with rollOut/rollOver) as the finger crosses
// objects (mouseOut then rollOut on what it leaves, mouseOver then rollOver on what it enters, outer
// objects first); a touch end gives mouseUp, then click (when the press and the release hit the same
// object; releaseOutside on the pressed object otherwise), then mouseOut. Mouse events bubble to the
// stage; a press or release over nothing targets the stage.
//
// Swipe: in "gesture" input mode, a touch that ends at most SwipeMaxDurationMs after it began and
// travelled at least SwipeMinDistance stage pixels along one axis, and at least twice as far along
// that axis as along the other, also sends "gestureSwipe" (bubbling) to the object it began on, with
// offsetX or offsetY of 1 (right, down) or -1 (left, up), after the mouse events of the release.
class Stage : public DisplayObjectContainer {
public:
    static constexpr double SwipeMaxDurationMs = 500;
    static constexpr double SwipeMinDistance = 40;

    static std::shared_ptr<Stage> create(double width = 640, double height = 960);
    const ClassInfo& classInfo() const override;

    double stageWidth() const { return _stageWidth; }
    double stageHeight() const { return _stageHeight; }
    // Changing the size sends "resize".
    void setStageSize(double width, double height);
    double fullScreenWidth() const { return _fullScreenWidth; }
    double fullScreenHeight() const { return _fullScreenHeight; }
    void setFullScreenSize(double width, double height);
    // The loop's frame rate.
    double frameRate() const;
    void setFrameRate(double fps);
    const std::string& scaleMode() const { return _scaleMode; }
    void setScaleMode(std::string m) { _scaleMode = std::move(m); }
    const std::string& align() const { return _align; }
    void setAlign(std::string a) { _align = std::move(a); }
    const std::string& quality() const { return _quality; }
    void setQuality(std::string q) { _quality = std::move(q); }
    const std::string& displayState() const { return _displayState; }
    void setDisplayState(std::string s) { _displayState = std::move(s); }
    // The orientation the stage keeps ("portrait", "landscape" or "any"); the window follows it.
    const std::string& aspectRatio() const { return _aspectRatio; }
    void setAspectRatio(std::string r) { _aspectRatio = std::move(r); }
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t c) { _color = c; }

    // The object holding the keyboard focus, or null. Setting it sends "focusOut" to the old holder
    // and then "focusIn" to the new one (both bubbling, each naming the other).
    std::shared_ptr<InteractiveObject> focus() const { return _focus.lock(); }
    void setFocus(const std::shared_ptr<InteractiveObject>& object);

    // The part of the stage the soft keyboard covers, in stage coordinates: while an input text
    // field or a native text box of this stage holds the focus on a stage whose device has a soft
    // keyboard (a height above 0), the
    // keyboard's height at the bottom over the stage's full width; otherwise an empty rectangle
    // (0, 0, 0, 0). A desktop has none (0, the default); a simulated phone sets its height.
    Rectangle softKeyboardRect() const;
    double softKeyboardHeight() const { return _softKeyboardHeight; }
    // A height that is not a finite number above 0 is none.
    void setSoftKeyboardHeight(double height);

    // The last pointer position, in stage coordinates.
    Point pointerPosition() const { return _pointer; }
    bool pointerDown() const { return _down; }

    // The object the pointer would target at a stage point (the stage over nothing).
    std::shared_ptr<InteractiveObject> hitTarget(double x, double y);

    void touchBegin(double x, double y);
    void touchMove(double x, double y);
    void touchEnd(double x, double y);
    // A desktop mouse: the same as touches, but moves without a press also track over/out, and a
    // release leaves the pointer over the object.
    void mouseMove(double x, double y);
    void mouseDown(double x, double y);
    void mouseUp(double x, double y);
    // Key events go to the focus (the stage without one), bubbling and cancelable. A key down on a
    // focused input text field also types: Return as "\n", Backspace (8) deletes.
    void keyDown(std::uint32_t keyCode, std::uint32_t charCode = 0);
    void keyUp(std::uint32_t keyCode, std::uint32_t charCode = 0);
    // Types each character into the focus: key down, text input, key up.
    void typeText(std::string_view text);

    // Called when a subtree leaves this stage.
    void objectLeftStage(DisplayObject& object);

    // The native text boxes shown over this stage, in the order they were put on it; disposed ones
    // and ones moved to another stage are left out.
    std::vector<std::shared_ptr<StageText>> stageTexts() const;
    // The web views shown over this stage, in the order they were put on it.
    std::vector<std::shared_ptr<StageWebView>> stageWebViews() const;
    // A wheel turn at a point: a web view under it scrolls (positive `delta`: towards the top).
    void mouseWheel(double x, double y, double delta);
    // The device's own views over this stage, the last put on it topmost.
    std::vector<std::shared_ptr<NativeOverlay>> nativeOverlays() const;

protected:
    Stage(double width, double height);

private:
    friend class StageText;
    friend class StageWebView;
    friend class NativeOverlay;
    // The topmost native view under a point.
    std::shared_ptr<NativeOverlay> overlayAt(double x, double y) const;
    // The web view under a point, the last put on the stage first.
    std::shared_ptr<StageWebView> webViewAt(double x, double y) const;
    void pointerDownAt(double x, double y);
    void pointerMoveTo(double x, double y);
    void pointerUpAt(double x, double y, bool touch);
    void updateOver(const std::shared_ptr<InteractiveObject>& target, double x, double y);
    void dispatchMouse(const std::shared_ptr<InteractiveObject>& target, std::string_view type, double x, double y,
        const std::shared_ptr<InteractiveObject>& related = nullptr, bool bubbles = true);

    double _stageWidth;
    double _stageHeight;
    double _fullScreenWidth;
    double _fullScreenHeight;
    std::string _scaleMode {"noScale"};
    std::string _align {"TL"};
    std::string _quality {"high"};
    std::string _displayState {"normal"};
    std::string _aspectRatio {"any"};
    std::uint32_t _color {0xFFFFFF};
    std::weak_ptr<InteractiveObject> _focus;
    double _softKeyboardHeight {0};
    Point _pointer;
    bool _down {false};
    std::weak_ptr<InteractiveObject> _over;
    std::weak_ptr<InteractiveObject> _pressed;
    Point _pressPoint;
    double _pressTime {0};
    mutable std::vector<std::weak_ptr<StageText>> _stageTexts;
    mutable std::vector<std::weak_ptr<StageWebView>> _webViews;
    // A drag that began in a web view scrolls it and reaches no display object.
    std::weak_ptr<StageWebView> _dragged;
    double _dragY {0};
    mutable std::vector<std::weak_ptr<NativeOverlay>> _overlays;
    // A press that began on a native view belongs to it: a release on it again is its tap.
    std::weak_ptr<NativeOverlay> _pressedOverlay;
};

} // namespace rt
