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

    void execute() override;
    std::string pattern() const override { return std::string(PATTERN); }
};

} // namespace brimble
