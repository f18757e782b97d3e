#pragma once

#include "logic/quiz/MasteryItem.h"
#include "runtime/geom/Point.h"
#include "ui/generic/Subscriptions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class BitmapData;
class MovieClip;
} // namespace rt

namespace brimble {

class MasteryMeter;
class QuizPresenter;
class Sparkle;

// The reward of a run of right answers: from the third on, the player's mastery meter grows over
// the game zone, a star for each answer past the second flies into it with sparkles in its wake,
// and the meter fills; a full meter plays the level-up, which registers the playlist for the
// interstitials, and the results of that question end with the level-up's end.
class QuizMasteryStars : public std::enable_shared_from_this<QuizMasteryStars> {
public:
    static constexpr double ENLARGE_SCALE = 3.0;

    struct Calls {
        // The stars set off to fill this many more points of the meter.
        std::function<void(int stars)> starsFly;
        // A level-up is to be shown: the screen clears the question's results and darkens the zone.
        std::function<void()> levelUpBegins;
        // The level-up has gone: the question's results end.
        std::function<void()> levelUpEnds;
        // The player's panel, where the meter rests between the rewards.
        std::function<std::shared_ptr<rt::MovieClip>()> panel;
    };

    static std::shared_ptr<QuizMasteryStars> create(Calls calls);

    // As the quiz starts: the rewards play over `zone`; the falling sparkle is cut into its frames.
    void prepare(const std::shared_ptr<rt::MovieClip>& zone);
    // The player's mastery before the quiz.
    void setMastery(const MasteryItem& mastery) { _mastery = mastery; }
    // The reward of a run of `streak` right answers; true when a level-up is to end the results.
    // The level-up reads the mastery gained from `presenter` and names `playlist`.
    bool reward(std::uint32_t streak, std::shared_ptr<QuizPresenter> presenter, std::string playlist);
    // Between questions: the meter back on the panel at its size, and no star or sparkle left.
    void putBack();

    const std::shared_ptr<MasteryMeter>& meter() const { return _meter; }
    const std::vector<std::shared_ptr<rt::MovieClip>>& flyingStars() const { return _flyingStars; }
    const std::shared_ptr<rt::MovieClip>& levelUpClip() const { return _levelUpClip; }

private:
    explicit QuizMasteryStars(Calls calls);
    void enlarge();
    void updateFlyingStar(const std::shared_ptr<rt::MovieClip>& star);
    void updateSparkle(const std::shared_ptr<Sparkle>& sparkle);
    void onFlyingStarArrived(const std::shared_ptr<rt::MovieClip>& star, std::size_t n);
    void checkForLevelUp();
    void onLevelUpShimmerStars(const std::shared_ptr<rt::MovieClip>& clip);
    void onLevelUpExitStart();
    void onLevelUpComplete(const std::shared_ptr<rt::MovieClip>& clip);

    Calls _calls;
    std::shared_ptr<rt::MovieClip> _zone;
    std::optional<MasteryItem> _mastery;
    std::shared_ptr<QuizPresenter> _presenter;
    std::string _playlist;
    std::shared_ptr<MasteryMeter> _meter;
    double _meterScale {std::numeric_limits<double>::quiet_NaN()};
    int _stars {0};
    rt::Point _target;
    std::vector<std::shared_ptr<rt::MovieClip>> _flyingStars;
    std::vector<std::shared_ptr<Sparkle>> _sparkles;
    std::vector<std::shared_ptr<rt::BitmapData>> _sparkleFrames;
    std::shared_ptr<rt::MovieClip> _levelUpClip;
    // The level-up clip's exit, heard while the part lives.
    Subscriptions _heard;
};

} // namespace brimble
