#pragma once

#include "runtime/values/Value.h"

#include <optional>
#include <string>

namespace brimble {

// Which profile to open: by game id, by social-network id or by the platform's multi-game id.
class ProfileId {
public:
    // Reads "profileId", "profileFbId" and "profileGrandoId" from a map, each one present as text.
    explicit ProfileId(const rt::Value& data = rt::Value::null());

    static ProfileId createFromId(const std::string& id);
    static ProfileId createFromFbId(const std::string& fbId);
    static ProfileId createFromGrandoId(const std::string& grandoId);

    const std::optional<std::string>& getOpponentId() const { return _profileId; }
    const std::optional<std::string>& getOpponentFacebookId() const { return _profileFbId; }
    const std::optional<std::string>& getOpponentGrandoId() const { return _profileGrandoId; }
    // The ids that are set, under "profileId", "profileFbId" and "profileGrandoId".
    rt::Value toObject() const;
    // Whether this is the signed-in player's own profile.
    bool getIsUserProfile() const;

private:
    std::optional<std::string> _profileId;
    std::optional<std::string> _profileFbId;
    std::optional<std::string> _profileGrandoId;
};

} // namespace brimble
