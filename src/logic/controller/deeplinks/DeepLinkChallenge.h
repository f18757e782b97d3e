#pragma once

#include "logic/controller/deeplinks/DeepLink.h"

namespace brimble {

// Starts or opens a challenge against the player of group 1: digits, a social-network id after "facebookId_" or a game
// id after "brimbleId_" (bare digits: a platform id).
class DeepLinkChallenge : public DeepLink {
public:
    static constexpr std::string_view PATTERN = "^/challenge/((?:facebookId_|brimbleId_)?[0-9]+)";

    DeepLinkChallenge()
        : DeepLink(PATTERN)
    {
    }

    void execute() override;
    std::string pattern() const override { return std::string(PATTERN); }

protected:
    bool needsParsedUrl() const override { return true; }
};

} // namespace brimble
