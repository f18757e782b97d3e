#pragma once

#include "logic/vo/IFriend.h"

#include <memory>

namespace brim {
class BrimUser;
}

namespace brimble {

class PvPStatus;

// A contact of the platform library, marked when a challenge with them runs.
class BrimFriend : public IFriend {
public:
    explicit BrimFriend(std::shared_ptr<brim::BrimUser> brimUser);

    void fillFromPvpData(const PvPStatus* pvpStatus);

    std::string getPlayingName() const override;
    std::optional<std::string> getPictureURL() const override;
    std::optional<std::string> getFacebookId() const override;
    // Whether the contact has played this game.
    bool getIsPlaying() const override;
    bool getIsPlayingAgainstUser() const override { return isPlayingAgainstUser; }
    bool getIsUserWaitingForHisTurn() const override { return isWaitingForHisTurn; }
    std::optional<std::string> getOpponentId() const override { return opponentId; }
    std::optional<std::string> getOpponentBrimId() const override;
    bool getIsVip() const override { return isVip; }

    bool isPlayingAgainstUser {false};
    bool isWaitingForHisTurn {false};
    bool isVip {false};
    std::optional<std::string> opponentId;

private:
    std::shared_ptr<brim::BrimUser> _brimUser;
};

} // namespace brimble
