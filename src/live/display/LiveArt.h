#pragma once

// The few things every live view does to a part of the live mode's art (show, hide, write a
// text, tint) and the building of its symbols. The writers find their part as every screen finds
// one (Screen::requirePart): a part the art lacks is named at once, not a blank left on screen.

#include <cstdint>
#include <memory>
#include <string_view>

namespace rt {
class DisplayObject;
}

namespace brimble {

class LiveArt {
public:
    LiveArt() = delete;

    static void setText(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path, std::string_view text);
    static void setVisible(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path, bool visible);
    // A solid tint: red, green and blue multipliers 0 and the colour's components as offsets.
    static void tint(const std::shared_ptr<rt::DisplayObject>& object, std::uint32_t rgb);
    static void untint(const std::shared_ptr<rt::DisplayObject>& object);
    // Builds a symbol of the live family by its class name.
    static std::shared_ptr<rt::DisplayObject> create(std::string_view className);
};

} // namespace brimble
