#pragma once

namespace brim {

// Marks a service that takes pushed data of its kind from the real-time channel.
class IRealTime {
public:
    virtual ~IRealTime() = default;
};

} // namespace brim
