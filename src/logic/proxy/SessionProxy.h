#pragma once

#include "logic/proxy/AbstractProxy.h"
#include "runtime/values/Value.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brim {
class BrimUser;
}

namespace brimble {

class PvPStatus;
class User;
class UserConfig;

// The session's observable cache: the player record, the challenge list, the friend lists, the
// player's configuration and the platform records and pictures of other players.
class SessionProxy : public AbstractProxy {
public:
    using PvPStatusList = std::vector<std::shared_ptr<PvPStatus>>;

    static constexpr std::string_view onUpdateUser = "_user";
    static constexpr std::string_view onUpdatePvpStatusArray = "_pvpStatusArray";
    static constexpr std::string_view onUpdateFriendsArray = "_friendsArray";
    static constexpr std::string_view onUpdateDisplayedFriends = "_displayedFriends";
    static constexpr std::string_view onUpdateUserConfig = "_userConfig";

    SessionProxy();
    ~SessionProxy() override;
    // The proxy built last, or null; never creates one.
    static SessionProxy* instance() { return s_instance; }

    // The player; an empty one is created (and announced) when there is none.
    std::shared_ptr<User> getUser();
    // Stores and announces, even the same player.
    void setUser(std::shared_ptr<User> value);
    // Applies a payload to the player (creating one when needed), writes its copy, announces.
    void updateUser(const rt::Value& data);

    // The challenge list; an empty one is created and kept when there is none.
    const std::shared_ptr<PvPStatusList>& getPvpStatusArray();
    // Announces only a different list object.
    void setPvpStatusArray(std::shared_ptr<PvPStatusList> value);
    void setPvpStatusArray(PvPStatusList value)
    {
        setPvpStatusArray(std::make_shared<PvPStatusList>(std::move(value)));
    }

    const rt::Value& getFriendsArray() const { return _friendsArray; }
    void setFriendsArray(rt::Value value);
    const rt::Value& getDisplayedFriends() const { return _displayedFriends; }
    void setDisplayedFriends(rt::Value value);

    std::shared_ptr<UserConfig> getUserConfig();
    void setUserConfig(std::shared_ptr<UserConfig> value);
    void updateUserConfig(const rt::Value& data);

    void setBrimData(const std::shared_ptr<brim::BrimUser>& value);
    std::shared_ptr<brim::BrimUser> getBrimData(const std::string& userId) const;
    // The ids without a stored record; the input itself while no record was ever stored.
    std::shared_ptr<std::vector<std::string>> getMissingBrimDataId(
        const std::shared_ptr<std::vector<std::string>>& grandoIds) const;
    void addPicUrl(const std::string& grandoId, const std::optional<std::string>& picUrl)
    {
        _grandoPicUrls[grandoId] = picUrl;
    }
    std::optional<std::string> getPicUrl(const std::string& grandoId) const;

    std::any getAttr(std::string_view key) const override;
    void purge() override;
    // How often purge ran.
    int purges() const { return _purges; }

private:
    static inline SessionProxy* s_instance {nullptr};

    std::shared_ptr<User> _user;
    std::shared_ptr<PvPStatusList> _pvpStatusArray;
    rt::Value _friendsArray {rt::Value::newArray()};
    // Null until the game server has chosen them: the new-game screen then offers best matches.
    rt::Value _displayedFriends {rt::Value::null()};
    std::shared_ptr<UserConfig> _userConfig;
    std::optional<std::map<std::string, std::shared_ptr<brim::BrimUser>>> _grandoPvpsData;
    std::map<std::string, std::optional<std::string>> _grandoPicUrls;
    int _purges {0};
};

} // namespace brimble
