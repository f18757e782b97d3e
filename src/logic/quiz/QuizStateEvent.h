#pragma once

#include "logic/quiz/Answer.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Value.h"

#include <optional>
#include <string_view>

namespace brimble {

// What the quiz view reports to the quiz states. An answer event carries the tapped answer in
// `answer`; the mastery event carries the experience added in `data`.
class QuizStateEvent : public rt::Event {
public:
    static constexpr std::string_view QUIZ_BEGIN_EVENT = "quizBeginEvent";
    static constexpr std::string_view QUIZ_SONG_PLAY_STARTED = "quizSongPlayStarted";
    static constexpr std::string_view QUIZ_ANSWER_EVENT = "quizAnswerEvent";
    static constexpr std::string_view QUIZ_POWERUP_ATTEMPTED = "quizPowerUpAttempted";
    static constexpr std::string_view QUIZ_USER_MASTERY_INCREASED = "quizUserMasteryIncreased";
    static constexpr std::string_view QUIZ_ANSWER_DISPLAY_COMPLETE = "quizAnswerDisplayComplete";

    explicit QuizStateEvent(std::string_view type, rt::Value data = rt::Value::null())
        : rt::Event(type, false, false)
        , data(std::move(data))
    {
    }

    rt::Value data;
    std::optional<Answer> answer;
};

} // namespace brimble
