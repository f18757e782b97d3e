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

TEST(ReferralLinkChainTest, OnlyAChainReachingTheStoreDomainOpens)
{
    rt::testing::ManualLoop loop;
    DevServer& server = DevServer::shared();
    rt::URLRequestDefaults::setCAFile(server.caFile());
    const std::string web = server.url("web");
    const std::string store = "https://itunes.apps.localhost/app/id42";
    auto seed = [&](const std::string& code, const std::string& location) {
        server.control("POST", "/web/referrals",
            R"({"code":")" + code + R"(","location":)" + (location.empty() ? "null" : "\"" + location + "\"") + "}");
    };
    seed("two-a", web + "/referral/two-b");
    seed("two-b", store);
    seed("none", "");
    seed("elsewhere", web + "/app/id42"); // a page, not a redirect: the chain ends off the store
    seed("loop", web + "/referral/loop");
    struct Case {
        std::string code;
        std::optional<std::string> opened;
        int requests;
    };
    const Case cases[] = {
        {"two-a", store, 2},
        {"none", std::nullopt, 1},
        {"elsewhere", std::nullopt, 2},
        {"loop", std::nullopt, ReferralLink::MAX_HOPS},
        {"unknown", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        int64_t mark = server.logMark();
        bool done = false;
        std::optional<std::string> opened;
        auto link = ReferralLink::follow(web + "/referral/" + c.code, "apps.localhost", [&](const std::string& url) {
            opened = url;
        });
        std::weak_ptr<ReferralLink> weak = link;
        link.reset();
        done = loop->runUntil([&] { return weak.expired(); });
        EXPECT_TRUE(done) << c.code;
        EXPECT_EQ(opened, c.opened) << c.code;
        EXPECT_EQ(server.log(mark, "web").size(), static_cast<size_t>(c.requests)) << c.code;
    }
    rt::URLRequestDefaults::setCAFile("");
}

} // namespace
} // namespace brimble::native
