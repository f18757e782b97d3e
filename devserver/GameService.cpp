#include "Service.h"
#include "Services.h"

namespace devserver {

// The "game" service: the game server: version check, user calls, quizzes, challenges.
// Its paths are registered here as the client comes to call them.
void installGame(Service&)
{
}

} // namespace devserver
