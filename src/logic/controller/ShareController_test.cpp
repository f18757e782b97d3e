/*
 * Checks the share controller's text helpers: handles made from an artist's name, the mailto link
 * and the profile link. Tables of input and expected output drive the first two tests; the third
 * signs a user into a fake game, because the link takes its id from there.
 */
#include "logic/controller/ShareController.h"

#include "logic/User.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// Matching is case-sensitive, so "Feat." stays inside one handle, as does the slash of "AB/CD". An
// empty part still yields a bare "@".
TEST(ShareControllerTest, ArtistHandlesSplitAtTheSeparatorsOnly)
{
    rt::testing::ManualLoop loop;
    ShareController share;
    struct Case {
        const char* artist;
        const char* handles;
    } cases[] {
        {"The Reds & Blue Band", "@TheReds, @BlueBand"},
        {"Alpha feat. Beta Gamma", "@Alpha, @BetaGamma"},
        {"Alpha ft. Beta", "@Alpha, @Beta"},
        {"Alpha and Beta", "@Alpha, @Beta"},
        {"Alpha feat Beta", "@Alpha, @Beta"},
        {"AB/CD", "@AB/CD"},
        {"Alpha Feat. Beta", "@AlphaFeat.Beta"},
        {" & Alpha", "@, @Alpha"},
        {"", "@"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(share.formatArtistForTwitter(c.artist), c.handles) << c.artist;
}

TEST(ShareControllerTest, TheMailRecipientCannotAddHeaders)
{
    struct Case {
        const char* email;
        const char* start;
    } cases[] {
        {"%20", "mailto:%20?subject=S&body="},
        {"friend@example.org", "mailto:friend@example.org?subject=S&body="},
        {"a@b.c?bcc=x@y.z&subject=spam", "mailto:a@b.c%3Fbcc%3Dx@y.z%26subject%3Dspam?subject=S&body="},
    };
    for (const auto& c : cases) {
        std::string link = ShareController::mailtoLink(c.email, "S", "line 1\nline 2");
        EXPECT_EQ(link.substr(0, std::string(c.start).size()), c.start) << c.email;
        // The encoded body is 19 characters long: a space becomes %20 and the newline %0A.
        EXPECT_EQ(link.substr(link.size() - 19), "line%201%0Aline%202");
    }
}

TEST(ShareControllerTest, TheProfileLinkIsOneEncodedSegment)
{
    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    game.user = std::make_shared<User>();
    // Left unencoded, the slashes would start new segments and the question mark a query.
    game.user->setUserId("a/../b?c");
    ShareController share;
    EXPECT_EQ(share.profileLink(), "https://www.brimble.example/profile/a%2F..%2Fb%3Fc");
}

} // namespace
} // namespace brimble
