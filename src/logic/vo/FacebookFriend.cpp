/*
 * Builds and updates social-network friends from three sources: the network's own records, the
 * list the session keeps, and challenge statuses. The network's records and the statuses are
 * merged into an existing friend, while an entry of the session's list makes a new one. The two
 * record shapes use different keys, such as "first_name" against "firstName", so their readers are
 * not interchangeable. Mutual-friend counts are read apart, as pairs of id and count.
 */
#include "logic/vo/FacebookFriend.h"

#include "core/log/Logger.h"
#include "logic/User.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/ReplyList.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace brimble {

void FacebookFriend::fillWithFbData(const rt::Value& data)
{
    if (!data.isObject())
        return;
    // A key that is absent leaves the member as it was, so a partial record can be merged into a
    // filled friend.
    if (data.hasOwn("id"))
        id = data.get("id").toString();
    if (data.hasOwn("first_name")) {
        std::string name = data.get("first_name").toString();
        // Only the first character is raised, so "anna" becomes "Anna"; startWithEnglishLetter()
        // compares with capitals alone.
        firstName = rt::toUpperCase(rt::utf16CharAt(name, 0)) + rt::utf16Substring(name, 1);
    }
    if (data.hasOwn("last_name"))
        lastName = data.get("last_name").toString();
    if (data.hasOwn("picture")) {
        // The picture comes either as the URL itself or nested as data.url; any other shape keeps
        // the earlier URL.
        rt::Value picture = data.get("picture");
        if (picture.isString())
            pictureUrl = picture.asString();
        else if (picture.isObject() && picture.get("data").isObject() && picture.get("data").hasOwn("url"))
            pictureUrl = picture.get("data").get("url").toString();
    }
    // This can set the mark but not clear it: a false or missing "installed" leaves an earlier
    // true in place.
    if (data.hasOwn("installed") && data.get("installed").toBoolean())
        isPlaying = true;
}

std::optional<FacebookFriend> FacebookFriend::fromJson(const rt::Value& entry)
{
    if (!entry.isObject())
        return std::nullopt;
    const rt::Object& fields = *entry.asObject();
    const rt::Value* id = fields.find("id");
    // An id is required because it identifies the friend; one given as a number is accepted and
    // turned into text below.
    if (!id || id->isNullish())
        return std::nullopt;
    auto text = [&](const char* name) -> std::optional<std::string> {
        const rt::Value* v = fields.find(name);
        return v && !v->isNullish() ? std::optional<std::string>(v->toString()) : std::nullopt;
    };
    auto mark = [&](const char* name) {
        const rt::Value* v = fields.find(name);
        return v && v->toBoolean();
    };
    FacebookFriend f;
    f.id = id->toString();
    f.firstName = text("firstName").value_or("");
    f.lastName = text("lastName").value_or("");
    f.pictureUrl = text("pictureUrl");
    f.isPlaying = mark("isPlaying");
    f.isPlayingAgainstUser = mark("isPlayingAgainstUser");
    f.isWaitingForHisTurn = mark("isWaitingForHisTurn");
    f.isVip = mark("isVip");
    f.opponentId = text("opponentId");
    f.opponentBrimId = text("opponentBrimId");
    // The mutual-friend count is not read from the entry and stays 0, though operator== compares
    // it too.
    return f;
}

std::vector<FacebookFriend> FacebookFriend::listFromValue(const rt::Value& list, std::string_view logTitle)
{
    return list.isArray() ? readReplyList<FacebookFriend>(*list.asArray(), logTitle) : std::vector<FacebookFriend> {};
}

std::vector<std::pair<std::string, std::int32_t>> FacebookFriend::mutualCountsFromJson(
    const rt::Value& response, std::size_t limit, std::string_view logTitle)
{
    std::vector<std::pair<std::string, std::int32_t>> counts;
    if (!response.isObject() || !response.hasOwn("data"))
        return counts;
    const rt::Value data = response.get("data");
    if (!data.isArray()) {
        Logger::warn(logTitle, "the mutual friends' \"data\" is not a list: no counts");
        return counts;
    }
    // The limit counts entries looked at, not counts returned: with a limit of 2 and an unusable
    // first entry, at most one pair comes back.
    const std::size_t n = std::min(limit, data.asArray()->length());
    for (std::size_t i = 0; i < n; ++i) {
        const rt::Value record = data.at(i);
        if (!record.isObject() || !record.hasOwn("mutual_friend_count") || !record.hasOwn("uid"))
            continue;
        const rt::Value count = record.get("mutual_friend_count");
        // Other kinds, such as null or a boolean, become NaN without conversion, so the check
        // below rejects them instead of taking them for a number.
        const double number = count.isNumber() || count.isString() ? count.toNumber() : NAN;
        if (!std::isfinite(number)) {
            Logger::warn(logTitle, "a mutual friend count is not a number: ignored");
            continue;
        }
        counts.emplace_back(record.get("uid").toString(), rt::toInt32(number));
    }
    return counts;
}

void FacebookFriend::fillWithPvpStatusData(const PvPStatus* pvpStatus)
{
    // Without a status the other challenge members keep their last values, so read them together
    // with isPlayingAgainstUser.
    if (!pvpStatus) {
        isPlayingAgainstUser = false;
        return;
    }
    opponentId = pvpStatus->getOpponentId();
    opponentBrimId = pvpStatus->getOpponentBrimId();
    isPlayingAgainstUser = true;
    isWaitingForHisTurn = !pvpStatus->getIsUserTurn();
    isVip = pvpStatus->getIsOpponentVip();
}

bool FacebookFriend::operator==(const FacebookFriend& other) const
{
    auto members = [](const FacebookFriend& f) {
        // A member added to the class must be added here as well, or friends differing only in it
        // compare as equal.
        return std::tie(f.id, f.firstName, f.lastName, f.pictureUrl, f.isPlaying, f.isPlayingAgainstUser,
            f.isWaitingForHisTurn, f.isVip, f.opponentId, f.opponentBrimId, f.mutualFriendCount);
    };
    return members(*this) == members(other);
}

bool FacebookFriend::startWithEnglishLetter() const
{
    // "Anna" matches, while "Émile" or a lower-case "anna" from the session's list does not.
    std::string first = rt::utf16CharAt(firstName, 0);
    return std::find(ALPHABET.begin(), ALPHABET.end(), first) != ALPHABET.end();
}

std::string FacebookFriend::getPlayingName() const
{
    return User::getFbName(firstName, lastName);
}

} // namespace brimble
