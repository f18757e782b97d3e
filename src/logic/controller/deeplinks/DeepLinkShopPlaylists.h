/*
 * Matches by its start only, so text after "/shop/playlists" is accepted, while
 * "/shop/playlist/77" lacks the "s" and falls to the single-playlist link.
 */
#pragma once

#include "logic/controller/deeplinks/DeepLink.h"

namespace brimble {

// Opens the shop's playlist tab.
class DeepLinkShopPlaylists : public DeepLink {
public:
    static constexpr std::string_view PATTERN = "^/shop/playlists";

    DeepLinkShopPlaylists()
        : DeepLink(PATTERN)
    {
    }

    void execute() override;
    std::string pattern() const override { return std::string(PATTERN); }
};

} // namespace brimble
