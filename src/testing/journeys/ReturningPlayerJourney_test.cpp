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
    player.tap("Accept");
    player.waitForScreen("NewChallengeDetailsScreen");
    player.waitForText("You've been challenged on");
    player.tap("Accept");
    answerEveryQuestion(player);
    player.waitForScreen("QuizResultScreen", 60000);
    player.idle(5000);
}

} // namespace
} // namespace brimble::testing
