#pragma once

#include "logic/interstitials/Interstitial.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

// The built-in table of every interstitial the game knows: id, screen class and condition. Whether
// an entry shows at all, and how often, is the server's part (the interstitial manager).
class InterstitialsDefinition {
public:
    InterstitialsDefinition() = default;

    // New records, in the table's order, on every call.
    static std::vector<std::shared_ptr<Interstitial>> getInterstitials();
    // The time cap of an entry: true without a last display time, else once more than
    // capForSameInterstitialTimeFrame seconds have passed since it.
    static bool canShowCappedInterstitial(const rt::Value& history, const std::string& interstitialId);

    static bool buyPowerUpCondition(const rt::Value& history, const rt::Value& params);
    static bool buyPlaylistCondition(const rt::Value& history, const rt::Value& params);
    static bool buyNewPlaylistCondition(const rt::Value& history, const rt::Value& params);
    static bool buyTriedNewPlaylistCondition(const rt::Value& history, const rt::Value& params);
    static bool twitterCondition(const rt::Value& history, const rt::Value& params);
    static bool connectFacebookCondition(const rt::Value& history, const rt::Value& params);
    static bool tipRemoveTwoCondition(const rt::Value& history, const rt::Value& params);
    static bool tipShuffleCondition(const rt::Value& history, const rt::Value& params);
    static bool inviteFriendCondition(const rt::Value& history, const rt::Value& params);
    static bool rateAppCondition(const rt::Value& history, const rt::Value& params);
    static bool adCondition(const rt::Value& history, const rt::Value& params);
    static bool thankyouCondition(const rt::Value& history, const rt::Value& params);
    static bool followUsCondition(const rt::Value& history, const rt::Value& params);
    static bool likeUsCondition(const rt::Value& history, const rt::Value& params);
    static bool bestmatchesCondition(const rt::Value& history, const rt::Value& params);
    static bool conversationStarterCondition(const rt::Value& history, const rt::Value& params);
    static bool fourStarRewardCondition(const rt::Value& history, const rt::Value& params);
    static bool fiveStarRewardCondition(const rt::Value& history, const rt::Value& params);
    static bool getNatterlyCondition(const rt::Value& history, const rt::Value& params);
    static bool freeCoinsFreePlaylistCondition(const rt::Value& history, const rt::Value& params);
    static bool signUpDummyUserCondition(const rt::Value& history, const rt::Value& params);
    static bool inviteFBFriendsForPlaylistCondition(const rt::Value& history, const rt::Value& params);
};

} // namespace brimble
