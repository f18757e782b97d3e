#pragma once

#include "ui/ScreenLayout.h"
#include "ui/generic/Part.h"

#include <memory>
#include <string>
#include <string_view>

namespace brimble {

// What every screen and popup is: a part with its stays on the stage (onArrive, onLeave) and its
// subscriptions, that finds the parts of its art one way.
class Screen : public Part {
public:
    ~Screen() override;

    // A part the screen cannot show itself without, at `path` ("button.textfield") under `from`:
    // rt::ArgumentError naming the symbol and the part when the art lacks it or holds another kind.
    template<typename T = rt::DisplayObject>
    static std::shared_ptr<T> requirePart(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        // The symbol's name is for the fault's message alone: a part found builds no text.
        if (auto found = ScreenLayout::findPart<T>(from, path))
            return found;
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
};

} // namespace brimble
