#pragma once

namespace brimble {

// The player's level, XP to the next level, progress, level reward text and badges.
class IEventListProfileView {
public:
    virtual ~IEventListProfileView() = default;
};

} // namespace brimble
