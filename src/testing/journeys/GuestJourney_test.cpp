// A guest, as a person plays it: "Play now, sign up later" on the welcome screen, the first
// playlists, one picked, and the first quiz played to its result.
#include "testing/journeys/Journeys.h"

namespace brimble::testing {
namespace {

TEST(Journey, AGuestPlaysTheFirstQuizWithoutSigningUp)
{
    ScriptedPlayer player("guest", DevServer::shared());
    player.start();
    playAsGuest(player);
}

} // namespace
} // namespace brimble::testing
