/*
 * Leaves the state as soon as it is entered by firing one trigger on the machine; the tests run in
 * order and the first match decides.
 */
#include "logic/pvp/PvpStateInit.h"

#include "core/seams/IGame.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/quiz/Quiz.h"

namespace brimble {

void PvpStateInit::onEnter(const rt::Value& data)
{
    const auto& status = getModel()->pvpStatus;
    // A truthy payload forces the playlist choice even when the status already holds a generated
    // quiz. With a falsy payload and no status, both middle tests fail and the last branch makes
    // the same choice.
    if (data.toBoolean()) {
        getMachine()->fire(PvpMachine::TRIGGER_PICK_A_PLAYLIST);
    } else if (status && status->isNewPvPStatus()) {
        // Taken up where it was offered: its own offer screen would only ask again.
        getMachine()->fire(getModel()->offerAccepted ? PvpMachine::TRIGGER_PREPARE_QUIZ
                                                     : PvpMachine::TRIGGER_SHOW_NEW_CHALLENGE_SCREEN);
    } else if (status && status->getQuiz() && status->getQuiz()->isQuizAlreadyGenerated()) {
        getMachine()->fire(PvpMachine::TRIGGER_PREPARE_QUIZ);
        if (game)
            game->logEvent("Take Challenge", rt::Value::null());
    } else {
        getMachine()->fire(PvpMachine::TRIGGER_PICK_A_PLAYLIST);
    }
}

} // namespace brimble
