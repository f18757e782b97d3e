#pragma once

#include "logic/quiz/QuizStateBase.h"
#include "runtime/loop/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace rt {
class Event;
}

namespace brimble {

class Song;

// Scores the player's answer, shows the results of the question, saves the progress, then moves
// to the next question or the end.
class QuizStateAnswer : public QuizStateBase {
public:
    static constexpr std::string_view ID = "quizAnswer";

    using QuizStateBase::QuizStateBase;

    void onEnter(const rt::Value& data) override;
    void onExit(const rt::Value& data) override;
    void dispose() override { removeListeners(); }
    virtual void onUserMasteryIncreased(rt::Event& event);
    virtual void onQuizAnswerDisplayed();
    virtual void postRecentAnswerOnFacebook(const std::shared_ptr<Song>& currentSong, std::int32_t answerTime);

private:
    void removeListeners();

    rt::ListenerId _displayedListener {0};
    rt::ListenerId _masteryListener {0};
};

} // namespace brimble
