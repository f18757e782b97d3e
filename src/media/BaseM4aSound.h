#pragma once

#include "media/BaseSound.h"

namespace brimble {

// Base of the AAC players.
class BaseM4aSound : public BaseSound {
public:
    bool isM4a() const override { return true; }
};

} // namespace brimble
