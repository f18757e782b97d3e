#include "Call.h"
#include "Realtime.h"
#include "Service.h"
#include "Services.h"

namespace devserver {

// The "realtime" service: the publish/subscribe service: long-poll subscribe and time.
void installRealtime(Service& service)
{
    service.routes().add(
        "GET", "/subscribe/*", [](Call& call) { return realtimeSubscribe(call.app, call.request.target); },
        Router::Holds::Waits);
    service.routes().add("GET", "/time/0",
        [](Call&) { return Reply::json(nlohmann::ordered_json::array({std::stoll(realtimeNow())})); });
}

} // namespace devserver
