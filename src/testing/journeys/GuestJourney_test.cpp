// A guest, as a person plays it: "Play now, sign up later" on the welcome screen, the first
// playlists, one picked, and the first quiz played to its result.
#include "testing/journeys/Journeys.h"

namespace brimble::testing {
namespace {

TEST(Journey, AGuestPlaysTheFirstQuizWithoutSigningUp)
{
    ScriptedPlayer player("guest", DevServer::shared());
    player.start();
    player.waitForScreen("AuthWelcomeScreen", 60000);
    player.tap("Play now, sign up later");
    // The terms are accepted before a guest plays.
    player.waitForText("Before you play");
    player.tap("I agree");
    playFirstQuiz(player);
    player.waitForScreen("QuizResultScreen", 60000);
}

} // namespace
} // namespace brimble::testing
