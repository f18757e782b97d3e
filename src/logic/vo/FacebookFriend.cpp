#include "logic/vo/FacebookFriend.h"

#include "logic/User.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/values/Text.h"

#include <algorithm>

namespace brimble {

void FacebookFriend::fillWithFbData(const rt::Value& data)
{
    if (!data.isObject())
        return;
    if (data.hasOwn("id"))
        id = data.get("id").toString();
    if (data.hasOwn("first_name")) {
        std::string name = data.get("first_name").toString();
        firstName = rt::toUpperCase(rt::utf16CharAt(name, 0)) + rt::utf16Substring(name, 1);
    }
    if (data.hasOwn("last_name"))
        lastName = data.get("last_name").toString();
    if (data.hasOwn("picture")) {
        rt::Value picture = data.get("picture");
        if (picture.isString())
            pictureUrl = picture.asString();
        else if (picture.isObject() && picture.get("data").isObject() && picture.get("data").hasOwn("url"))
            pictureUrl = picture.get("data").get("url").toString();
    }
    if (data.hasOwn("installed") && data.get("installed").toBoolean())
        isPlaying = true;
}

void FacebookFriend::fillWithPvpStatusData(const PvPStatus* pvpStatus)
{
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

bool FacebookFriend::startWithEnglishLetter() const
{
    std::string first = rt::utf16CharAt(firstName, 0);
    return std::find(ALPHABET.begin(), ALPHABET.end(), first) != ALPHABET.end();
}

std::string FacebookFriend::getPlayingName() const
{
    return User::getFbName(firstName, lastName);
}

} // namespace brimble
