/*
 * Builds the cached player, challenge list and configuration on first read, and has the setters
 * announce changes through triggerUpdate under the key of the field. getAttr answers to those same
 * keys, so one key names both a change and the value to read. The platform records and pictures of
 * other players stay outside this scheme: storing them announces nothing. purge empties the
 * observable fields through their own setters, so listeners hear of it as of any other change.
 */
#include "logic/proxy/SessionProxy.h"

#include "brimsdk/core/BrimUser.h"
#include "logic/User.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/UserConfig.h"

namespace brimble {

SessionProxy::SessionProxy()
{
    s_instance = this;
}

SessionProxy::~SessionProxy()
{
    // A newer proxy may already have taken the slot, and destroying an older one must not
    // unregister it.
    if (s_instance == this)
        s_instance = nullptr;
}

std::shared_ptr<User> SessionProxy::getUser()
{
    if (!_user) {
        _user = std::make_shared<User>();
        // The field is filled before the announcement, so a listener that calls getUser finds this
        // player instead of creating another.
        triggerUpdate(onUpdateUser);
    }
    return _user;
}

void SessionProxy::setUser(std::shared_ptr<User> value)
{
    _user = std::move(value);
    triggerUpdate(onUpdateUser);
}

void SessionProxy::updateUser(const rt::Value& data)
{
    if (!_user)
        _user = std::make_shared<User>();
    _user->updateWithObject(data, true);
    triggerUpdate(onUpdateUser);
}

const std::shared_ptr<SessionProxy::PvPStatusList>& SessionProxy::getPvpStatusArray()
{
    // Creating the list on a read is silent, unlike creating the player in getUser.
    if (!_pvpStatusArray)
        _pvpStatusArray = std::make_shared<PvPStatusList>();
    return _pvpStatusArray;
}

void SessionProxy::setPvpStatusArray(std::shared_ptr<PvPStatusList> value)
{
    // Compares pointers, not contents: a list changed in place and set again announces nothing.
    if (value == _pvpStatusArray)
        return;
    _pvpStatusArray = std::move(value);
    triggerUpdate(onUpdatePvpStatusArray);
}

void SessionProxy::setFriendsArray(rt::Value value)
{
    _friendsArray = std::move(value);
    triggerUpdate(onUpdateFriendsArray);
}

void SessionProxy::setDisplayedFriends(rt::Value value)
{
    _displayedFriends = std::move(value);
    triggerUpdate(onUpdateDisplayedFriends);
}

std::shared_ptr<UserConfig> SessionProxy::getUserConfig()
{
    if (!_userConfig)
        _userConfig = std::make_shared<UserConfig>();
    return _userConfig;
}

void SessionProxy::setUserConfig(std::shared_ptr<UserConfig> value)
{
    if (value == _userConfig)
        return;
    _userConfig = std::move(value);
    triggerUpdate(onUpdateUserConfig);
}

void SessionProxy::updateUserConfig(const rt::Value& data)
{
    // A payload that converts to false, such as null, neither changes the configuration nor
    // announces.
    if (!data.toBoolean())
        return;
    getUserConfig()->ingest(data);
    triggerUpdate(onUpdateUserConfig);
}

void SessionProxy::setBrimData(const std::shared_ptr<brim::BrimUser>& value)
{
    if (!_grandoPvpsData)
        _grandoPvpsData.emplace();
    if (value && !value->id().empty())
        (*_grandoPvpsData)[value->id()] = value;
}

std::shared_ptr<brim::BrimUser> SessionProxy::getBrimData(const std::string& userId) const
{
    if (!_grandoPvpsData)
        return nullptr;
    auto found = _grandoPvpsData->find(userId);
    return found == _grandoPvpsData->end() ? nullptr : found->second;
}

std::shared_ptr<std::vector<std::string>> SessionProxy::getMissingBrimDataId(
    const std::shared_ptr<std::vector<std::string>>& grandoIds) const
{
    if (!_grandoPvpsData || !grandoIds)
        return grandoIds;
    auto missing = std::make_shared<std::vector<std::string>>();
    for (const auto& id : *grandoIds) {
        // Order and repeats survive: a, b, a with a record for b gives a, a.
        if (!_grandoPvpsData->count(id))
            missing->push_back(id);
    }
    return missing;
}

std::optional<std::string> SessionProxy::getPicUrl(const std::string& grandoId) const
{
    auto found = _grandoPicUrls.find(grandoId);
    // An id stored without a picture and an unknown id both come back as nullopt.
    return found == _grandoPicUrls.end() ? std::nullopt : found->second;
}

std::any SessionProxy::getAttr(std::string_view key) const
{
    if (key == onUpdateUser)
        return _user;
    if (key == onUpdatePvpStatusArray)
        return _pvpStatusArray;
    if (key == onUpdateFriendsArray)
        return _friendsArray;
    if (key == onUpdateDisplayedFriends)
        return _displayedFriends;
    if (key == onUpdateUserConfig)
        return _userConfig;
    return {};
}

void SessionProxy::purge()
{
    ++_purges;
    AbstractProxy::purge();
    setUser(nullptr);
    setPvpStatusArray(std::shared_ptr<PvPStatusList>());
    setFriendsArray(rt::Value::null());
    setDisplayedFriends(rt::Value::null());
    setUserConfig(nullptr);
    _grandoPvpsData.emplace();
    _grandoPicUrls.clear();
}

} // namespace brimble
