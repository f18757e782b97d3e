#pragma once

#include "brimsdk/core/BrimProfile.h"

#include <memory>
#include <optional>
#include <string>

namespace brim {

class BrimMe;

// A working copy of the signed-in player's profile that records what the game changes in its
// update map, the parameters of the profile update. Never registered in the store.
class BrimEditableProfile : public BrimProfile {
    RT_CLASS(BrimEditableProfile)
public:
    explicit BrimEditableProfile(std::shared_ptr<BrimMe> me = nullptr);

    // Empties the update map and copies the editable fields of the player's profile.
    void reset();

    void setLocation(const std::optional<std::string>& value) { edit(_location, "location", value); }
    void setFirstName(const std::optional<std::string>& value) { edit(_firstName, "firstName", value); }
    void setLastName(const std::optional<std::string>& value) { edit(_lastName, "lastName", value); }
    void setBio(const std::optional<std::string>& value) { edit(_bio, "description", value); }
    void setBirthDate(const std::optional<std::string>& value) { edit(_birthDate, "birthdate", value); }
    void setGender(const std::optional<std::string>& value) { edit(_gender, "gender", value); }
    // The field only; it never enters the update map.
    void setFacebookID(const std::optional<std::string>& value) { _facebookID = value; }
    // True when the name is the current one or the account may change it. A player whose current
    // name breaks the rules may replace it even when the account may not change it (the answer is
    // false then all the same). The new name is not checked here.
    bool setUserName(const std::string& str);

    const rt::Value& updateMap() const { return _editedData; }
    const std::shared_ptr<BrimMe>& me() const { return _me; }

    std::shared_ptr<BrimMe> _me;
    rt::Value _editedData;

private:
    void edit(std::optional<std::string>& field, const char* member, const std::optional<std::string>& value);
};

} // namespace brim
