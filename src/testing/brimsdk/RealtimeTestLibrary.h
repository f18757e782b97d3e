#pragma once

#include "brimsdk/services/realtime/ChannelClient.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "testing/brimsdk/ChatTestLibrary.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/FakeDeviceServices.h"

#include <string>

namespace brim::testing {

// The library signed in against the local servers, with the channel client pointed at the local
// publish/subscribe service (short holds, so that nothing waits long).
class RealtimeTestLibrary : public ChatServerLibrary {
protected:
    RealtimeTestLibrary()
    {
        // What a client init reads of the device.
        anes->setDeviceIDProvider(std::make_shared<FakeDeviceIdProvider>());
        anes->setAirCapabilities(std::make_shared<FakeAirCapabilities>());
        anes->setDeviceUtil(std::make_shared<FakeDeviceUtil>());
        saved = ChannelClient::serviceSettings();
        std::string url = server.url("realtime");
        ChannelClient::serviceSettings().timeHost = url.substr(url.find("://") + 3);
        ChannelClient::serviceSettings().originSuffix = ".realtime.localhost:" + url.substr(url.rfind(':') + 1);
        server.control("POST", "/realtime/settings", R"({"holdMs":1500})");
        server.clearScripts("realtime");
        subscribeKey = rt::JSON::parse(server.control("GET", "/realtime/key")).get("subscribeKey").toString();
    }
    ~RealtimeTestLibrary() override
    {
        server.clearScripts("realtime");
        ChannelClient::serviceSettings() = saved;
    }

    RealTimeService& realTime() { return RealTimeService::instance(); }
    // The subscribe requests the service received since the mark, as paths.
    std::vector<std::string> subscribes(int64_t since)
    {
        std::vector<std::string> out;
        for (const auto& entry : server.log(since, "realtime")) {
            if (entry.path.starts_with("/subscribe/"))
                out.push_back(entry.path);
        }
        return out;
    }
    // Moves the clock in steps of 10 ms, waiting on real I/O, until `done`.
    bool stepUntil(const std::function<bool()>& done, int steps = 300)
    {
        for (int i = 0; i < steps && !done(); ++i) {
            loop.advance(10);
            loop->runUntil(done, 20);
        }
        return done();
    }

    ChannelClient::ServiceSettings saved;
    std::string subscribeKey;
};

} // namespace brim::testing
