#pragma once

#include "logic/quiz/QuizStateBase.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace brimble {

// The result screen, until the player leaves it by one of its three ways.
class QuizStateShowResults : public QuizStateBase {
public:
    static constexpr std::string_view RETURN_TO_HOME_SCREEN = "return_to_home_screen";
    static constexpr std::string_view GO_TO_NEXT_CHALLENGE = "go_to_next_challenge";
    static constexpr std::string_view CONTINUE_PVP = "continue_pvp";

    using QuizStateBase::QuizStateBase;

    void onEnter(const rt::Value& data) override;
    void dispose() override { destroy(); }
    virtual void onResultsScreenDone(const std::string& eventName);
    // Null when the score does not beat the player's best of the week; else the old and new best.
    virtual rt::Value updateUserBestWeeklyScore(std::int32_t score);
    virtual void destroy();

private:
    std::weak_ptr<rt::EventDispatcher> _screen;
    rt::ListenerId _listeners[3] {0, 0, 0};
};

} // namespace brimble
