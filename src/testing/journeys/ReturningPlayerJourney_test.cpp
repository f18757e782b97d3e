// A returning player, as a person plays it: the home screen with its opponents by name, a
// challenge accepted and played, its result, the next round sent, and the next quiz starting at
// once; back home, the rows still name the opponents.
#include "testing/journeys/Journeys.h"

#include <algorithm>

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

// The round the returning player started against Theo ended in a tie, which its creator sees
// before the next turn as won; the pairing counted it so, and the weekly score rolls on to it.
TEST(Journey, AReturningPlayerSeesTheirTiedRoundWonBeforeTheNextTurn)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    ScriptedPlayer player("returning-player-tie", server, returningPlayer(server, seeded));
    player.start();
    player.waitForScreen("PvpListScreen", 90000);
    player.waitForText("Theo B.");
    player.tapForScreen("Play", "QuizResultScreen", 60000);
    player.tap("Next");
    player.tap("Next", 60000);
    player.waitForText("You won");
    player.tap("Next");
    player.waitForText("This week's score");
    player.idle(1000);
    // Theo's count stays at 0 and the player's rolls from 0 to 1, both in numbers (the time
    // left in the week shows in pairs of digits).
    const auto texts = player.textsOnScreen();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "0"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1"), 1);
}

} // namespace
} // namespace brimble::testing
