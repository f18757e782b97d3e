/*
 * Copies the player's settings out of User once; the chat flag is inverted, so a player with
 * filtered chat gets chatWithStrangerEnabled false.
 */
#include "logic/vo/AdvancedSettingsData.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimMe.h"
#include "logic/PlatformUser.h"
#include "logic/User.h"

namespace brimble {

AdvancedSettingsData::AdvancedSettingsData(const User& user)
    : _opponentGuessEnabled(user.getIsOpponentAnswerShown())
    , _pushNotificationEnabled(user.getIsPushNotifEnabled())
    , _guessedSongsEnabled(user.getShouldPostOGAction())
    , _chatWithStrangerEnabled(!user.getIsChatFiltered())
    , _showOnlineStatusEnabled(user.getIsOnlineStatusShown())
    , _hasSoundFX(user.getSoundsFX())
    , _hasLocalDiscoveryEnabled(user.getIsLocalDiscoveryEnabled())
{
    // Location comes from the platform account instead, and counts as off while there is no
    // platform user or account.
    auto me = platformMe();
    _showUserLocationEnabled = me && me->account() && me->account()->showLocation();
}

} // namespace brimble
