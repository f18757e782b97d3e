#pragma once

// Stand-in of the session proxy, kept to the operations the start-up calls.

#include "logic/proxy/AbstractProxy.h"
#include "runtime/values/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

class PvPStatus;
class User;

class SessionProxy : public AbstractProxy {
public:
    using PvPStatusList = std::vector<std::shared_ptr<PvPStatus>>;

    SessionProxy() = default;

    // The signal a listener names to hear of every new or changed player record (null included).
    enum UserSignal { onUpdateUser };
    using UserListener = std::function<void(const std::shared_ptr<User>&)>;
    using AbstractProxy::addListener;
    void addListener(UserSignal, UserListener listener)
    {
        addListener([this, listener = std::move(listener)] { listener(_user); });
    }

    // The signed-in player record, or null.
    const std::shared_ptr<User>& getUser() const { return _user; }
    // Sets the player record and tells the listeners.
    void setUser(std::shared_ptr<User> value)
    {
        _user = std::move(value);
        notify();
    }

    // The player's social-network friends, and those the home screen displays.
    const rt::Value& getFriendsArray() const { return _friends; }
    const rt::Value& getDisplayedFriends() const { return _displayedFriends; }
    void setFriendsArray(rt::Value value) { _friends = std::move(value); }
    void setDisplayedFriends(rt::Value value) { _displayedFriends = std::move(value); }

    // The challenge entries, or none before the first session data.
    const std::optional<PvPStatusList>& getPvpStatusArray() const { return _pvpStatusArray; }
    void setPvpStatusArray(std::optional<PvPStatusList> value) { _pvpStatusArray = std::move(value); }

    // Pictures of players, by platform id.
    void addPicUrl(const std::string& grandoId, const std::optional<std::string>& picUrl) { _picUrls[grandoId] = picUrl; }
    std::optional<std::string> getPicUrl(const std::string& grandoId) const
    {
        auto found = _picUrls.find(grandoId);
        return found == _picUrls.end() ? std::nullopt : found->second;
    }

    void purge() override
    {
        AbstractProxy::purge();
        _user.reset();
        _friends = rt::Value::newArray();
        _displayedFriends = rt::Value::newArray();
        _pvpStatusArray.reset();
        _picUrls.clear();
    }

private:
    std::shared_ptr<User> _user;
    rt::Value _friends {rt::Value::newArray()};
    rt::Value _displayedFriends {rt::Value::newArray()};
    std::optional<PvPStatusList> _pvpStatusArray;
    std::map<std::string, std::optional<std::string>> _picUrls;
};

} // namespace brimble
