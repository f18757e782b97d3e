/*
 * Answers from the profile's own fields first and, where these are missing or empty, from the duos
 * of the user with the same id. user() finds that user and remembers it; facebookID, emails and
 * phoneNumbers read its duos through fromDuos, and pictureURL, shortName and displayName build on
 * those. When no source has a value the result is null, an empty list or a question mark.
 */
#include "brimsdk/core/BrimProfile.h"

#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/ModelVectors.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"

#include <algorithm>

namespace brim {

namespace {

bool filled(const std::optional<std::string>& s)
{
    return s && !s->empty();
}

// The non-empty values one field of the user's duos gives, each once, in duo order.
template<typename Get> std::vector<std::string> fromDuos(const std::shared_ptr<BrimUser>& user, Get get)
{
    std::vector<std::string> out;
    if (!user)
        return out;
    for (const auto& duo : user->duos()) {
        const std::optional<std::string>& value = get(*duo);
        // Searching the output itself drops repeats and keeps duo order, so the first value stays
        // the preferred one.
        if (filled(value) && std::find(out.begin(), out.end(), *value) == out.end())
            out.push_back(*value);
    }
    return out;
}

} // namespace

BrimProfile::BrimProfile(std::string identity)
    : BrimModel(std::move(identity))
    , _apps(ModelVectors::of("com.corvane.brimsdk.models::BrimApp"))
{
}

std::shared_ptr<BrimUser> BrimProfile::user() const
{
    // The lock also fails once a remembered user has been destroyed, so that user is looked up
    // anew like one never found.
    if (auto held = _user.lock())
        return held;
    std::shared_ptr<BrimUser> found = Store::instance().getModel<BrimUser>(_id);
    if (!found) {
        // Only the signed-in user's own id is tried as a BrimMe; for other ids a miss above is
        // final for this call.
        auto meId = Brim::meID();
        if (meId && *meId == _id)
            found = Store::instance().getModel<BrimMe>(_id);
    }
    // _user is mutable so that this const getter can remember a hit. A miss is not recorded.
    if (found)
        _user = found;
    return found;
}

std::optional<std::string> BrimProfile::facebookID() const
{
    if (filled(_facebookID))
        return _facebookID;
    // The lambda spells out a reference as its return type; a deduced type would copy the optional
    // for each duo.
    auto ids = fromDuos(user(), [](const BrimDuo& d) -> const std::optional<std::string>& { return d.facebookID(); });
    if (ids.empty())
        return std::nullopt;
    return ids.front();
}

std::optional<std::string> BrimProfile::pictureURL() const
{
    if (filled(_pictureURL))
        return _pictureURL;
    // Asks the getter and not the field, so an id known only from a duo gives a picture too.
    auto fbId = facebookID();
    if (filled(fbId))
        return BrimSdkConfig::graphApiRoot() + *fbId + "/picture/";
    return std::nullopt;
}

std::vector<std::string> BrimProfile::emails() const
{
    return fromDuos(user(), [](const BrimDuo& d) -> const std::optional<std::string>& { return d.email(); });
}

std::vector<std::string> BrimProfile::phoneNumbers() const
{
    return fromDuos(user(), [](const BrimDuo& d) -> const std::optional<std::string>& { return d.phoneNumber(); });
}

std::vector<std::shared_ptr<BrimApp>> BrimProfile::apps() const
{
    std::vector<std::shared_ptr<BrimApp>> out;
    if (!_apps)
        return out;
    // Items that do not convert to a BrimApp are skipped, so the result can be shorter than _apps.
    for (const auto& item : _apps->items) {
        if (auto app = item.as<BrimApp>())
            out.push_back(app);
    }
    return out;
}

bool BrimProfile::hasUsedApp(std::string_view appName) const
{
    for (const auto& app : apps()) {
        // Despite the parameter's name, the text is compared with the app's id, exactly and with
        // regard to case.
        if (app->id() == appName)
            return true;
    }
    return false;
}

std::string BrimProfile::shortName() const
{
    if (filled(_firstName))
        return *_firstName;
    if (filled(_lastName))
        return *_lastName;
    if (filled(_userName))
        return *_userName;
    // The contacts come last because reading them means finding the user and walking its duos.
    auto mails = emails();
    if (!mails.empty())
        return mails.front();
    auto phones = phoneNumbers();
    if (!phones.empty())
        return phones.front();
    return "?";
}

std::string BrimProfile::displayName() const
{
    if (filled(_firstName) && filled(_lastName))
        return *_firstName + " " + *_lastName;
    return shortName();
}

RT_REFLECT(BrimProfile, "com.corvane.brimsdk.models::BrimProfile", BrimModel)
{
    RT_FIELD(_pictureURL).internal();
    RT_FIELD(_location).internal();
    RT_FIELD(_firstName).internal();
    RT_FIELD(_lastName).internal();
    RT_FIELD(_userName).internal();
    RT_FIELD(_facebookID).internal();
    RT_FIELD(_bio).internal();
    RT_FIELD(_birthDate).internal();
    RT_FIELD(_gender).internal();
    RT_FIELD(_apps).internal().type(rt::vectorTypeName("com.corvane.brimsdk.models::BrimApp"));
    RT_FIELD(_lastConnection).internal();
    // Reading pictureURL or facebookID by accessor goes through the fallbacks above, while the
    // underscored fields give the raw stored values.
    c.accessor("user", &BrimProfile::user);
    c.accessor("pictureURL", &BrimProfile::pictureURL);
    c.accessor("location", &BrimProfile::location);
    c.accessor("firstName", &BrimProfile::firstName);
    c.accessor("lastName", &BrimProfile::lastName);
    c.accessor("userName", &BrimProfile::userName);
    c.accessor("facebookID", &BrimProfile::facebookID);
    c.accessor("birthDate", &BrimProfile::birthDate);
    c.accessor("gender", &BrimProfile::gender);
    c.accessor("displayName", &BrimProfile::displayName);
    c.accessor("shortName", &BrimProfile::shortName);
}

} // namespace brim
