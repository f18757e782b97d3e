#pragma once

namespace brimble {

// The live level display.
class ILevelProgressView {
public:
    virtual ~ILevelProgressView() = default;
};

} // namespace brimble
