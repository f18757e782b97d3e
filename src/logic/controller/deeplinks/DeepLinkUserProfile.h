#pragma once

#include "logic/controller/deeplinks/DeepLink.h"

namespace brimble {

// Opens the profile of the player with the game id of group 1.
class DeepLinkUserProfile : public DeepLink {
public:
    static constexpr std::string_view PATTERN = "^/profile/([0-9]+)";

    DeepLinkUserProfile()
        : DeepLink(PATTERN)
    {
    }

    void execute() override;
    std::string pattern() const override { return std::string(PATTERN); }
};

} // namespace brimble
