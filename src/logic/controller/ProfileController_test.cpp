/*
 * Checks the profile controller against a fake game and a recording screen manager, with no real
 * server. The tests read a future's outcome as text through failureOf and cover name refusals, the
 * end of a likes page and unsent reports.
 */
#include "logic/controller/ProfileController.h"

#include "async/TriggerFuture.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brimble {
namespace {

// Gives "<pending>" while the future has no result, "" on success and the failure's text
// otherwise, so a check that should fail at once also catches a future left open.
std::string failureOf(const FuturePtr<rt::Value>& future)
{
    std::string out = "<pending>";
    future->onResult([&](const Either<Failure, rt::Value>& r) { out = r.isRight() ? "" : r.left().toString(); });
    return out;
}

class ProfileControllerTest : public ::testing::Test {
protected:
    ProfileControllerTest() { game.screens = screens; }
    rt::testing::ManualLoop loop;
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    testing::FakeGame game;
    ProfileController profiles;
};

TEST_F(ProfileControllerTest, TheReservedPrefixIsRefusedBeforeAnyRequest)
{
    // The first two rows show that the reserved prefix is matched by case: "Kiv_abc" passes that
    // rule and falls to the first-character one. "ab" and "a" mark the shortest accepted length,
    // two.
    struct Case {
        const char* name;
        const char* error;
    } cases[] {
        {"kiv_abc", "ALREADY_TAKEN"},
        {"Kiv_abc", "usernameFirstCharacterError"},
        {"brim_someone", "usernameBrim_ReservedError"},
        {"ab", ""},
        {"a", "usernameTooShort"},
        {"a-b", "usernameDefaultFormatError"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(profiles.validateUsername(c.name, false)), c.error) << c.name;
    // With the availability check too: refused at once, nothing asked of the server.
    EXPECT_EQ(failureOf(profiles.validateUsername("kiv_abc", true)), "ALREADY_TAKEN");
    // A save stops at the first check: no loading screen, the taken-name popup.
    EXPECT_EQ(failureOf(profiles.updateProfile(nullptr, "kiv_x", "text")), "ALREADY_TAKEN");
    // The null details passed above are harmless only because the name check ends the save first.
    EXPECT_EQ(std::count(game.calls.begin(), game.calls.end(), "showLoadingScreen"), 0);
}

TEST_F(ProfileControllerTest, EveryPageOutcomeClearsTheBeingUpdatedMark)
{
    auto details = std::make_shared<ProfileDetails>(rt::JSON::parse(R"({"id":"p","userLikes":["s1","s2"]})"));
    // In turn: a failed call, a reply without "data", and a reply whose "data" is text instead of
    // a list.
    const Either<Failure, rt::Value> outcomes[] {
        Either<Failure, rt::Value>::Left(Failure(rt::Value("IO_ERROR"))),
        Either<Failure, rt::Value>::Right(rt::JSON::parse(R"({"other":1})")),
        Either<Failure, rt::Value>::Right(rt::JSON::parse(R"({"data":"not a list","total":["s1","s2"]})")),
    };
    for (const auto& outcome : outcomes) {
        // Set again for each outcome, since the previous round cleared it.
        details->setIsBeingUpdated(true);
        profiles.onAdditionalSongDetailsReceived(outcome, details, "AllLikesFetch");
        EXPECT_FALSE(details->getIsBeingUpdated());
    }
    EXPECT_TRUE(details->getLikes().empty()) << "a page that is no list adds nothing";
}

TEST_F(ProfileControllerTest, AReportWithoutASocialNetworkIdFailsUnsent)
{
    EXPECT_EQ(failureOf(profiles.reportProfile(std::nullopt)), "GENERIC_ERROR");
    EXPECT_EQ(failureOf(profiles.reportProfile(std::string())), "GENERIC_ERROR");
}

} // namespace
} // namespace brimble
