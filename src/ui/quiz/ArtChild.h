#pragma once

#include "art/FrameScript.h"
#include "runtime/display/DisplayObject.h"

#include <memory>
#include <string_view>

namespace brimble {

// A child of an art symbol by its dotted instance-name path ("userPanel.stars"), as the type asked
// for; null when the start is null, a step is missing or the child is of another type.
class ArtChild {
public:
    ArtChild() = delete;

    template<typename T = rt::DisplayObject>
    static std::shared_ptr<T> at(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        return from ? std::dynamic_pointer_cast<T>(FrameScript::resolve(*from, path)) : nullptr;
    }
};

} // namespace brimble
