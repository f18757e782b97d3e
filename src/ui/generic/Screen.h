#pragma once

#include "runtime/display/Sprite.h"
#include "ui/ScreenLayout.h"
#include "ui/generic/Subscriptions.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Event;
}

namespace brimble {

// What every screen and popup is: a sprite told once when each stay on the stage begins
// (onArrive) and ends (onLeave), holding what it registers with others in one place that is
// released as the stay ends and when the screen dies, and finding the parts of its art one way.
class Screen : public rt::Sprite {
public:
    ~Screen() override;

    // Whether a stay on the stage is under way: between onArrive and the end of onLeave.
    bool arrived() const { return _arrived; }
    Subscriptions& subscriptions() { return _subscriptions; }

    // A part the screen cannot show itself without, at `path` ("button.textfield") under `from`:
    // rt::ArgumentError naming the symbol and the part when the art lacks it or holds another kind.
    template<typename T = rt::DisplayObject>
    static std::shared_ptr<T> requirePart(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        return ScreenLayout::requirePart<T>(from, symbolName(from.get()), path);
    }
    // A part the screen does without: null when missing. `whyOptional` says when the art may lack it,
    // so that every silent miss is one somebody decided on.
    template<typename T = rt::DisplayObject>
    static std::shared_ptr<T> part(
        const std::shared_ptr<rt::DisplayObject>& from, std::string_view path, std::string_view whyOptional)
    {
        (void)whyOptional;
        return ScreenLayout::findPart<T>(from, path);
    }
    // The same under the screen itself.
    template<typename T = rt::DisplayObject> std::shared_ptr<T> requirePart(std::string_view path) const
    {
        return requirePart<T>(sharedDisplayObject(), path);
    }
    template<typename T = rt::DisplayObject>
    std::shared_ptr<T> part(std::string_view path, std::string_view whyOptional) const
    {
        return part<T>(sharedDisplayObject(), path, whyOptional);
    }

    // How messages name `from`: its symbol's class when it was built from one, else its own class.
    static std::string symbolName(const rt::DisplayObject* from);

protected:
    Screen();

    // Once per stay, after the screen reached the stage.
    virtual void onArrive() { }
    // Once per stay, as the screen leaves the stage and before its subscriptions are released.
    virtual void onLeave() { }

    Subscriptions _subscriptions;

private:
    void stageReached(rt::Event& event);
    void stageLeft(rt::Event& event);

    bool _arrived {false};
};

} // namespace brimble
