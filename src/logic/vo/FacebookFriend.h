#pragma once

#include "logic/vo/IFriend.h"
#include "runtime/values/Value.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace brimble {

class PvPStatus;

// A social-network friend, marked when a challenge with them runs.
class FacebookFriend : public IFriend {
public:
    static constexpr std::array<std::string_view, 26> ALPHABET {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K",
        "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};

    FacebookFriend() = default;

    // The same friend with the same marks: a list of equal friends shows as the one held.
    bool operator==(const FacebookFriend& other) const;

    void fillWithFbData(const rt::Value& data);
    void fillWithPvpStatusData(const PvPStatus* pvpStatus);

    static constexpr std::string_view DROPPED = "dropped a friend that is no record with an id";

    // A friend of the list the session keeps and the home is handed, with the members it gave each
    // entry ("firstName", "isPlaying", ...): texts of any kind but null, marks by their truth. None
    // for an entry that is no record or has no id.
    static std::optional<FacebookFriend> fromJson(const rt::Value& entry);
    // The friends of that list, the unreadable ones dropped with a warning under `logTitle`; none
    // for a value that is no list.
    static std::vector<FacebookFriend> listFromValue(const rt::Value& list, std::string_view logTitle);

    // The mutual-friend counts of the social network's answer to the friends query, as (friend id,
    // count) in its order, from its first `limit` entries: an entry without both is passed over,
    // one whose count is no number (nor the text of one) with a warning under `logTitle`, as is an
    // answer whose "data" is no list.
    static std::vector<std::pair<std::string, std::int32_t>> mutualCountsFromJson(
        const rt::Value& response, std::size_t limit, std::string_view logTitle);

    const std::string& getFirstName() const { return firstName; }
    const std::string& getLastName() const { return lastName; }
    const std::string& getId() const { return id; }
    std::string getFullName() const { return firstName + " " + lastName; }
    // Whether the first name starts with an upper-case letter A to Z.
    bool startWithEnglishLetter() const;

    std::string getPlayingName() const override;
    std::optional<std::string> getPictureURL() const override { return pictureUrl; }
    std::optional<std::string> getFacebookId() const override { return id; }
    bool getIsPlaying() const override { return isPlaying; }
    bool getIsPlayingAgainstUser() const override { return isPlayingAgainstUser; }
    bool getIsUserWaitingForHisTurn() const override { return isWaitingForHisTurn; }
    std::optional<std::string> getOpponentId() const override { return opponentId; }
    std::optional<std::string> getOpponentBrimId() const override { return opponentBrimId; }
    bool getIsVip() const override { return isVip; }

    std::string id;
    std::string firstName;
    std::string lastName;
    std::optional<std::string> pictureUrl;
    bool isPlaying {false};
    bool isPlayingAgainstUser {false};
    bool isWaitingForHisTurn {false};
    bool isVip {false};
    std::optional<std::string> opponentId;
    std::optional<std::string> opponentBrimId;
    std::int32_t mutualFriendCount {0};
};

} // namespace brimble
