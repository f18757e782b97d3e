#pragma once

#include "logic/vo/IFriend.h"
#include "runtime/values/Value.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace brimble {

class PvPStatus;

// A social-network friend, marked when a challenge with them runs.
class FacebookFriend : public IFriend {
public:
    static constexpr std::array<std::string_view, 26> ALPHABET {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K",
        "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};

    FacebookFriend() = default;

    void fillWithFbData(const rt::Value& data);
    void fillWithPvpStatusData(const PvPStatus* pvpStatus);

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
