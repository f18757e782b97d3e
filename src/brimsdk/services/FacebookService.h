#pragma once

#include "async/Future.h"
#include "brimsdk/core/BrimModel.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>

namespace brim {

class BrimFacebookProfile;
class IFacebook;

// A small cache of social-network profiles of people the platform may not know yet, fetched
// through the device's social-network binding and fresh for one day after each fetch.
class FacebookService {
public:
    // Seconds.
    static constexpr double FACEBOOK_PROFILE_EXPIRATION_TIME = 86400;

    explicit FacebookService(std::shared_ptr<IFacebook> facebook);

    const ModelSignalPtr addedFbProfile;
    const ModelSignalPtr updatedFbProfile;
    const ModelSignalPtr removedFbProfile;
    const ModelSignalPtr changedFbProfile;

    // From the cache while fresh, else fetched; null when the answer carries no id. A binding
    // that never answers leaves the future pending.
    brimble::FuturePtr<std::shared_ptr<BrimFacebookProfile>> getFacebookProfile(
        const std::string& facebookId, const rt::Value& fields = rt::Value::null());
    std::shared_ptr<BrimFacebookProfile> getCachedFacebookProfile(const std::string& facebookId) const;
    // "facebookId", else "id" (copied into "facebookId"); null without one.
    std::shared_ptr<BrimFacebookProfile> processFacebookProfileData(
        const rt::Value& profData, bool setUpdateTime = false, bool dispatchNow = false);

    const std::shared_ptr<IFacebook>& facebook() const { return _facebook; }

private:
    std::shared_ptr<IFacebook> _facebook;
};

} // namespace brim
