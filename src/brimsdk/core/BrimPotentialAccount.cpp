/*
 * Works out what can be shown and done with a remembered account from its optional fields, where
 * an empty text counts as missing. displayName falls back on shortName, so both end in the same
 * question mark. The reflection block at the end offers the fields and getters by name.
 */
#include "brimsdk/core/BrimPotentialAccount.h"

#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/ModelVectors.h"

#include <limits>

namespace brim {

namespace {

bool filled(const std::optional<std::string>& s)
{
    return s && !s->empty();
}

} // namespace

// NaN stands for a connection time that is not known. It compares unequal to everything, itself
// included, so test it with std::isnan and not with ==.
BrimPotentialAccount::BrimPotentialAccount(std::string identity)
    : BrimModel(std::move(identity))
    , _lastConnectionTime(std::numeric_limits<double>::quiet_NaN())
    , _apps(ModelVectors::of("com.corvane.brimsdk.models::BrimApp"))
    , _loginMethods(ModelVectors::strings())
{
}

bool BrimPotentialAccount::canLoginWithSSO() const
{
    return filled(_authToken) && filled(_authAppId);
}

std::optional<std::string> BrimPotentialAccount::pictureURL() const
{
    if (filled(_pictureURL))
        return _pictureURL;
    // The id is joined to the root as it is, so the root has to bring its own closing slash.
    if (filled(_facebookId))
        return BrimSdkConfig::graphApiRoot() + *_facebookId + "/picture/";
    return std::nullopt;
}

std::string BrimPotentialAccount::displayName() const
{
    // Both names are needed here: "Ann" with an empty last name goes on to shortName and gives
    // "Ann", without a trailing space.
    if (filled(_firstName) && filled(_lastName))
        return *_firstName + " " + *_lastName;
    return shortName();
}

std::string BrimPotentialAccount::shortName() const
{
    // The order of this list is the order of preference. It holds pointers to the fields, so no
    // text is copied until one is chosen.
    for (const auto* name : {&_firstName, &_lastName, &_username}) {
        if (filled(*name))
            return **name;
    }
    return "?";
}

std::set<std::string> BrimPotentialAccount::doNotParse() const
{
    // Starts from the base class's set, so names excluded there stay excluded. The added entry is
    // the member's name with its underscore and has to follow a rename.
    auto names = BrimModel::doNotParse();
    names.insert("_authToken");
    return names;
}

RT_REFLECT(BrimPotentialAccount, "com.corvane.brimsdk.models::BrimPotentialAccount", BrimModel)
{
    RT_FIELD(_authToken).internal();
    RT_FIELD(_authAppId).internal();
    RT_FIELD(_username).internal();
    RT_FIELD(_firstName).internal();
    RT_FIELD(_lastName).internal();
    RT_FIELD(_pictureURL).internal();
    RT_FIELD(_facebookId).internal();
    RT_FIELD(_email).internal();
    RT_FIELD(_lastConnectionTime).internal();
    // The C++ type rt::Array does not tell what its elements are, so the element type is stated
    // here.
    RT_FIELD(_apps).internal().type(rt::vectorTypeName("com.corvane.brimsdk.models::BrimApp"));
    RT_FIELD(_loginMethods).internal().type(rt::vectorTypeName("String"));
    c.accessor("canLoginWithSSO", &BrimPotentialAccount::canLoginWithSSO);
    c.accessor("pictureURL", &BrimPotentialAccount::pictureURL);
    c.accessor("facebookId", &BrimPotentialAccount::facebookId);
    c.accessor("email", &BrimPotentialAccount::email);
    c.accessor("lastConnectionTime", &BrimPotentialAccount::lastConnectionTime);
    c.accessor("displayName", &BrimPotentialAccount::displayName);
    c.accessor("shortName", &BrimPotentialAccount::shortName);
}

} // namespace brim
