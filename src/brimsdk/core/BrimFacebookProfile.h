#pragma once

#include "brimsdk/core/BrimProfile.h"

namespace brim {

// A social-network profile of someone the platform may not know yet, keyed by the social-network
// id; fresh for a day after each fetch.
class BrimFacebookProfile : public BrimProfile {
    RT_CLASS(BrimFacebookProfile)
public:
    explicit BrimFacebookProfile(std::string identity = "")
        : BrimProfile(std::move(identity))
    {
    }

    // Milliseconds since 1970 of the last fetch; -1 before the first.
    double updateTime() const { return _updateTime; }

    bool _installed {false};
    double _updateTime {-1};
};

} // namespace brim
