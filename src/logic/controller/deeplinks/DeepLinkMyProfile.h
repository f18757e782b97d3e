#pragma once

#include "logic/controller/deeplinks/DeepLink.h"

namespace brimble {

// Opens the signed-in player's own profile.
class DeepLinkMyProfile : public DeepLink {
public:
    static constexpr std::string_view PATTERN = "^/profile/me";

    DeepLinkMyProfile()
        : DeepLink(PATTERN)
    {
    }

    // Also waits for the player's game id, which names the profile: a link taken before the
    // player's record has loaded opens once it has.
    bool canExecuteNow() const override;
    void execute() override;
    std::string pattern() const override { return std::string(PATTERN); }
};

} // namespace brimble
