/*
 * Matches by its start only, so "/shop/powerups/extra" is taken as well; the pattern has no group,
 * hence no arguments reach execute().
 */
#pragma once

#include "logic/controller/deeplinks/DeepLink.h"

namespace brimble {

// Opens the shop's power-up tab.
class DeepLinkShopPowerups : public DeepLink {
public:
    static constexpr std::string_view PATTERN = "^/shop/powerups";

    DeepLinkShopPowerups()
        : DeepLink(PATTERN)
    {
    }

    void execute() override;
    std::string pattern() const override { return std::string(PATTERN); }
};

} // namespace brimble
