#pragma once

#include <cstdint>
#include <memory>

namespace rt {
class MovieClip;
class TextField;
} // namespace rt

namespace brimble {

class QuizPresenter;
class TextNumberAnimator;

// Both players' scores on the intro's two panels: counted up as each answer is scored, the leader's panel lit
// once the opponent has played (or the opponent's wait read in its place), and the player's panel lifted over
// the dark overlay of the results, then put back.
class QuizScoreBoard {
public:
    QuizScoreBoard();
    ~QuizScoreBoard();
    QuizScoreBoard(const QuizScoreBoard&) = delete;
    QuizScoreBoard& operator=(const QuizScoreBoard&) = delete;

    // The panels of `intro`, both scores at 0.
    void attach(const std::shared_ptr<rt::MovieClip>& intro);
    // As the quiz starts: the scores so far, or the opponent's wait when the opponent has not played.
    void start(const QuizPresenter& presenter);
    // A question's results: the scores counted to these, the player's panel lifted into `zone`.
    void show(std::uint32_t playerScore, std::uint32_t opponentScore, const QuizPresenter* presenter,
        const std::shared_ptr<rt::MovieClip>& zone);
    // The results over: the player's panel back on the intro where it stands.
    void putBack(const std::shared_ptr<rt::MovieClip>& zone);
    // The player's panel, wherever it stands.
    std::shared_ptr<rt::MovieClip> playerPanel() const;

private:
    std::shared_ptr<rt::MovieClip> _intro;
    // Found at the first results; lifted into the zone and back from then on.
    std::shared_ptr<rt::MovieClip> _playerPanel;
    std::unique_ptr<TextNumberAnimator> _player;
    std::unique_ptr<TextNumberAnimator> _opponent;
};

} // namespace brimble
