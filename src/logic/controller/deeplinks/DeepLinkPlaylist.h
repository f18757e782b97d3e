#pragma once

#include "logic/controller/deeplinks/DeepLink.h"

namespace brimble {

// Opens the shop and on it the information page of the playlist of group 1.
class DeepLinkPlaylist : public DeepLink {
public:
    static constexpr std::string_view PATTERN = "^/shop/playlist/([0-9]+)";

    DeepLinkPlaylist()
        : DeepLink(PATTERN)
    {
    }

    void execute() override;
    std::string pattern() const override { return std::string(PATTERN); }
};

} // namespace brimble
