#pragma once

#include "async/Listener.h"
#include "logic/pvp/PvpStateBase.h"

#include <cstdint>
#include <optional>
#include <string>

namespace brimble {

// Plays the round through the current quiz machine and posts the player's answers
// ("quiz/finish/"), once more after a first failure.
class PvpStatePlayQuiz : public PvpStateBase {
public:
    using PvpStateBase::PvpStateBase;
    void onEnter(const rt::Value& data) override;
    void onExit(const rt::Value& data) override;
    void dispose() override;
    virtual void onQuizFinished();
    virtual void sendQuizResult();
    virtual rt::Value getQuizResult() const;
    virtual void updateUserGenreMastery(const std::optional<std::string>& genreId, std::int32_t quizMasteryXp);

    // The post's handlers hold what they need themselves: the post completes even after the
    // machine that sent it was replaced.
    static void onQuizResultSent(IGame* game, const std::optional<std::string>& opponentId, const rt::Value& reply);
    static void onQuizResultFail(IGame* game, const rt::Value& body);
    static void onQuizResultFailAgain(IGame* game);

private:
    Listener<>::Ref _finishedListener;
};

} // namespace brimble
