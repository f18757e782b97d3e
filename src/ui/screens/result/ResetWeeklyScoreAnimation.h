#pragma once

#include "ui/generic/Screen.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace rt {
class BitmapData;
class MovieClip;
class Shape;
class TextField;
} // namespace rt

namespace brimble {

class HorizontalScrollController;
class PvPStatus;
struct ScreenRegistry;

// The summary of the weekly tournament that has ended: games played against how many opponents, a
// pie of opponents beaten and lost to, the pictures of those beaten, the power-ups they earned, a
// screenshot to show off and the way back to the game. The summary symbol's timeline drives it.
class ResetWeeklyScoreAnimation : public Screen {
public:
    static constexpr int MAX_FRAMES_FOR_POWERUP = 5;

    static std::shared_ptr<ResetWeeklyScoreAnimation> create();
    ~ResetWeeklyScoreAnimation() override;
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    std::vector<std::shared_ptr<PvPStatus>> pvpStatusArray() const;
    void computeData();

    void startFillingDiagram();
    void expandYellowBackground();
    void addNextButtonListener();
    void startSlidingAnimation();
    void switchPowerup();
    void showPowerupWon();
    void addExitButtonListener();
    void onFillPieEnterFrame();
    void slidePictures();
    void repositionYellowBackground();
    void onPowerUpEnterFrame();
    void showRewardAmount();
    void takeScreenshot();
    void exitScreen();
    void onScreenshotTaken(const std::shared_ptr<rt::BitmapData>& bitmapData);
    void createBlackPanel(const std::shared_ptr<rt::TextField>& textfield);
    void createYellowPanel(const std::shared_ptr<rt::TextField>& textfield);
    void createArrow();
    void createYellowBackground();
    void addsFriendsPictures();

    std::shared_ptr<rt::MovieClip> weeklyReward;
    std::shared_ptr<rt::Shape> yellowBackground;
    std::shared_ptr<rt::Shape> arrow;
    std::shared_ptr<rt::Shape> yellowArrow;
    int gamesPlayed {0};
    int numberOpponent {0};
    int numberOfWin {0};
    int percentFrame {0};
    int frameSkipped {0};
    double scaleRatio {std::numeric_limits<double>::quiet_NaN()};
    std::vector<std::shared_ptr<PvPStatus>> wonOpponentArray;
    int countFrames {0};
    bool hasAddedFriendsPictures {false};
    std::shared_ptr<std::vector<int>> playedPieSound;
    std::shared_ptr<HorizontalScrollController> scroll;
    bool hasStartedSlidingAnimation {false};

private:
    ResetWeeklyScoreAnimation() = default;
    void onArrive() override;
    void onLeave() override;
    void addPanel(const std::shared_ptr<rt::TextField>& textfield, std::uint32_t color, double x, double y);

    bool _played {false};
};

} // namespace brimble
