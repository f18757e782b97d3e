#include "logic/pvp/PvpStateFinished.h"

#include "core/seams/IGame.h"
#include "logic/User.h"
#include "logic/controller/QuizController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvpMachine.h"

namespace brimble {

void PvpStateFinished::onEnter(const rt::Value&)
{
    // On the next-challenge path the next game has already started: its flag stays.
    QuizController* quiz = QuizController::instance();
    if (quiz && quiz->pvpStateMachine().get() == getMachine())
        quiz->pvpActive = false;
    auto user = game && game->session() ? game->session()->getUser() : nullptr;
    if (user)
        user->isFirstTimePlaying = false;
}

} // namespace brimble
