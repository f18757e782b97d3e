/*
 * Wires up the states of one game against an opponent and starts it. The constructor creates the
 * model and the states, links them by named triggers and enters Init; from then on the fired
 * triggers move the game along. Disposal passes on to the states and to both quiz machines.
 */
#include "logic/pvp/PvpMachine.h"

#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvpStateFinished.h"
#include "logic/pvp/PvpStateInit.h"
#include "logic/pvp/PvpStateNewChallengeScreen.h"
#include "logic/pvp/PvpStatePickAPlaylist.h"
#include "logic/pvp/PvpStatePlayQuiz.h"
#include "logic/pvp/PvpStatePostPlayQuiz.h"
#include "logic/pvp/PvpStatePrepareQuiz.h"
#include "logic/pvp/PvpStateShowPreviousResults.h"
#include "logic/quiz/QuizMachine.h"

namespace brimble {

PvpMachine::PvpMachine(const rt::Value& opponentData, bool forcePickAPlaylist, bool offerAccepted)
    : _pvpModel(std::make_shared<PvPModel>(opponentData))
{
    _pvpModel->offerAccepted = offerAccepted;
    auto* init = makeState<PvpStateInit>();
    auto* newChallenge = makeState<PvpStateNewChallengeScreen>();
    auto* previous = makeState<PvpStateShowPreviousResults>();
    auto* pick = makeState<PvpStatePickAPlaylist>();
    auto* prepare = makeState<PvpStatePrepareQuiz>();
    auto* play = makeState<PvpStatePlayQuiz>();
    auto* post = makeState<PvpStatePostPlayQuiz>();
    auto* finished = makeState<PvpStateFinished>();
    // Kept so that dispose() can reach the states by their own type.
    _pvpStates = {init, newChallenge, previous, pick, prepare, play, post, finished};

    init->addTransition(std::string(TRIGGER_SHOW_NEW_CHALLENGE_SCREEN), newChallenge);
    init->addTransition(std::string(TRIGGER_PICK_A_PLAYLIST), pick);
    init->addTransition(std::string(TRIGGER_PREPARE_QUIZ), prepare);
    newChallenge->addTransition(std::string(TRIGGER_PREPARE_QUIZ), prepare);
    pick->addTransition(std::string(TRIGGER_PREPARE_QUIZ), prepare);
    prepare->addTransition(std::string(TRIGGER_PLAY_QUIZ), play);
    prepare->addTransition(std::string(TRIGGER_SHOW_PREVIOUS_RESULTS), previous);
    previous->addTransition(std::string(TRIGGER_PLAY_QUIZ), play);
    play->addTransition(std::string(TRIGGER_GO_TO_POST_PLAY_QUIZ), post);
    // The one way back: after posting, the player can pick a playlist for another round.
    post->addTransition(std::string(TRIGGER_PICK_A_PLAYLIST), pick);
    post->addTransition(std::string(TRIGGER_FINISHED), finished);

    // Has to be last: Init moves on at once, so the model flag and the transitions must already be
    // in place.
    doTransition(init, rt::Value(forcePickAPlaylist));
}

PvpMachine::~PvpMachine()
{
    // Inside a destructor this runs the version of this class, even for a derived machine.
    dispose();
}

void PvpMachine::dispose()
{
    // An explicit dispose() is followed by the one from the destructor, so the second call must do
    // nothing.
    if (_disposed)
        return;
    _disposed = true;
    for (auto* state : _pvpStates)
        state->dispose();
    if (currentQuizMachine)
        currentQuizMachine->dispose();
    if (prevQuizMachine)
        prevQuizMachine->dispose();
}

} // namespace brimble
