#pragma once

// Reaching into the live mode's art: a named child by dotted path, typed, and the few things
// every live view does to one (show, hide, write a text, tint). A missing child is null and the
// writers skip it, so that a view over a trimmed symbol still works where its parts stand.

#include <cstdint>
#include <memory>
#include <string_view>

namespace rt {
class DisplayObject;
class MovieClip;
class TextField;
}

namespace brimble {

class LiveArt {
public:
    LiveArt() = delete;

    static std::shared_ptr<rt::DisplayObject> part(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path);
    template <typename T>
    static std::shared_ptr<T> partAs(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        return std::dynamic_pointer_cast<T>(part(from, path));
    }
    static std::shared_ptr<rt::TextField> field(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path);
    static std::shared_ptr<rt::MovieClip> clip(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path);

    static void setText(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path, std::string_view text);
    static void setVisible(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path, bool visible);
    // A solid tint: red, green and blue multipliers 0 and the colour's components as offsets.
    static void tint(const std::shared_ptr<rt::DisplayObject>& object, std::uint32_t rgb);
    static void untint(const std::shared_ptr<rt::DisplayObject>& object);
    // Builds a symbol of the live family by its class name.
    static std::shared_ptr<rt::DisplayObject> create(std::string_view className);
};

} // namespace brimble
