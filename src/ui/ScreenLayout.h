#pragma once

// How a screen finds the parts of its art and stacks them, the same way on every screen.

#include "runtime/display/DisplayObject.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/values/Error.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace brimble::ScreenLayout {

// The part at `path` ("button.textfield") under `from`, as T; null when any step is missing or
// of another type.
template<typename T = rt::DisplayObject>
std::shared_ptr<T> findPart(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
{
    std::shared_ptr<rt::DisplayObject> at = from;
    while (at && !path.empty()) {
        const auto dot = path.find('.');
        auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(at);
        at = container ? container->getChildByName(path.substr(0, dot)) : nullptr;
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return std::dynamic_pointer_cast<T>(at);
}

// A part the screen cannot show itself without. Its absence is a fault of the art, said at once
// and by name, rather than a blank button found later on the screen.
template<typename T = rt::DisplayObject>
std::shared_ptr<T> requirePart(
    const std::shared_ptr<rt::DisplayObject>& from, std::string_view symbol, std::string_view path)
{
    if (auto part = findPart<T>(from, path))
        return part;
    throw rt::ArgumentError(
        "the symbol " + std::string(symbol) + " has no part " + std::string(path) + " of the kind its screen needs");
}

// How a stack measures a piece: by what it draws (its bounds in its parent), or as art laid out
// from registration points is measured, from its origin (`y`) by its `height`, whatever its drawing
// starts above or below that origin.
enum class StackBy : std::uint8_t { Bounds, Origin };

// Places the shown pieces one under the other from `top`, `gap` apart (a negative gap overlaps
// them); hidden pieces take no space. Pieces must share one parent. Returns where the next piece
// would go.
inline double stackDown(
    std::initializer_list<rt::DisplayObject*> pieces, double top, double gap, StackBy by = StackBy::Bounds)
{
    double y = top;
    bool first = true;
    for (rt::DisplayObject* piece : pieces) {
        if (!piece || !piece->visible())
            continue;
        if (!first)
            y += gap;
        first = false;
        if (by == StackBy::Origin) {
            piece->setY(y);
            y += piece->height();
            continue;
        }
        auto parent = piece->parent();
        const rt::Rectangle bounds = parent ? piece->getBounds(parent.get()) : piece->getBounds(piece);
        // The piece's drawing may start above or below its origin.
        piece->setY(piece->y() + (y - bounds.y));
        y += bounds.height;
    }
    return y;
}

} // namespace brimble::ScreenLayout
