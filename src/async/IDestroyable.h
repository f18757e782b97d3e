#pragma once

namespace brimble {

// An object that must be torn down explicitly.
class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    virtual void destroy() = 0;
};

} // namespace brimble
