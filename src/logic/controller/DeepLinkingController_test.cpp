/*
 * Feeds paths and URLs to a DeepLinkingController and checks where each ends up: as the pending
 * local link, as the pending remote link for the game server, or nowhere. A matching link stays
 * pending until a player is signed in, so tests can inspect it before anything opens. Screens that
 * do open are read from the fixture's recorded calls.
 */
#include "logic/controller/DeepLinkingController.h"

#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/controller/deeplinks/DeepLink.h"
#include "testing/logic/DeepLinkTestFixture.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class DeepLinkingControllerTest : public testing::DeepLinkTestFixture {
protected:
    ~DeepLinkingControllerTest() override { GameConfig::resetForTesting(); }
    std::shared_ptr<DeepLinkingController> controller {DeepLinkingController::create()};
};

TEST_F(DeepLinkingControllerTest, StripsOnlyTheGamesPrefixesAtTheStart)
{
    // The web host is listed as a canvas host too, which is why its /facebook/canvas URL below
    // loses the prefix. That URL has no /open after canvas, so /shop/coins is all that remains.
    GameConfig::setDeepLinkCanvasHosts({GameConfig::webHost(), "apps.social.example"});
    const std::string web = GameConfig::webHost();
    // A host put into a pattern with its dot unescaped would match this one as well, because a
    // bare dot stands for any character.
    std::string dotless = web;
    dotless[dotless.find('.')] = 'x';
    struct Case {
        std::string url;
        std::string stripped;
    };
    const Case cases[] = {
        {"brimble://open/challenge/facebookId_1", "/challenge/facebookId_1"},
        {"brimble://challenge/42", "/challenge/42"},
        {"brimble-premium://open/profile/me", "/profile/me"},
        {"BRIMBLE://open/profile/me", "/profile/me"},
        {"https://" + web + "/open/profile/me", "/profile/me"},
        {"HTTP://" + web + "/open/profile/me", "/profile/me"},
        {"https://apps.social.example/facebook/canvas/open/profile/me", "/profile/me"},
        {"http://" + web + "/facebook/canvas/shop/coins", "/shop/coins"},
        // Left alone: other hosts, a prefix in mid-text, the web host with its dot replaced.
        {"https://evil.example/facebook/canvas/profile/me", "https://evil.example/facebook/canvas/profile/me"},
        {"https://evil.example/open/profile/me", "https://evil.example/open/profile/me"},
        {"/x/brimble://open/profile/me", "/x/brimble://open/profile/me"},
        {"https://" + dotless + "/open/profile/me", "https://" + dotless + "/open/profile/me"},
        {"/profile/me", "/profile/me"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(DeepLinkingController::stripPrefix(c.url), c.stripped);
    }
}

TEST_F(DeepLinkingControllerTest, ALinkWaitsForTheSignInAndRunsOnce)
{
    controller->setPath("brimble://open/profile/me");
    ASSERT_NE(controller->pendingLocalLink(), nullptr);
    EXPECT_TRUE(screens->calls.empty());
    controller->tryConsumePendingLocalLink();
    EXPECT_TRUE(screens->calls.empty());

    signIn();
    controller->tryConsumePendingLocalLink();
    controller->tryConsumePendingLocalLink();
    EXPECT_EQ(screens->calls, std::vector<std::string> {"showProfileScreen|g1||"});
    EXPECT_EQ(controller->pendingLocalLink(), nullptr);
    // Running the link does not reset the path.
    EXPECT_EQ(controller->path(), "brimble://open/profile/me");
}

// At the game's start and after a sign-out a signed-in platform user is not enough: the link
// waits for both the session and the landing (home, or a new account's first game), whichever
// comes last, then runs once.
TEST_F(DeepLinkingControllerTest, AHeldLinkWaitsForTheSessionAndTheMainScreen)
{
    signIn();
    for (bool sessionFirst : {true, false}) {
        SCOPED_TRACE(sessionFirst ? "session first" : "landed first");
        screens->calls.clear();
        // The second round uses the same controller, so this call must also forget the session
        // start and the landing of the first round; otherwise the link would run before both had
        // come again.
        controller->holdUntilSessionStarts();
        controller->setPath("brimble://open/profile/me");
        controller->tryConsumePendingLocalLink();
        if (sessionFirst)
            controller->sessionStarted();
        else
            controller->landed();
        EXPECT_TRUE(screens->calls.empty());
        ASSERT_NE(controller->pendingLocalLink(), nullptr);
        if (sessionFirst)
            controller->landed();
        else
            controller->sessionStarted();
        EXPECT_EQ(screens->calls, std::vector<std::string> {"showProfileScreen|g1||"});
        EXPECT_FALSE(controller->holding());
        // Once released, a link runs as it comes.
        controller->setPath("brimble://open/profile/7");
        // No consume call is needed: setPath ran the link itself, adding a second recorded call.
        EXPECT_EQ(screens->calls.size(), 2u);
    }
}

TEST_F(DeepLinkingControllerTest, OnlyTheLastUnmatchedLinkGoesToTheServerOnce)
{
    controller->setPath("brimble://somewhere/1");
    controller->setPath("brimble://somewhere/2");
    EXPECT_EQ(controller->consumePendingRemoteLink(), "brimble://somewhere/2");
    EXPECT_EQ(controller->consumePendingRemoteLink(), std::nullopt);
}

TEST_F(DeepLinkingControllerTest, ALinkNoPlaceTakesIsLoggedWithoutItsQueryOrFragment)
{
    std::vector<std::string> lines;
    Logger::setConsole([&lines](const std::string& line) { lines.push_back(line); });
    // In the last row the '?' comes after the '#', so cutting at the '?' alone would leave #frag
    // in the log.
    const struct {
        const char* link;
        const char* shown;
    } rows[] {
        {"brimble://challenge/abc", "brimble://challenge/abc"},
        {"brimble://challenge/abc?userId=7&token=s3cret#top", "brimble://challenge/abc"},
        {"https://elsewhere.example/open/x#frag?not=query", "https://elsewhere.example/open/x"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.link);
        lines.clear();
        controller->setPath(row.link);
        EXPECT_EQ(controller->consumePendingRemoteLink(), row.link) << "the game server still hears of it whole";
        ASSERT_EQ(lines.size(), 1u);
        // The colon marks where the shown link ends: a query left in would stand between the path
        // and the colon, and the search would fail.
        EXPECT_NE(lines[0].find(std::string("no place in the game for the link ") + row.shown + ":"), std::string::npos)
            << lines[0];
        for (const char* hidden : {"?", "#", "s3cret"})
            EXPECT_EQ(lines[0].find(hidden), std::string::npos) << lines[0];
    }
    Logger::resetForTesting();
}

TEST_F(DeepLinkingControllerTest, AMalformedEscapeLeavesTheEarlierPendingLink)
{
    controller->setPath("brimble://challenge/42?userId=7&appId=a");
    auto pending = controller->pendingLocalLink();
    ASSERT_NE(pending, nullptr);
    // %E0%A4 is the first two bytes of a three-byte UTF-8 character, so the query cannot be
    // decoded. The link is then neither made pending nor passed to the server.
    controller->setPath("brimble://challenge/99?userId=%E0%A4");
    EXPECT_EQ(controller->pendingLocalLink(), pending);
    EXPECT_EQ(pending->arguments(), std::vector<std::string> {"42"});
    EXPECT_EQ(pending->queryObject().get("appId").toString(), "a");
    EXPECT_EQ(controller->consumePendingRemoteLink(), std::nullopt);
}

TEST_F(DeepLinkingControllerTest, OverLongOrControlCharacterPathsAreRefused)
{
    // "/profile/me" has 11 characters, so 11 + (2048 - 11) lands exactly on the limit, and one
    // more x makes 2049.
    const std::string longest = "/profile/me" + std::string(DeepLinkingController::MAX_PATH_LENGTH - 11, 'x');
    // The length 9 keeps the NUL, which would otherwise end the literal after the 8 characters of
    // /nowhere. A path that merely matches no link kind goes to the server, so an empty remote
    // link shows a refusal.
    const std::string cases[]
        = {longest + "x", "/profile/me\n", std::string("/nowhere\0", 9), "/nowhere\x7F", "/" + std::string(3000, 'a')};
    for (const auto& path : cases) {
        SCOPED_TRACE(path.size());
        controller->setPath(path);
        EXPECT_EQ(controller->pendingLocalLink(), nullptr);
        EXPECT_EQ(controller->consumePendingRemoteLink(), std::nullopt);
    }
    controller->setPath(longest);
    EXPECT_NE(controller->pendingLocalLink(), nullptr);
}

} // namespace
} // namespace brimble
