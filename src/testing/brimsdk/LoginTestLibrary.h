/*
 * Wires the platform library to the shared local server and to fakes for the device, sign-on and
 * social network, afresh for each test. The constructor installs these but leaves the library
 * unconfigured, so a test can seed accounts or prepare the fakes before it calls configure().
 * Futures are then driven to completion with settle(), after which errorOf() tells how they ended.
 * The destructor closes the library and undoes the process-wide settings.
 */
#pragma once

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/services/TrackingService.h"
#include "brimsdk/utils/BrimPasswordUtil.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/brimsdk/AccountsTestLibrary.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brim::testing {

// The platform library against the local platform server, with a real model database, fake
// single sign-on and social network, and helpers to seed accounts and read what was tracked.
class LoginTestLibrary : public ::testing::Test {
protected:
    LoginTestLibrary()
    {
        rt::testing::resetAll();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        anes->setSingleSignOn(sso);
        anes->setFacebook(facebook);
        anes->setDeviceIDProvider(deviceIds);
        anes->setAirCapabilities(std::make_shared<FakeAirCapabilities>());
        anes->setDeviceUtil(std::make_shared<FakeDeviceUtil>());
        // Taken last, so that what earlier tests left in the shared server's log lies before it.
        mark = server.logMark();
    }
    ~LoginTestLibrary() override
    {
        server.clearScripts("platform");
        // Done here because the loop, the storage folder and the fakes are members, destroyed only
        // after this body.
        closeLibrary(loop);
        BrimServerRequest::resetForTesting();
        rt::URLRequestDefaults::setCAFile({});
    }

    void configure()
    {
        BrimSdkConfig::setServerOverride(server.url("platform"));
        auto configured = Brim::config("Brimble", "desktop", "2.4.0", "prod", anes, {}, false, false);
        // ASSERT_TRUE returns from configure() alone: on a timeout the line below is skipped, yet
        // the calling test goes on unless it checks HasFatalFailure().
        ASSERT_TRUE(loop->runUntil([&] { return configured->isComplete(); }));
        Brim::tracking().recordForTesting();
    }

    // True once the future has completed, even by failure; false if it is still pending at the
    // limit.
    template<typename F> bool settle(const F& future)
    {
        return loop->runUntil([&] { return future->isComplete(); }, 15000);
    }
    // The failure's code text, "(succeeded)", or "(pending)".
    template<typename F> static std::string errorOf(const F& future)
    {
        if (!future->isComplete())
            return "(pending)";
        std::string code = "(succeeded)";
        // Relies on a completed future calling back at once, since `code` is a local. Without a
        // failure it keeps "(succeeded)".
        future->onError([&](const brimble::Failure& f) {
            auto e = ServerError::of(f);
            code = e ? e->type().toString() : f.toString();
        });
        return code;
    }

    // A platform account; `body` is the control call's JSON.
    rt::Value seed(const std::string& body) { return rt::JSON::parse(server.control("POST", "/users", body)); }
    static std::string hashOf(const std::string& password) { return BrimPasswordUtil().hash(password); }
    // A made-up name no other test of this run uses.
    static std::string unique(const std::string& stem)
    {
        // One count for all stems: unique("a") then unique("b") give "a1" and "b2".
        static int counter = 0;
        return stem + std::to_string(++counter);
    }

    // The event records the server received since `since`, batch after batch.
    std::vector<rt::Value> receivedEvents(int64_t since) const
    {
        std::vector<rt::Value> events;
        for (const auto& entry : server.log(since, "platform", "/api/tracking/event/batch")) {
            // The field holds a JSON array as text; a request without it counts as an empty batch.
            rt::Value list = rt::JSON::parse(entry.field("eventData").value_or("[]"));
            for (const auto& event : list.asArray()->items)
                events.push_back(event);
        }
        return events;
    }

    brimble::testing::DevServer& server = brimble::testing::DevServer::shared();
    // Declared before the folder and the fakes, so it is destroyed after them.
    rt::testing::ManualLoop loop;
    StorageTestDirectory directory;
    std::shared_ptr<BrimANEManager> anes {std::make_shared<BrimANEManager>()};
    std::shared_ptr<FakeSingleSignOn> sso {std::make_shared<FakeSingleSignOn>()};
    std::shared_ptr<FakeFacebook> facebook {std::make_shared<FakeFacebook>()};
    std::shared_ptr<FakeDeviceIdProvider> deviceIds {std::make_shared<FakeDeviceIdProvider>()};
    int64_t mark {0};
};

} // namespace brim::testing
