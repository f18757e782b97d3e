#pragma once

#include "async/Either.h"
#include "async/Failure.h"
#include "async/Future.h"
#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class BitmapData;
class DisplayObjectContainer;
class Event;
class MovieClip;
class Timer;
} // namespace rt

namespace brimble {

class DailySpin;
class DailySpinItem;

// The daily spin screen without its layout: the board of nine prize tiles filled from the player's
// record, the spin that hops a highlight over them while the prize is claimed on the game server,
// the enlarged prize, the trade of a won playlist for coins, sharing, and the way back to the main
// screen. A layout subclass places the art and fills in the hooks.
class BaseDailySpinScreen : public Screen {
public:
    static constexpr double TILE_TWEEN_TIME = 750;
    static constexpr double POST_SPIN_DELAY = 250;
    static constexpr double SLIDE_IN_POST_SPIN_BUTTON = 400;
    static constexpr double END_BUTTONS_SLIDE_IN_TIME = 500;
    static constexpr double MIN_SPIN_DELAY = 100;
    static constexpr int TILE_COUNT = 9;
    // How much an enlarged tile grows.
    static constexpr double FOCUS_SCALE = 1.666666;

    ~BaseDailySpinScreen() override;
    const rt::ClassInfo& classInfo() const override;

    // A child by dotted instance-name path from `from`, as the type asked for; null when missing.
    template<typename T = rt::DisplayObject>
    static std::shared_ptr<T> childAt(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        return from ? std::dynamic_pointer_cast<T>(findChild(*from, path)) : nullptr;
    }
    static std::shared_ptr<rt::DisplayObject> findChild(rt::DisplayObject& from, std::string_view path);
    // The board's tick intervals for a spin of `animationDuration` seconds, in ms.
    static std::vector<double> spinDelays(double animationDuration);

    const std::shared_ptr<DailySpin>& dailySpin() const { return _dailySpin; }
    virtual std::shared_ptr<rt::MovieClip> tileContainer() const = 0;
    virtual std::string tileXScaleProperty() const = 0;
    virtual std::string tileYScaleProperty() const = 0;
    virtual int focusTileX() const = 0;
    virtual int focusTileY() const = 0;
    virtual std::shared_ptr<rt::MovieClip> getPrizesLeftAnim() = 0;

    bool hasBeenWon(int tile) const;
    // {item, 0-based index} of every prize still on offer, in tile order.
    struct AvailableTile {
        std::shared_ptr<DailySpinItem> item;
        int index;
    };
    std::vector<AvailableTile> getAvailableTilesList() const;

    // The handlers of the spin, cool, done and trade buttons.
    virtual void onClickSpin();
    virtual void onClickCool();
    virtual void onClickDone();
    virtual void onTradeIn();
    virtual void onShareTwitter();
    virtual void onShareFacebook();

    // The state a test reads.
    int winningTile() const { return _winningTile; }
    int selectedTile() const { return _selectedTile; }
    const std::shared_ptr<DailySpinItem>& winner() const { return _winner; }
    const std::vector<double>& delays() const { return _delays; }
    const std::shared_ptr<rt::MovieClip>& spinMc() const { return _spinMc; }
    const std::shared_ptr<rt::MovieClip>& postSpin() const { return _postSpin; }
    const std::shared_ptr<rt::DisplayObject>& highlight() const { return _highlight; }
    const std::shared_ptr<rt::Sprite>& container() const { return _container; }
    int lastTick() const { return _lastTick; }

protected:
    BaseDailySpinScreen();
    void onArrive() override;

    virtual void addedToStage() = 0;
    void onDoCardFlip();
    // Whether the board can be shown: nine prizes, one of them the winner. A board that cannot
    // is reported and the screen leaves as after a failed claim, without claiming.
    bool checkDailySpin(const std::shared_ptr<DailySpin>& bonus);
    virtual void initFromDailySpin(const std::shared_ptr<DailySpin>& bonus);
    void onPlaylistLoaded(const std::shared_ptr<rt::BitmapData>& bitmapData,
        const std::shared_ptr<rt::DisplayObjectContainer>& imageContainer);
    virtual void exit();
    virtual FuturePtr<> claimBonus();
    virtual FuturePtr<> exitWithErrorIfClaimFailed(const Either<Failure, rt::Value>& claimResult);
    virtual void startSpin();
    virtual void onRandomSpin();
    virtual void playTick();
    virtual void playWinSound(const DailySpinItem& item);
    virtual void finishSpin() = 0;
    virtual void selectRandomTile();
    virtual void selectTile(int i);
    virtual void tintAllTilesDark(bool animate = false);
    virtual void unTintAllTiles();
    virtual void tintTileDark(int tile, bool animate = false) = 0;
    virtual void unTintTile(int tile, bool animate = false) = 0;
    virtual void setTintOnTile(int tile, const std::string& panelName, bool turnOn, bool doAnimation) = 0;
    virtual void makePostSpinButtonsVisible() = 0;
    virtual FuturePtr<> minimizeFocusedTile();
    virtual void setWinnerAsUnavailable();
    virtual FuturePtr<> showPrizesLeftAnimation() = 0;
    virtual void placeAndSizePrizesLeftAnim(rt::MovieClip& anim) = 0;
    virtual FuturePtr<> highlightAvailableTiles() = 0;
    virtual void unhighlightAvailableTiles();
    virtual FuturePtr<> slideInLastTwoButtons() = 0;
    virtual FuturePtr<> tweenTilePostSpin(const std::shared_ptr<rt::DisplayObject>& obj, bool scaleUp);
    virtual void addTileBackToTileContainer() = 0;
    virtual FuturePtr<> fadeOutTradeButton();
    virtual FuturePtr<> flipTileToCoinsPart1();
    virtual void switchTileImageToCoins();
    virtual void flipTileToCoinsPart2();
    virtual void swapTileContainer();
    virtual FuturePtr<> slideDownGreenButton();

    // Tile `n` (1 to 9) of the tile container, or null.
    std::shared_ptr<rt::MovieClip> tile(int n) const;
    // The share text of the prize with the game's link.
    std::string shareMessage() const;

    std::shared_ptr<rt::Sprite> _container;
    std::shared_ptr<rt::MovieClip> _spinMc;
    int _winningTile {0};
    int _selectedTile {0};
    std::vector<double> _delays;
    int _currentDelay {0};
    std::shared_ptr<rt::Timer> _spinTimer;
    double _tileStartX {std::numeric_limits<double>::quiet_NaN()};
    double _tileStartY {std::numeric_limits<double>::quiet_NaN()};
    double _tileStartSizeX {std::numeric_limits<double>::quiet_NaN()};
    double _tileStartSizeY {std::numeric_limits<double>::quiet_NaN()};
    std::shared_ptr<rt::DisplayObject> _highlight;
    std::shared_ptr<rt::MovieClip> _postSpin;
    std::shared_ptr<DailySpinItem> _winner;
    std::shared_ptr<DailySpin> _dailySpin;
    FuturePtr<> _claimRequest;
    int _lastTick {-1};
    std::shared_ptr<rt::Sprite> _flipContainer;
    std::shared_ptr<rt::DisplayObjectContainer> _oldParent;
    double _endScale {std::numeric_limits<double>::quiet_NaN()};
    bool _screenshotTwitter {false};

private:
    void doScreenshot();
    void onScreenshotTaken(const std::shared_ptr<rt::BitmapData>& screenshot);

    // Only the first tap on the spin button spins; the screen leaves once.
    bool _spinStarted {false};
    bool _exited {false};
    bool _built {false};
};

} // namespace brimble
