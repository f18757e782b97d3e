/*
 * Tests the proxies' announcements, cache limits and purging through their public methods. The
 * fixture's manual loop lets a test move the clock by exact amounts, which the freshness limits
 * need. Most tests count or record callback runs and compare them after each step, so the order of
 * the steps matters.
 */
#include "logic/proxy/MatchProxy.h"
#include "logic/proxy/OffersProxy.h"
#include "logic/proxy/ProfileProxy.h"
#include "logic/proxy/SessionProxy.h"

#include "brimsdk/core/BrimUser.h"
#include "core/log/Logger.h"
#include "logic/ProfileId.h"
#include "logic/User.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/Genre.h"
#include "logic/vo/PresetMessage.h"
#include "logic/vo/ProfileDetails.h"
#include "logic/vo/UserConfig.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

rt::Value json(const std::string& text)
{
    return rt::JSON::parse(text);
}

// With "p-1" and "g-1" the text becomes {"id":"p-1","brimId":"g-1"}; an empty brimId leaves that
// property out. The ids are pasted in unescaped, so they must not contain quotes or backslashes.
std::shared_ptr<ProfileDetails> profile(const std::string& id, const std::string& brimId = "")
{
    std::string text = R"({"id":")" + id + "\"";
    if (!brimId.empty())
        text += R"(,"brimId":")" + brimId + "\"";
    return std::make_shared<ProfileDetails>(json(text + "}"));
}

class ProxiesTest : public ::testing::Test {
protected:
    ProxiesTest()
    {
        // Log lines go to a function that drops them, which keeps them out of the test output.
        Logger::setConsole([](const std::string&) {});
    }
    ~ProxiesTest() override { rt::testing::resetAll(); }

    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory storage;
};

TEST_F(ProxiesTest, CallbacksTakeTheValueOrNothingAndAreRemovedByIdentity)
{
    SessionProxy session;
    std::vector<std::string> heard;
    std::shared_ptr<User> seen;
    ProxyCallback plain([&] { heard.push_back("plain"); });
    auto typed = ProxyCallback::taking<std::shared_ptr<User>>([&](const std::shared_ptr<User>& user) {
        heard.push_back("typed");
        seen = user;
    });
    session.addListener(SessionProxy::onUpdateUser, plain);
    session.addListener(SessionProxy::onUpdateUser, typed);
    session.addListener(SessionProxy::onUpdateUser, plain); // twice: called twice
    EXPECT_EQ(session.getCount(), 3);
    auto user = std::make_shared<User>();
    session.setUser(user);
    EXPECT_EQ(heard, (std::vector<std::string> {"plain", "typed", "plain"}));
    EXPECT_EQ(seen, user);
    heard.clear();
    session.setUser(user); // the same player announces again
    EXPECT_EQ(heard.size(), 3u);

    // Each ProxyCallback built from a callable gets a new identity, so even a lambda with the same
    // body would match nothing here.
    session.removeListener(SessionProxy::onUpdateUser, ProxyCallback([] {})); // another identity: nothing
    EXPECT_EQ(session.getCount(), 3);
    ProxyCallback copy = plain;
    // The copy shares the identity of plain, and both registrations of it go, which leaves typed
    // as the one of three.
    session.removeListener(SessionProxy::onUpdateUser, copy); // a copy is the same callback: both go
    EXPECT_EQ(session.getCount(), 1);
    EXPECT_EQ(session.getAttr("nothing").has_value(), false);
}

TEST_F(ProxiesTest, AnnouncementWalkSurvivesRemovalsAndReachesAdditions)
{
    MatchProxy proxy;
    const std::string_view key = MatchProxy::onUpdateNewChallengesDetails;
    std::vector<std::string> calls;
    // Declared before the lambdas are assigned, since those capture the variables by reference and
    // a has to name itself.
    ProxyCallback a, b, c, d;
    a = ProxyCallback([&] {
        calls.push_back("A");
        proxy.removeListener(key, a); // removes itself
    });
    c = ProxyCallback([&] { calls.push_back("C"); });
    d = ProxyCallback([&] { calls.push_back("D"); });
    b = ProxyCallback([&] {
        calls.push_back("B");
        proxy.addListener(key, c); // added during the walk: still reached
        proxy.removeListener(key, d); // removed before it was reached: not called
    });
    proxy.addListener(key, a);
    proxy.addListener(key, b);
    proxy.addListener(key, d);
    // The list starts as A, B, D. A removes itself, so the position falls from 1 to 0 and B is
    // next. B appends C and removes D at index 1, which is not before the position, so C moves to
    // index 1 and is called.
    proxy.setNewChallengesDetails(rt::Value::newArray());
    EXPECT_EQ(calls, (std::vector<std::string> {"A", "B", "C"}));
    calls.clear();
    proxy.setNewChallengesDetails(rt::Value::newArray());
    // The list was B, C at the start; B adds a second C during the walk, and both are reached.
    EXPECT_EQ(calls, (std::vector<std::string> {"B", "C", "C"}));
}

TEST_F(ProxiesTest, SettersAnnounceByTheirRules)
{
    SessionProxy session;
    MatchProxy match;
    int pvps = 0, bestMatches = 0, configs = 0;
    session.addListener(SessionProxy::onUpdatePvpStatusArray, [&] { ++pvps; });
    session.addListener(SessionProxy::onUpdateUserConfig, [&] { ++configs; });
    match.addListener(MatchProxy::onUpdateBestMatchesDetails, [&] { ++bestMatches; });

    auto list = session.getPvpStatusArray(); // created and kept, not announced
    EXPECT_EQ(session.getPvpStatusArray(), list);
    session.setPvpStatusArray(list);
    EXPECT_EQ(pvps, 0);
    // The copy holds equal contents in a new object, which shows that the setter compares pointers
    // and not elements.
    session.setPvpStatusArray(std::make_shared<SessionProxy::PvPStatusList>(*list)); // same contents, other list
    EXPECT_EQ(pvps, 1);

    rt::Value best = match.getBestMatchesDetails();
    match.setBestMatchesDetails(best);
    EXPECT_EQ(bestMatches, 0);
    // Both arrays are empty, yet the new one has another identity and is announced.
    match.setBestMatchesDetails(rt::Value::newArray());
    EXPECT_EQ(bestMatches, 1);

    session.getUserConfig();
    EXPECT_EQ(configs, 0);
    // A null config changes nothing and is not announced, unlike the object with one nudge message
    // below.
    session.updateUserConfig(rt::Value::null());
    EXPECT_EQ(configs, 0);
    session.updateUserConfig(json(R"({"nudgeMessages":[{"id":"1","text":"hi"}]})"));
    EXPECT_EQ(configs, 1);
    EXPECT_EQ(session.getUserConfig()->getNudgeMessages().size(), 1u);
}

TEST_F(ProxiesTest, MissingPlatformRecordsAndPictures)
{
    SessionProxy session;
    auto ids = std::make_shared<std::vector<std::string>>(std::vector<std::string> {"g-1", "g-2"});
    EXPECT_EQ(session.getMissingBrimDataId(ids), ids); // no record yet: the input itself
    session.setBrimData(std::make_shared<brim::BrimUser>("g-1"));
    auto missing = session.getMissingBrimDataId(ids);
    // Once "g-1" has a record, the answer is a new list with the remaining id, and the input list
    // is left alone.
    EXPECT_NE(missing, ids);
    EXPECT_EQ(*missing, (std::vector<std::string> {"g-2"}));
    EXPECT_TRUE(session.getBrimData("g-1"));
    EXPECT_FALSE(session.getBrimData("g-2"));
    session.addPicUrl("g-1", "https://pic/1");
    EXPECT_EQ(session.getPicUrl("g-1"), "https://pic/1");
    EXPECT_FALSE(session.getPicUrl("g-2"));
}

TEST_F(ProxiesTest, AfterPurgeNobodyHearsANewPlayer)
{
    SessionProxy session;
    int heard = 0;
    session.addListener(SessionProxy::onUpdateUser, [&] { ++heard; });
    session.addPicUrl("g-1", "u");
    session.purge();
    // Purge removes the listener before anything could announce to it, so the count stays at 0.
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(session.getCount(), 0);
    EXPECT_FALSE(session.getPicUrl("g-1"));
    auto user = session.getUser(); // created on demand
    ASSERT_TRUE(user);
    EXPECT_EQ(session.getUser(), user);
    EXPECT_EQ(heard, 0);
}

TEST_F(ProxiesTest, ProfilesStayFreshFor1800SecondsOfTheLoopsWallClock)
{
    ProfileProxy proxy;
    proxy.setProfileDetails(profile("p-1", "g-1"));
    // 1799 seconds is one below the limit, so both look-ups still succeed; the next second brings
    // the age to exactly 1800, which is no longer fresh.
    loop.advance(1799 * 1000.0);
    EXPECT_TRUE(proxy.getProfileDetails("p-1"));
    EXPECT_TRUE(proxy.getProfileDetailsFromGrandoId("g-1"));
    loop.advance(1000);
    EXPECT_FALSE(proxy.getProfileDetails("p-1")); // 1800 s: the entry is emptied
    proxy.setProfileDetails(profile("p-1", "g-1"));
    EXPECT_EQ(proxy.profileDetailsCount(), 1); // an emptied entry still counts as present

    // An expired entry does not stop the scan by platform id.
    proxy.setProfileDetails(profile("p-2", "g-2"));
    loop.advance(1800 * 1000.0);
    proxy.setProfileDetails(profile("p-3", "g-2"));
    // This call empties the expired "p-2", so the scan for "g-2" below can only find "p-3".
    EXPECT_FALSE(proxy.getProfileDetails("p-2"));
    auto found = proxy.getProfileDetailsFromGrandoId("g-2");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getId(), "p-3");
    EXPECT_EQ(proxy.getProfileDetailsFromProfileId(ProfileId::createFromId("p-3")), found);
}

// One player stored under two ids (the game's and the platform's): the look-up by platform id
// takes the profile stored later, whatever the ids' order; storing again keeps an id's place.
TEST_F(ProxiesTest, ThePlatformIdFindsTheProfileStoredLast)
{
    // As text "u-10" sorts before "u-9", so a walk in sorted order would fail one of the first two
    // cases. The third stores "u-10" again and still expects "u-9", because the second store does
    // not move an id.
    const std::vector<std::vector<const char*>> orders {{"u-9", "u-10"}, {"u-10", "u-9"}, {"u-10", "u-9", "u-10"}};
    for (const auto& order : orders) {
        ProfileProxy proxy;
        std::shared_ptr<ProfileDetails> stored;
        for (const char* id : order) {
            auto details = profile(id, "g-same");
            // A null result means the id is new to this proxy, so stored ends up as the last id
            // added for the first time. In the third case it stays at "u-9".
            if (!proxy.getProfileDetails(id))
                stored = details;
            proxy.setProfileDetails(details);
        }
        auto found = proxy.getProfileDetailsFromGrandoId("g-same");
        ASSERT_TRUE(found);
        EXPECT_EQ(found->getId(), stored->getId()) << order.size() << " stores, first " << order.front();
    }
}

TEST_F(ProxiesTest, FiftyOneProfilesAreDroppedOnlyWithTheCollectionFlag)
{
    ProfileProxy proxy;
    for (int i = 0; i < 51; ++i)
        proxy.setProfileDetails(profile("p-" + std::to_string(i)));
    // Without the flag nothing is collected, although 51 entries are above the limit of 50.
    EXPECT_TRUE(proxy.getProfileDetails("p-0"));
    // The same look-up with the flag empties the whole cache first, the requested profile
    // included.
    EXPECT_FALSE(proxy.getProfileDetails("p-0", true));
    EXPECT_EQ(proxy.profileDetailsCount(), 0);
    for (int i = 0; i < 50; ++i)
        proxy.setProfileDetails(profile("p-" + std::to_string(i)));
    EXPECT_TRUE(proxy.getProfileDetails("p-0", true)); // 50 is not above the limit
}

TEST_F(ProxiesTest, OpponentListsAreWholeOrNothing)
{
    ProfileProxy proxy;
    auto three = std::make_shared<ProfileDetails>(json(R"({"id":"p","opponents":[{"id":"a"},{"id":"b"},{"id":"c"}]})"));
    proxy.setOpponentProfileDetailsList(json(R"({"a":{"name":"A"},"b":{"name":"B"}})"));
    // "c" is not cached yet, so the two known opponents are not returned on their own.
    EXPECT_TRUE(proxy.getOpponentProfileDetailsList(three).isNull());
    // Adds to the cached opponents and does not replace them: "a" and "b" are still there for the
    // full answer of three.
    proxy.setOpponentProfileDetailsList(json(R"({"c":{"name":"C"}})"));
    rt::Value all = proxy.getOpponentProfileDetailsList(three);
    ASSERT_TRUE(all.isObject());
    EXPECT_EQ(all.asObject()->size(), 3u);
    loop.advance(1800 * 1000.0);
    EXPECT_TRUE(proxy.getOpponentProfileDetailsList(three).isNull());
    EXPECT_TRUE(proxy.getOpponentProfileDetailsList(nullptr).isNull());
    auto none = std::make_shared<ProfileDetails>(json(R"({"id":"q","opponents":[]})"));
    // A profile without opponents gives an empty object; null is kept for a missing profile or for
    // opponents that are absent or stale.
    EXPECT_EQ(proxy.getOpponentProfileDetailsList(none).asObject()->size(), 0u);
}

TEST_F(ProxiesTest, OffersAnnounceAndPurge)
{
    OffersProxy offers;
    int genres = 0;
    offers.addListener(OffersProxy::onUpdateAllGenreList, [&] { ++genres; });
    auto genre = std::make_shared<Genre>();
    genre->_id = "9";
    offers.setAllGenreList({{"9", genre}});
    Genre on;
    on._id = "9";
    on.activate();
    offers.updatePlaylistActivation(on);
    EXPECT_TRUE(genre->isActivated());
    Genre other;
    other._id = "8";
    offers.updatePlaylistActivation(other);
    // One announcement came from setAllGenreList and one from activating "9"; the unknown "8"
    // added none.
    EXPECT_EQ(genres, 2);
    offers.purge();
    // The reset of the list inside purge is not heard, since the listener was already dropped.
    EXPECT_EQ(genres, 2);
    EXPECT_TRUE(offers.getAllGenreList().empty());
    EXPECT_FALSE(offers.getPowerupsList().has_value());
}

} // namespace
} // namespace brimble
