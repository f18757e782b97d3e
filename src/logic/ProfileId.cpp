/*
 * Identifies a profile by up to three optional ids and carries them to and from a value object.
 * The factories set one id each, while the constructor takes whichever are present.
 */
#include "logic/ProfileId.h"

#include "core/seams/IGame.h"
#include "logic/User.h"

namespace brimble {

ProfileId::ProfileId(const rt::Value& data)
{
    if (!data.isReferenceType())
        return;
    // An id sent as the number 42 is kept as "42"; a missing key leaves the field empty.
    auto read = [&](const char* key, std::optional<std::string>& field) {
        if (data.hasOwn(key))
            field = data.get(key).toString();
    };
    read("profileId", _profileId);
    read("profileFbId", _profileFbId);
    read("profileGrandoId", _profileGrandoId);
}

ProfileId ProfileId::createFromId(const std::string& id)
{
    ProfileId p;
    p._profileId = id;
    return p;
}

ProfileId ProfileId::createFromFbId(const std::string& fbId)
{
    ProfileId p;
    p._profileFbId = fbId;
    return p;
}

ProfileId ProfileId::createFromGrandoId(const std::string& grandoId)
{
    ProfileId p;
    p._profileGrandoId = grandoId;
    return p;
}

rt::Value ProfileId::toObject() const
{
    // Unset ids get no key, so the constructor can rebuild the same fields from this object.
    rt::Value object = rt::Value::newObject();
    if (_profileId)
        object.set("profileId", *_profileId);
    if (_profileFbId)
        object.set("profileFbId", *_profileFbId);
    if (_profileGrandoId)
        object.set("profileGrandoId", *_profileGrandoId);
    return object;
}

bool ProfileId::getIsUserProfile() const
{
    IGame* game = IGame::instance();
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    // Compares _profileId alone: an object from createFromFbId gives false, as does having no game
    // or no user.
    return _profileId && user && *_profileId == user->getUserId();
}

} // namespace brimble
