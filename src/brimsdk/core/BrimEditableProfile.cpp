/*
 * Keeps the inherited profile fields and the update map in step: `edit` and setUserName write
 * both, so after a reset the map holds only the members that were changed.
 */
#include "brimsdk/core/BrimEditableProfile.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/services/AccountService.h"

namespace brim {

BrimEditableProfile::BrimEditableProfile(std::shared_ptr<BrimMe> me)
    : BrimProfile("")
    , _me(std::move(me))
    , _editedData(rt::Value::newObject())
{
    if (_me)
        reset();
}

void BrimEditableProfile::reset()
{
    _editedData = rt::Value::newObject();
    const auto& profile = _me ? _me->profile() : nullptr;
    // With no profile to copy, the map is emptied but the fields keep the values they had.
    if (!profile)
        return;
    // Assigned directly, not through the setters, so that copying records nothing in the map.
    _userName = profile->userName();
    _firstName = profile->firstName();
    _lastName = profile->lastName();
    _birthDate = profile->birthDate();
    _gender = profile->gender();
    _location = profile->location();
    _bio = profile->bio();
}

void BrimEditableProfile::edit(
    std::optional<std::string>& field, const char* member, const std::optional<std::string>& value)
{
    // An unchanged value leaves the map alone; a cleared one is recorded as null, so
    // setBio(nullopt) over "hi" puts a null under "description".
    if (field == value)
        return;
    field = value;
    _editedData.set(member, value ? rt::Value(*value) : rt::Value::null());
}

bool BrimEditableProfile::setUserName(const std::string& str)
{
    const auto& profile = _me ? _me->profile() : nullptr;
    std::optional<std::string> current = profile ? profile->userName() : std::nullopt;
    if (current && *current == str)
        return true;
    bool canEdit = _me && _me->account() && _me->account()->canEditUserName();
    // A missing current name is checked as an empty string; when canEdit is true the check is
    // skipped.
    if (canEdit || AccountService::validateUsername(current.value_or(""), true) != "success") {
        _userName = str;
        _editedData.set("username", rt::Value(str));
    }
    return canEdit;
}

RT_REFLECT(BrimEditableProfile, "com.corvane.brimsdk.models::BrimEditableProfile", BrimProfile)
{
    RT_FIELD(_me).internal();
    RT_FIELD(_editedData).internal();
}

} // namespace brim
