/*
 * Looks up social-network profiles in the store and fetches them through the device binding when
 * they are missing or stale. A fetched answer goes through the same processing as other profile
 * data, but is also stamped with the current time, which later lookups measure its age by.
 */
#include "brimsdk/services/FacebookService.h"

#include "async/TriggerFuture.h"
#include "brimsdk/anes/IFacebook.h"
#include "brimsdk/core/BrimFacebookProfile.h"
#include "brimsdk/core/Store.h"
#include "runtime/loop/Loop.h"

namespace brim {

FacebookService::FacebookService(std::shared_ptr<IFacebook> facebook)
    : addedFbProfile(Store::instance().added(BrimFacebookProfile::staticClassInfo()))
    , updatedFbProfile(Store::instance().updated(BrimFacebookProfile::staticClassInfo()))
    , removedFbProfile(Store::instance().removed(BrimFacebookProfile::staticClassInfo()))
    , changedFbProfile(Store::instance().changed(BrimFacebookProfile::staticClassInfo()))
    , _facebook(std::move(facebook))
{
}

brimble::FuturePtr<std::shared_ptr<BrimFacebookProfile>> FacebookService::getFacebookProfile(
    const std::string& facebookId, const rt::Value& fields)
{
    auto result = brimble::TriggerFuture<std::shared_ptr<BrimFacebookProfile>>::create();
    auto cached = getCachedFacebookProfile(facebookId);
    // A negative update time never counts as fresh. The limit is 86400 * 1000 = 86,400,000 ms, and
    // a profile of exactly that age is still served from the store.
    if (cached && cached->updateTime() >= 0
        && rt::now() - cached->updateTime() <= FACEBOOK_PROFILE_EXPIRATION_TIME * 1000) {
        result->complete(cached);
        return result;
    }
    if (!_facebook)
        return result;
    // The callback keeps a plain `this`, so the service must outlive the answer.
    _facebook->getUserInfo(
        facebookId,
        [this, result](const rt::Value& answer) { result->complete(processFacebookProfileData(answer, true, true)); },
        fields);
    return result;
}

std::shared_ptr<BrimFacebookProfile> FacebookService::getCachedFacebookProfile(const std::string& facebookId) const
{
    return Store::instance().getModel<BrimFacebookProfile>(facebookId);
}

std::shared_ptr<BrimFacebookProfile> FacebookService::processFacebookProfileData(
    const rt::Value& profData, bool setUpdateTime, bool dispatchNow)
{
    if (!profData.isObject())
        return nullptr;
    // This writes into the caller's object: the member table below reads only "facebookId", so an
    // "id" is copied there first.
    if (!profData.hasOwn("facebookId") && profData.hasOwn("id"))
        profData.set("facebookId", profData.get("id"));
    rt::Value fbId = profData.get("facebookId");
    if (fbId.isNullish())
        return nullptr;
    Store& store = Store::instance();
    auto profile = store.getModel<BrimFacebookProfile>(fbId.toString());
    if (!profile) {
        profile = std::make_shared<BrimFacebookProfile>(fbId.toString());
        store.updateModel(profile, false, true);
    }
    // Data processed without this flag updates the members but does not make the profile count as
    // newly fetched.
    if (setUpdateTime)
        profile->changeProperty("_updateTime", rt::Value(rt::now()));
    static constexpr std::pair<const char*, const char*> MEMBERS[]
        = {{"username", "_userName"}, {"facebookId", "_facebookID"}, {"first_name", "_firstName"},
            {"last_name", "_lastName"}, {"gender", "_gender"}, {"installed", "_installed"}};
    for (const auto& [member, field] : MEMBERS) {
        if (profData.hasOwn(member))
            profile->changeProperty(field, profData.get(member));
    }
    store.updateModel(profile, dispatchNow, true);
    return profile;
}

} // namespace brim
