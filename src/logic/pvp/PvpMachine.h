#pragma once

#include "logic/statemachine/StateMachine.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string_view>
#include <vector>

namespace brimble {

class PvPModel;
class PvpStateBase;
class QuizMachine;

// One game against one opponent, from its start until the player leaves the result screen: a
// received challenge to look at, a playlist to choose, the quiz fetched, the previous round's
// results, the quiz played and posted, then the next challenge or the home screen.
class PvpMachine : public StateMachine {
public:
    static constexpr std::string_view TRIGGER_SHOW_NEW_CHALLENGE_SCREEN = "showNewChallengeScreen";
    static constexpr std::string_view TRIGGER_PREPARE_QUIZ = "prepareQuiz";
    static constexpr std::string_view TRIGGER_SHOW_PREVIOUS_RESULTS = "showPreviousResults";
    static constexpr std::string_view TRIGGER_PICK_A_PLAYLIST = "pickAPlaylist";
    static constexpr std::string_view TRIGGER_PLAY_QUIZ = "doPlayQuiz";
    static constexpr std::string_view TRIGGER_GO_TO_POST_PLAY_QUIZ = "goToPostPlayQuiz";
    static constexpr std::string_view TRIGGER_FINISHED = "finished";

    // Builds the model and the states, then enters Init, which moves on at once. `offerAccepted`:
    // the received challenge was already taken up where it was offered.
    PvpMachine(const rt::Value& opponentData, bool forcePickAPlaylist, bool offerAccepted = false);
    ~PvpMachine() override;

    virtual const std::shared_ptr<PvPModel>& pvpModel() const { return _pvpModel; }
    void fire(std::string_view trigger, const rt::Value& data = rt::Value::null())
    {
        handleTrigger(std::string(trigger), data);
    }
    // A replaced machine: its states leave the class signals and screens, its quiz machines stop
    // their timers. A result post under way still completes.
    void dispose() override;
    bool isDisposed() const { return _disposed; }

    std::shared_ptr<QuizMachine> currentQuizMachine;
    std::shared_ptr<QuizMachine> prevQuizMachine;

private:
    std::shared_ptr<PvPModel> _pvpModel;
    std::vector<PvpStateBase*> _pvpStates;
    bool _disposed {false};
};

} // namespace brimble
