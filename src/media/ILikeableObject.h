#pragma once

#include <optional>
#include <string>

namespace brimble {

// Something a player can like.
class ILikeableObject {
public:
    virtual ~ILikeableObject() = default;
    virtual std::optional<std::string> getOpenGraphUrl() const = 0;
    // The id under which the game server stores likes of it.
    virtual std::string getBackEndLikeId() const = 0;
};

} // namespace brimble
