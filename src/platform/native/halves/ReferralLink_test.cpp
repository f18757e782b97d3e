// Referral links followed through the local web service's chains.
#include "platform/native/halves/ReferralLink.h"

#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <optional>

namespace brimble::native {
namespace {

using brimble::testing::DevServer;

// Runs one chain per case and checks both the address handed on and how many requests the server
// saw, which tells a chain that stopped early from one that went on too long.
TEST(ReferralLinkChainTest, OnlyAChainReachingTheStoreDomainOpens)
{
    rt::testing::ManualLoop loop;
    DevServer& server = DevServer::shared();
    rt::URLRequestDefaults::setCAFile(server.caFile());
    const std::string web = server.url("web");
    const std::string store = "https://itunes.apps.localhost/app/id42";
    // The body is put together by hand without escaping, so codes and locations must hold no
    // quotes or backslashes. An empty location is sent as null.
    auto seed = [&](const std::string& code, const std::string& location) {
        server.control("POST", "/web/referrals",
            R"({"code":")" + code + R"(","location":)" + (location.empty() ? "null" : "\"" + location + "\"") + "}");
    };
    seed("two-a", web + "/referral/two-b");
    seed("two-b", store);
    seed("none", "");
    seed("elsewhere", web + "/app/id42"); // a page, not a redirect: the chain ends off the store
    seed("loop", web + "/referral/loop");
    seed("relative", "two-b"); // beside the address that sent it
    struct Case {
        std::string code;
        std::optional<std::string> opened;
        int requests;
    };
    // The store address is handed on and not requested, so "two-a" costs two requests: its own and
    // the one for "two-b". "unknown" is never seeded and ends at its first reply.
    const Case cases[] = {
        {"two-a", store, 2},
        {"relative", store, 2},
        {"none", std::nullopt, 1},
        {"elsewhere", std::nullopt, 2},
        {"loop", std::nullopt, ReferralLink::MAX_HOPS},
        {"unknown", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        // Taken after the seeding and anew for each case, so that only this chain's requests are
        // counted.
        int64_t mark = server.logMark();
        bool done = false;
        std::optional<std::string> opened;
        auto link = ReferralLink::follow(
            web + "/referral/" + c.code, "apps.localhost", [&](const std::string& url) { opened = url; });
        // Once the strong pointer is dropped, the chain's own reference is what keeps it alive,
        // and expiry shows that it has ended. Waiting for that also keeps the callback from
        // outliving the local it writes to.
        std::weak_ptr<ReferralLink> weak = link;
        link.reset();
        done = loop->runUntil([&] { return weak.expired(); });
        EXPECT_TRUE(done) << c.code;
        EXPECT_EQ(opened, c.opened) << c.code;
        EXPECT_EQ(server.log(mark, "web").size(), static_cast<size_t>(c.requests)) << c.code;
    }
    rt::URLRequestDefaults::setCAFile("");
}

TEST(ReferralLinkChainTest, ARelativeLocationIsTakenAgainstTheAddressThatSentIt)
{
    // The port must survive, while the last segment "here" and the query are dropped unless the
    // location is itself a query. Two folders lie above the page, so the case with four ".."
    // climbs past the root.
    const std::string base = "https://web.local:8443/referral/a/here?x=1";
    struct Case {
        const char* location;
        const char* resolved;
    };
    for (const Case& c : {Case {"https://other.example/x", "https://other.example/x"},
             Case {"//other.example/x", "https://other.example/x"}, Case {"/top", "https://web.local:8443/top"},
             Case {"next", "https://web.local:8443/referral/a/next"},
             Case {"./next?y=2", "https://web.local:8443/referral/a/next?y=2"},
             Case {"../up", "https://web.local:8443/referral/up"},
             Case {"../../../../far", "https://web.local:8443/far"},
             Case {"?y=2", "https://web.local:8443/referral/a/here?y=2"}}) {
        EXPECT_EQ(ReferralLink::resolved(base, c.location), c.resolved) << c.location;
    }
    // A base without a path has no folder to go beside, and the slash is put in.
    EXPECT_EQ(ReferralLink::resolved("https://web.local", "next"), "https://web.local/next");
}

} // namespace
} // namespace brimble::native
