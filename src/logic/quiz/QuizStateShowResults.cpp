#include "logic/quiz/QuizStateShowResults.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/User.h"
#include "logic/quiz/QuizMachine.h"
#include "logic/quiz/QuizPresenter.h"
#include "runtime/display/DisplayObject.h"

#include <string>

namespace brimble {

namespace {
constexpr std::string_view EXITS[3] = {QuizStateShowResults::RETURN_TO_HOME_SCREEN,
    QuizStateShowResults::GO_TO_NEXT_CHALLENGE, QuizStateShowResults::CONTINUE_PVP};
}

void QuizStateShowResults::onEnter(const rt::Value&)
{
    const auto& presenter = getPresenter();
    const bool first = presenter->getIsFirstChallenge();
    // The last round shown again before the player's turn was ranked by the servers when it was
    // played, maybe in a week gone by: only a round just played can beat the week's best.
    rt::Value newHighscore = presenter->isPreviousQuiz()
        ? rt::Value::null()
        : updateUserBestWeeklyScore(static_cast<std::int32_t>(presenter->userQuizScore()));
    auto screens = game ? game->screenManager() : nullptr;
    if (!screens)
        return;
    // The screen built, not the one shown: it may wait under a page the player opened meanwhile.
    auto screen = screens->showResultScreen(presenter, newHighscore, false, first, false);
    if (!screen)
        return;
    _screen = screen;
    for (int i = 0; i < 3; ++i) {
        std::string name(EXITS[i]);
        _listeners[i] = screen->addEventListener(name, guarded([this, name] { onResultsScreenDone(name); }));
    }
}

void QuizStateShowResults::onResultsScreenDone(const std::string& eventName)
{
    // The listeners go first: the owner may drop this machine while it hears the news.
    destroy();
    quizMachine()->leaveQuizResults.dispatch(eventName);
}

rt::Value QuizStateShowResults::updateUserBestWeeklyScore(std::int32_t score)
{
    auto user = game ? game->getUser() : nullptr;
    if (!user || user->getBestWeeklyScore() >= score)
        return rt::Value::null();
    rt::Value result = rt::Value::object(
        {{"oldScore", user->getBestWeeklyScore()}, {"newScore", score}, {"fbid", user->getFacebookId()}});
    user->setBestWeeklyScore(score);
    return result;
}

void QuizStateShowResults::destroy()
{
    if (auto screen = _screen.lock())
        for (int i = 0; i < 3; ++i)
            if (_listeners[i])
                screen->removeEventListener(EXITS[i], _listeners[i]);
    for (auto& id : _listeners)
        id = 0;
    _screen.reset();
}

} // namespace brimble
