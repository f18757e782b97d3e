#pragma once

#include "logic/vo/OpponentDetails.h"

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
    // Online first (by the activities; absent counts as offline), then the most recent
    // last connection, then the name by character codes.
    static void sortByOnlineActivity(Opponents& opponents, const OpponentActivity::ById& activities);
    // The higher whole compatibility first (absent counts as 0), then the name by character codes.
    static void sortByMusicCompatibility(Opponents& opponents, const OpponentActivity::ById& activities);
    // By name, ignoring letter case.
    static void sortByName(Opponents& opponents);

    // The strict orders behind the sorts, for the checks that they are orders at all.
    static bool onlineLess(
        const OpponentDetails& a, const OpponentDetails& b, const OpponentActivity::ById& activities);
    static bool compatibilityLess(
        const OpponentDetails& a, const OpponentDetails& b, const OpponentActivity::ById& activities);
    // The compatibility of that opponent's activity, its integer part; 0 when absent.
    static int sortCompatibility(const OpponentDetails& opponent, const OpponentActivity::ById& activities);
    static bool isOnline(const OpponentDetails& opponent, const OpponentActivity::ById& activities);
};

} // namespace brimble
