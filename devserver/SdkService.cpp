#include "App.h"
#include "Call.h"
#include "SdkAds.h"
#include "SdkAnalytics.h"
#include "SdkAttribution.h"
#include "SdkGameCenter.h"
#include "SdkPush.h"
#include "Service.h"
#include "Services.h"

namespace devserver {

// The "sdk" service: the analytics SDK's collector. The client's simulated SDK posts its
// records here in batches.
void installSdk(Service& service)
{
    service.routes().add("POST", "/analytics/batch", [](Call& call) {
        nlohmann::json batch = nlohmann::json::parse(call.body, nullptr, false);
        if (batch.is_discarded())
            return Reply::error(400, "the body must be JSON");
        try {
            nlohmann::ordered_json body;
            body["stored"] = SdkAnalytics(call.app.database()).store(batch);
            return Reply::json(body);
        } catch (const SdkAnalyticsError& e) {
            return Reply::error(400, e.what());
        }
    });
    // Game Center's players, scores and achievements, and the install attribution's trackings.
    installSdkGameCenter(service);
    installSdkAttribution(service);
    // The ad network of the simulated ad-mediation SDK.
    service.routes().add("GET", "/ads/fill", [](Call& call) { return SdkAds::fill(call); });
    service.routes().add("GET", "/ads/landing", [](Call& call) { return SdkAds::landing(call); });
    // The push gateway: the simulated phone waits here for the pushes queued for its token.
    service.routes().add(
        "GET", "/push/wait", [](Call& call) { return pushWait(call.app, call.query); }, Router::Holds::Waits);
}

} // namespace devserver
