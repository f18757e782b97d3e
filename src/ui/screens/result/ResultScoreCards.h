#pragma once

#include "ui/generic/Part.h"
#include "ui/generic/Subscriptions.h"

#include <cstdint>
#include <memory>

namespace rt {
class MovieClip;
} // namespace rt

namespace brimble {

class PvPStatus;
class QuizPresenter;

// Both players' cards on the quiz result: names, pictures, mastery stars and online marks, the
// scores counting up as the song rows come in (or the opponent's wait), and the winner's card lit
// once the list is over. The outro's own pair of cards is filled the same way as it shows them.
class ResultScoreCards : public Part {
public:
    // `result` is the result's art, which holds the pair of cards and the part.
    static std::shared_ptr<ResultScoreCards> create(std::shared_ptr<QuizPresenter> presenter,
        std::shared_ptr<PvPStatus> pvpStatus, const std::shared_ptr<rt::MovieClip>& result);

    // Fills a pair of cards, the result's or the outro's; `displayScore` writes the scores counted so far.
    void fill(const std::shared_ptr<rt::MovieClip>& friendsPanel, const std::shared_ptr<rt::MovieClip>& userPanel,
        bool displayScore);

    // The opponent who has not played yet: the opponent's score reads as waiting.
    void showWaiting();
    // Points to count up on the result's cards.
    void addToCount(std::int32_t user, std::int32_t opponent);
    // One frame of the count-up.
    void countUp();
    bool counted() const { return _userToAdd == 0 && _opponentToAdd == 0; }
    // The list and its likes are over: the winner's card lights up, as `won` says, once the
    // opponent has played.
    void onListOver(bool won);

private:
    ResultScoreCards(std::shared_ptr<QuizPresenter> presenter, std::shared_ptr<PvPStatus> pvpStatus,
        const std::shared_ptr<rt::MovieClip>& result);
    std::shared_ptr<rt::MovieClip> gameResult() const { return _result.lock(); }
    void showUserProfile();
    void showOpponentProfile();

    std::shared_ptr<QuizPresenter> _presenter;
    std::shared_ptr<PvPStatus> _pvpStatus;
    // Weak: the result holds the part.
    std::weak_ptr<rt::MovieClip> _result;
    // Shown so far, and still to count up.
    std::int32_t _userScore {0};
    std::int32_t _opponentScore {0};
    std::int32_t _userToAdd {0};
    std::int32_t _opponentToAdd {0};
    // The cards' taps, heard across stays as the screen's flow is.
    Subscriptions _heard;
};

} // namespace brimble
