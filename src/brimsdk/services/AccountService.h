#pragma once

#include "runtime/values/Value.h"

#include <memory>

namespace brim {

class BrimMe;
class TrackingService;

// The signed-in user's account: the cached user record and its model in the store.
class AccountService {
public:
    explicit AccountService(TrackingService& trackingService);

    // The user of the cached record "brimMyUserData.amf", taken into the store; null when there
    // is no usable record.
    std::shared_ptr<BrimMe> loadMeData();
    // The signed-in user's data as the BrimMe model in the store; null without a user id.
    std::shared_ptr<BrimMe> processMeData(const rt::Value& meData, bool dispatch);
    void purgeMeData();

    TrackingService& trackingService() const { return _trackingService; }

private:
    TrackingService& _trackingService;
};

} // namespace brim
