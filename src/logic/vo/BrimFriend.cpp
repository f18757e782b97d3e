/*
 * Adapts a platform contact to the friend interface. Names, picture and ids are read from the held
 * contact at each call, whereas the challenge marks are copies that change only when a status is
 * filled in. A missing contact or profile is allowed for in every getter here.
 */
#include "logic/vo/BrimFriend.h"

#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"
#include "core/display/BrimUtil.h"
#include "logic/pvp/PvPStatus.h"

namespace brimble {

BrimFriend::BrimFriend(std::shared_ptr<brim::BrimUser> brimUser)
    : _brimUser(std::move(brimUser))
{
}

void BrimFriend::fillFromPvpData(const PvPStatus* pvpStatus)
{
    // Without a status only the running mark is cleared; the opponent id, turn and VIP marks keep
    // their last values.
    if (!pvpStatus) {
        isPlayingAgainstUser = false;
        return;
    }
    opponentId = pvpStatus->getOpponentId();
    isPlayingAgainstUser = true;
    // The status tells of the user's turn and this mark of the friend's, hence the negation.
    isWaitingForHisTurn = !pvpStatus->getIsUserTurn();
    isVip = pvpStatus->getIsOpponentVip();
}

std::string BrimFriend::getPlayingName() const
{
    return BrimUtil::getBrimDisplayName(_brimUser ? _brimUser->profile().get() : nullptr);
}

std::optional<std::string> BrimFriend::getPictureURL() const
{
    if (!_brimUser || !_brimUser->profile())
        return std::nullopt;
    return _brimUser->profile()->pictureURL();
}

std::optional<std::string> BrimFriend::getFacebookId() const
{
    if (!_brimUser || !_brimUser->profile())
        return std::nullopt;
    return _brimUser->profile()->facebookID();
}

bool BrimFriend::getIsPlaying() const
{
    return _brimUser && _brimUser->profile() && _brimUser->profile()->hasUsedApp("Brimble");
}

std::optional<std::string> BrimFriend::getOpponentBrimId() const
{
    if (!_brimUser)
        return std::nullopt;
    return _brimUser->id();
}

} // namespace brimble
