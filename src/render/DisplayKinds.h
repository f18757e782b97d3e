#pragma once

#include "runtime/display/DisplayObject.h"

#include <array>
#include <cstdint>
#include <typeinfo>

namespace brimble {

// What an object is to the drawing: the content it draws of its own and whether it holds
// children. The answer follows from the object's class alone, so it is found by casts once for
// each class met and looked up by the class after: a frame asks it of every object, and a cast
// that fails walks the class's bases comparing their names.
//
//   DisplayKinds kinds;
//   if (kinds.of(object).content == DisplayKinds::Shape)
//       drawShape(static_cast<const rt::Shape&>(object));
class DisplayKinds {
public:
    // The first of these the object is, in this order.
    enum Content : std::uint8_t { Other, Shape, Sprite, Bitmap, TextField, SimpleButton };
    struct Kind {
        Content content {Other};
        // A DisplayObjectContainer.
        bool container {false};
    };

    Kind of(const rt::DisplayObject& object) const
    {
        const std::type_info* type = &typeid(object);
        Slot& slot = _slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) % _slots.size()];
        if (slot.type != type)
            slot = {type, classify(object)};
        return slot.kind;
    }

private:
    static Kind classify(const rt::DisplayObject& object);

    // A class's entry may give way to another of the same slot; it is cast for again when met.
    struct Slot {
        const std::type_info* type {nullptr};
        Kind kind;
    };
    mutable std::array<Slot, 64> _slots {};
};

} // namespace brimble
