#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <vector>

namespace brimble {

class OpponentDetails;

// The orders the profile pages put a profile's opponents in. Each sorts the shared list in place,
// as every holder of it sees, with a strict order and a stable sort: opponents whose keys are all
// equal keep their list order.
class ProfileSorting {
public:
    using Opponents = std::vector<std::shared_ptr<OpponentDetails>>;

    ProfileSorting() = delete;

    // By social-network id as text, ascending, letter case counting; a missing id counts as "".
    static void sortByFacebookId(Opponents& opponents);
    // Online first (by the opponent-details map; absent counts as offline), then the most recent
    // last connection, then the name by character codes.
    static void sortByOnlineActivity(Opponents& opponents, const rt::Value& opponentDetailsMap);
    // The higher whole compatibility first (absent counts as 0), then the name by character codes.
    static void sortByMusicCompatibility(Opponents& opponents, const rt::Value& opponentDetailsMap);
    // By name, ignoring letter case.
    static void sortByName(Opponents& opponents);

    // The strict orders behind the sorts, for the checks that they are orders at all.
    static bool onlineLess(const OpponentDetails& a, const OpponentDetails& b, const rt::Value& map);
    static bool compatibilityLess(const OpponentDetails& a, const OpponentDetails& b, const rt::Value& map);
    // The map's compatibility for that opponent, its integer part; 0 when absent or no number.
    static int sortCompatibility(const OpponentDetails& opponent, const rt::Value& map);
    static bool isOnline(const OpponentDetails& opponent, const rt::Value& map);
};

} // namespace brimble
