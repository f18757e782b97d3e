// A returning player, as a person plays it: the home screen with its opponents by name, a
// challenge accepted and played, its result, the next round sent, and the next quiz starting at
// once; back home, the rows still name the opponents.
#include "testing/journeys/Journeys.h"

namespace brimble::testing {
namespace {

TEST(Journey, AReturningPlayerAcceptsPlaysAndSendsTheNextRound)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    ScriptedPlayer player("returning-player", server, returningPlayer(server, seeded));
    player.start();
    player.waitForScreen("PvpListScreen", 90000);
    player.waitForText("Margot F.");
    // The banner strip turns through its slides by itself, each with its own words; a slide
    // is looked at once it has come to rest.
    for (const char* slide : {"Natterly", "hours", "Try it free", "Flickory", "Welcome back"}) {
        player.waitForText(slide, 60000);
        player.idle(400);
    }
    acceptAndPlayChallenge(player);
    player.tap("Send the challenge");
    player.waitForText("You lost");
    player.tap("Next");
    player.waitForText("This week's score");
    // The winner's weekly count rolls on by one; the snapshot shows where it settles.
    player.idle(1000);
    player.tap("Next");
    player.waitForText("Pick a playlist");
    const auto picked = player.logMark();
    player.tap("Blue Lounge");
    // The next round starts at once: the round just seen is not shown again first.
    answerEveryQuestion(player);
    EXPECT_FALSE(player.logged("PvpStateShowPreviousResults", picked));
    // The question may come again when the session's refresh crossed the flag's update: declined.
    if (player.shows("Game Center") && player.tappable("No"))
        player.tap("No");
    player.waitForScreen("QuizResultScreen", 60000);
    player.tap("Send the challenge", 60000);
    player.waitForText("Next challenge");
    player.tapForScreen("homeButton", "PvpListScreen", 60000);
    // Home again, the rows still name the opponents as the platform does, not by their logins.
    player.waitForText("Margot F.");
    EXPECT_FALSE(player.shows("margot_finch"));
    EXPECT_FALSE(player.shows("theo_brandt"));
}

} // namespace
} // namespace brimble::testing
