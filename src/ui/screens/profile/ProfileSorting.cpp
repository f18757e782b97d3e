/*
 * Orders a profile's opponents for display. Each public sort hands a strict comparison to
 * stableSort, which deals with null entries, so the comparisons themselves get two real opponents.
 * Online state and compatibility come from the map the caller passes, where activityOf looks them
 * up by opponent id on every comparison; nothing is cached between calls.
 */
#include "ui/screens/profile/ProfileSorting.h"

#include "logic/vo/OpponentDetails.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

std::string textOf(const std::optional<std::string>& value)
{
    return value.value_or("");
}

bool nameLess(const OpponentDetails& a, const OpponentDetails& b)
{
    return rt::compareUtf16(textOf(a.getName()), textOf(b.getName())) < 0;
}

const OpponentActivity* activityOf(const OpponentDetails& opponent, const OpponentActivity::ById& activities)
{
    // Null stands for both an opponent without an id and one without an entry. Otherwise the
    // result points into the caller's map, so it is good only while that entry stays there.
    if (!opponent.getOpponentId())
        return nullptr;
    auto found = activities.find(*opponent.getOpponentId());
    return found == activities.end() ? nullptr : &found->second;
}

// Null entries in the list sort last, among themselves in list order.
template<typename Less> void stableSort(ProfileSorting::Opponents& opponents, Less less)
{
    std::stable_sort(opponents.begin(), opponents.end(),
        [&less](const std::shared_ptr<OpponentDetails>& a, const std::shared_ptr<OpponentDetails>& b) {
            // Must come before the dereference below. A real a against a null b gives true, the
            // reverse gives false, and two nulls give false, so the order stays strict, as
            // std::stable_sort requires.
            if (!a || !b)
                return a && !b;
            return less(*a, *b);
        });
}

} // namespace

bool ProfileSorting::isOnline(const OpponentDetails& opponent, const OpponentActivity::ById& activities)
{
    const OpponentActivity* activity = activityOf(opponent, activities);
    return activity && activity->online;
}

int ProfileSorting::sortCompatibility(const OpponentDetails& opponent, const OpponentActivity::ById& activities)
{
    const OpponentActivity* activity = activityOf(opponent, activities);
    // 87.2 and 87.9 both become 87, so two such opponents tie and compatibilityLess goes on to
    // their names.
    return activity ? rt::toInt32(std::trunc(activity->musicCompatibility)) : 0;
}

void ProfileSorting::sortByFacebookId(Opponents& opponents)
{
    stableSort(opponents, [](const OpponentDetails& a, const OpponentDetails& b) {
        return rt::compareUtf16(textOf(a.getFacebookId()), textOf(b.getFacebookId())) < 0;
    });
}

bool ProfileSorting::onlineLess(const OpponentDetails& a, const OpponentDetails& b, const OpponentActivity::ById& map)
{
    bool onlineA = isOnline(a, map);
    bool onlineB = isOnline(b, map);
    if (onlineA != onlineB)
        return onlineA;
    // Reached only when both are online or both are offline.
    if (a.getLastConnectionTimestamp() != b.getLastConnectionTimestamp())
        return a.getLastConnectionTimestamp() > b.getLastConnectionTimestamp();
    return nameLess(a, b);
}

bool ProfileSorting::compatibilityLess(
    const OpponentDetails& a, const OpponentDetails& b, const OpponentActivity::ById& map)
{
    int ca = sortCompatibility(a, map);
    int cb = sortCompatibility(b, map);
    if (ca != cb)
        return ca > cb;
    return nameLess(a, b);
}

void ProfileSorting::sortByOnlineActivity(Opponents& opponents, const OpponentActivity::ById& map)
{
    stableSort(opponents, [&map](const OpponentDetails& a, const OpponentDetails& b) { return onlineLess(a, b, map); });
}

void ProfileSorting::sortByMusicCompatibility(Opponents& opponents, const OpponentActivity::ById& map)
{
    stableSort(
        opponents, [&map](const OpponentDetails& a, const OpponentDetails& b) { return compatibilityLess(a, b, map); });
}

void ProfileSorting::sortByName(Opponents& opponents)
{
    stableSort(opponents, [](const OpponentDetails& a, const OpponentDetails& b) {
        // Lowercasing both sides puts "adam" before "Zoe", where nameLess puts "Zoe" first because
        // Z has the lower code. "Ann" and "ann" tie here and keep their list order.
        return rt::compareUtf16(rt::toLowerCase(textOf(a.getName())), rt::toLowerCase(textOf(b.getName()))) < 0;
    });
}

} // namespace brimble
