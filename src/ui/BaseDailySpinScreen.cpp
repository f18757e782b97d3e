/*
 * Runs a prize board: the board is checked and its tiles filled, a click sends the claim and
 * starts a highlight that hops between tiles with growing pauses, and it lands on the prize that
 * the board data already marks as winner. Afterwards the player can keep the prize, trade it for
 * coins, share it or leave. The claim's future stays in _claimRequest, and both leaving and
 * trading wait for it. Tiles are numbered from 1, while the prize list counts from 0. Callbacks
 * hold the screen weakly and lock it before use.
 */
#include "ui/BaseDailySpinScreen.h"

#include "art/FrameScript.h"
#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/settings/GameConfig.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/DailySpinController.h"
#include "logic/controller/ScreenshotController.h"
#include "logic/controller/SettingsController.h"
#include "logic/vo/DailySpin.h"
#include "logic/vo/DailySpinItem.h"
#include "logic/vo/ScreenshotData.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/extension/ExternalInterface.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/values/Error.h"
#include "runtime/values/Random.h"
#include "runtime/values/Text.h"
#include "ui/PictureManager.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/tween/Tween.h"

#include <cmath>

namespace brimble {

namespace {

void playSound(std::string_view sound)
{
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(sound);
}

// Tests for a label before a clip is sent to it, so art without that frame keeps the frame it
// shows.
bool hasLabel(const rt::MovieClip& clip, const std::string& label)
{
    for (const auto& l : clip.currentLabels()) {
        if (l.name == label)
            return true;
    }
    return false;
}

std::string localizedName(const DailySpinItem& item)
{
    return item.getLocalizedName(SettingsController::language()).value_or(std::string());
}

} // namespace

std::shared_ptr<rt::DisplayObject> BaseDailySpinScreen::findChild(rt::DisplayObject& from, std::string_view path)
{
    return FrameScript::resolve(from, path);
}

BaseDailySpinScreen::BaseDailySpinScreen()
    : _container(rt::Sprite::create())
{
}

BaseDailySpinScreen::~BaseDailySpinScreen()
{
    if (_spinTimer)
        _spinTimer->stop();
}

const rt::ClassInfo& BaseDailySpinScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass("ui::BaseDailySpinScreen", nullptr, [] { return nullptr; });
    return info;
}

void BaseDailySpinScreen::onArrive()
{
    // Built once, on the first arrival.
    if (_built)
        return;
    // Set before the build, so an arrival that comes in during addedToStage does not build a
    // second time.
    _built = true;
    addedToStage();
}

// Makes 15 pauses that grow from first to last. Each starts at the average, and pass i shifts one
// step from each of the first i pauses to its mirror at the end, so pause 0 loses seven steps,
// pause 6 loses one and pause 7 keeps the average. For 3 seconds the average is 200 ms and the
// step about 26.7, which makes the last pause about 387 ms.
std::vector<double> BaseDailySpinScreen::spinDelays(double animationDuration)
{
    constexpr int count = 15;
    double total = animationDuration * 1000;
    std::vector<double> delays(count, total / count);
    double step = 2 * (total / count) / count;
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < i; ++j) {
            delays[static_cast<std::size_t>(j)] -= step;
            delays[static_cast<std::size_t>(count - 1 - j)] += step;
            // What a pause loses its mirror gains, so the sum stays the asked duration until this
            // floor lifts a pause; from then on the spin takes longer.
            if (delays[static_cast<std::size_t>(j)] < MIN_SPIN_DELAY)
                delays[static_cast<std::size_t>(j)] = MIN_SPIN_DELAY;
        }
    }
    return delays;
}

std::shared_ptr<rt::MovieClip> BaseDailySpinScreen::tile(int n) const
{
    // A won tile is lifted out of the board while it is shown, and turned inside the flip's pivot.
    std::string name = "tile" + std::to_string(n);
    for (const std::shared_ptr<rt::DisplayObjectContainer>& holder :
        {std::static_pointer_cast<rt::DisplayObjectContainer>(tileContainer()),
            std::static_pointer_cast<rt::DisplayObjectContainer>(_container),
            std::static_pointer_cast<rt::DisplayObjectContainer>(_flipContainer)}) {
        // There is no flip container outside a trade-in, so a missing holder is passed over.
        if (!holder)
            continue;
        if (auto found = std::dynamic_pointer_cast<rt::MovieClip>(holder->getChildByName(name)))
            return found;
    }
    return nullptr;
}

// Takes a tile number from 1 up. A number outside the board, or no board at all, counts as not
// won.
bool BaseDailySpinScreen::hasBeenWon(int tile) const
{
    if (!_dailySpin || tile < 1 || tile > static_cast<int>(_dailySpin->items.size()))
        return false;
    return _dailySpin->items[static_cast<std::size_t>(tile - 1)]->hasBeenGiven;
}

// Lists the prizes not yet given. The index counts from 0, so callers add 1 to get the tile
// number.
std::vector<BaseDailySpinScreen::AvailableTile> BaseDailySpinScreen::getAvailableTilesList() const
{
    std::vector<AvailableTile> list;
    if (!_dailySpin)
        return list;
    for (std::size_t i = 0; i < _dailySpin->items.size(); ++i) {
        if (!_dailySpin->items[i]->hasBeenGiven)
            list.push_back({_dailySpin->items[i], static_cast<int>(i)});
    }
    return list;
}

void BaseDailySpinScreen::onDoCardFlip()
{
    playSound(SoundBundler::CardFlip);
}

// Tests for a missing board first, since the later tests read it. A false result means that the
// error path has already been started here.
bool BaseDailySpinScreen::checkDailySpin(const std::shared_ptr<DailySpin>& bonus)
{
    std::string problem;
    if (!bonus)
        problem = "no daily spin in the player's record";
    else if (bonus->items.size() != TILE_COUNT)
        problem = "a board of " + std::to_string(bonus->items.size()) + " prizes, not " + std::to_string(TILE_COUNT);
    else if (!bonus->winner())
        problem = "a board without a winner";
    if (problem.empty())
        return true;
    Logger::error("DailySpinScreen: the daily spin cannot be shown", problem);
    // Nothing may spin or claim this board; the player leaves through the error popup.
    _spinStarted = true;
    // Sends a made-up failure down the same path as a failed claim, so the player sees the same
    // popup and leaves the same way.
    exitWithErrorIfClaimFailed(Either<Failure, rt::Value>::Left(Failure(rt::Value("INVALID_DAILY_SPIN"))));
    return false;
}

void BaseDailySpinScreen::initFromDailySpin(const std::shared_ptr<DailySpin>& bonus)
{
    _dailySpin = bonus;
    if (!bonus)
        return;
    // Bounded by both the tile count and the list, so a short list leaves the remaining tiles
    // untouched.
    for (int n = 1; n <= TILE_COUNT && n <= static_cast<int>(bonus->items.size()); ++n) {
        const auto& item = bonus->items[static_cast<std::size_t>(n - 1)];
        auto clip = tile(n);
        if (clip) {
            auto txt = requirePart<rt::TextField>(clip, "txt");
            std::string label = item->label.value_or(std::string());
            // A frame name takes precedence over a picture address; a prize with neither leaves
            // the tile's frame and text as they are.
            if (item->frameName && !item->frameName->empty()) {
                if (hasLabel(*clip, *item->frameName))
                    clip->gotoAndStop(*item->frameName);
                else
                    Logger::warn("DailySpinScreen: no tile frame for the prize", *item->frameName);
                txt->setText(label);
            } else if (item->picUrl && !item->picUrl->empty()) {
                if (hasLabel(*clip, "updatingReward"))
                    clip->gotoAndStop("updatingReward");
                const std::string& url = *item->picUrl;
                if (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) {
                    // The picture may arrive after the screen is gone, so the callback holds only
                    // a weak pointer.
                    std::weak_ptr<BaseDailySpinScreen> weak = weakSelf(this);
                    auto holder = requirePart<rt::DisplayObjectContainer>(clip, "picHolder");
                    PictureManager::loadImage(
                        url,
                        [weak](const std::shared_ptr<rt::BitmapData>& bitmap,
                            const std::shared_ptr<rt::DisplayObject>& into) {
                            if (auto self = weak.lock())
                                self->onPlaylistLoaded(
                                    bitmap, std::dynamic_pointer_cast<rt::DisplayObjectContainer>(into));
                        },
                        holder, false, false);
                } else {
                    Logger::warn("DailySpinScreen: a prize picture that is no web address", url);
                }
                txt->setText(rt::utf16Length(label) > 15 ? rt::utf16Substr(label, 0, 16) + "..." : label);
            }
        }
        // Stands outside the test for the clip, so the winner is recorded even when its tile is
        // missing from the art. If several prizes are marked, the last one counts.
        if (item->winner) {
            _winningTile = n;
            _winner = item;
        }
    }
}

void BaseDailySpinScreen::onPlaylistLoaded(const std::shared_ptr<rt::BitmapData>& bitmapData,
    const std::shared_ptr<rt::DisplayObjectContainer>& imageContainer)
{
    if (!imageContainer || !bitmapData)
        return;
    auto bitmap = rt::Bitmap::create(bitmapData, "auto", false);
    bitmap->setWidth(193);
    bitmap->setHeight(193);
    bitmap->setSmoothing(true);
    imageContainer->addChild(bitmap);
    // The "dots" clip is a sibling of the picture holder, so it is looked up in the holder's
    // parent and stopped once the picture is in.
    if (auto parent = imageContainer->parent()) {
        if (auto dots = std::dynamic_pointer_cast<rt::MovieClip>(parent->getChildByName("dots")))
            dots->stop();
    }
}

// Lets one click through. checkDailySpin sets the same flag for a board it rejects, which blocks
// both the claim and the spin.
void BaseDailySpinScreen::onClickSpin()
{
    if (_spinStarted)
        return;
    _spinStarted = true;
    // The claim goes out before the animation, which does not wait for it: the winning tile is
    // known from the board, and the claim's result is looked at on leaving or trading in.
    claimBonus();
    startSpin();
}

FuturePtr<> BaseDailySpinScreen::claimBonus()
{
    IGame* game = IGame::instance();
    const auto& controller = game ? game->dailySpinController() : nullptr;
    // Without a controller the request is a future that has already failed, so leaving and trading
    // in take their usual error path.
    _claimRequest = controller ? controller->claimBonus() : Future<rt::Value>::failed(Failure(rt::Value("IO_ERROR")));
    return _claimRequest;
}

void BaseDailySpinScreen::startSpin()
{
    tintAllTilesDark(true);
    if (auto tiles = tileContainer()) {
        if (hasLabel(*tiles, "gameStart"))
            tiles->gotoAndStop("gameStart");
    }
    selectTile(5);
    _delays = spinDelays(_dailySpin ? _dailySpin->animationDuration : 3);
    _currentDelay = 0;
    // Starts with the first pause; onRandomSpin sets the next one at each tick and stops the timer
    // itself.
    _spinTimer = rt::Timer::create(_delays[0], 0);
    std::weak_ptr<BaseDailySpinScreen> weak = weakSelf(this);
    _spinTimer->addEventListener(rt::TimerEvent::TIMER, weak, [weak] {
        if (auto self = weak.lock())
            self->onRandomSpin();
    });
    _spinTimer->start();
}

// Handles one timer tick. With 15 pauses the first 14 ticks hop at random and the 15th lands on
// the winner. If the highlight already stands on the winner then, it hops away once more, so that
// the landing is a visible move.
void BaseDailySpinScreen::onRandomSpin()
{
    ++_currentDelay;
    int count = static_cast<int>(_delays.size());
    // The extra hop off the winner needs another prize to hop to: with the winner alone left on
    // the board the spin would never end.
    bool offWinner = _selectedTile == _winningTile && getAvailableTilesList().size() > 1;
    if (_currentDelay < count || offWinner) {
        // Puts the counter back to the last pause for the extra hop. That hop leaves the winner,
        // so the next tick reaches the count again and ends the spin.
        if (_currentDelay >= count)
            _currentDelay = count - 1;
        _spinTimer->setDelay(_delays[static_cast<std::size_t>(_currentDelay)]);
        playTick();
        selectRandomTile();
        return;
    }
    _spinTimer->stop();
    if (_winner)
        playWinSound(*_winner);
    TranslationManager::setText(requirePart<rt::TextField>(_spinMc, "headerText"), "BONUS_POPUP_TITLE");
    selectTile(_winningTile);
    std::weak_ptr<BaseDailySpinScreen> weak = weakSelf(this);
    // The tween on a throwaway sprite changes nothing on screen; it only serves as a delay before
    // finishSpin.
    Tween::tweenProperty(rt::Sprite::create(), "alpha", 0, 1, POST_SPIN_DELAY)->start()->onSuccess([weak] {
        if (auto self = weak.lock())
            self->finishSpin();
    });
}

void BaseDailySpinScreen::playTick()
{
    int n = 0;
    // Draws again until the number differs from the last one, so the same tick sound does not play
    // twice running. A random value of 0.5 gives 1.5, floored to 1, and so sound 2.
    do {
        n = static_cast<int>(std::floor(rt::random() * 3)) + 1;
    } while (n == _lastTick);
    _lastTick = n;
    playSound("DailySpinTick" + std::to_string(n));
}

void BaseDailySpinScreen::playWinSound(const DailySpinItem& item)
{
    // A prize without a frame name, such as a picture prize, counts as a jackpot, and so does a
    // frame name that starts with "lg": "lgCoins" does, "medCoins" does not.
    bool jackpot = !item.frameName || item.frameName->empty() || item.frameName->rfind("lg", 0) == 0;
    playSound(jackpot ? SoundBundler::DailySpinJackpot : SoundBundler::DailySpinWin);
}

void BaseDailySpinScreen::selectRandomTile()
{
    auto available = getAvailableTilesList();
    // Takes the current tile out of the draw, so a hop always changes tiles. If nothing else is
    // left, the selection stays.
    for (auto it = available.begin(); it != available.end(); ++it) {
        if (it->index + 1 == _selectedTile) {
            available.erase(it);
            break;
        }
    }
    if (available.empty())
        return;
    auto pick = static_cast<std::size_t>(std::floor(rt::random() * static_cast<double>(available.size())));
    // The limit keeps the index inside the list even if the product reached its size. With 4
    // tiles, a random value of 0.6 gives 2.4 and so index 2.
    selectTile(available[std::min(pick, available.size() - 1)].index + 1);
}

// Darkens first and lights the new tile last; the other way round the new tile would end up dark.
void BaseDailySpinScreen::selectTile(int i)
{
    tintAllTilesDark(false);
    // tintAllTilesDark passes over tiles already won, so the tile being left is darkened by itself
    // in case it is one of them.
    if (_selectedTile > 0)
        tintTileDark(_selectedTile, true);
    unTintTile(i, false);
    _selectedTile = i;
    if (auto clip = tile(i); clip && _highlight) {
        _highlight->setX(clip->x());
        _highlight->setY(clip->y());
    }
}

void BaseDailySpinScreen::tintAllTilesDark(bool animate)
{
    int count = _dailySpin ? static_cast<int>(_dailySpin->items.size()) : 0;
    for (int n = 1; n <= count && n <= TILE_COUNT; ++n) {
        // Tiles won earlier are skipped and keep the look they have.
        if (!hasBeenWon(n))
            tintTileDark(n, animate);
    }
}

void BaseDailySpinScreen::unTintAllTiles()
{
    int count = _dailySpin ? static_cast<int>(_dailySpin->items.size()) : 0;
    for (int n = 1; n <= count && n <= TILE_COUNT; ++n) {
        if (!hasBeenWon(n))
            unTintTile(n, false);
    }
}

void BaseDailySpinScreen::onClickCool()
{
    playSound(SoundBundler::SoundButtonClick);
    if (_postSpin) {
        for (const char* name : {"wonText", "prizeText", "facebook", "twitter", "greenButton"}) {
            if (auto part = _postSpin->getChildByName(name))
                part->setVisible(false);
        }
    }
    unTintAllTiles();
    if (_postSpin) {
        // Stops input at once, so the panel's buttons cannot be clicked again while it fades.
        _postSpin->setMouseChildren(false);
        _postSpin->setMouseEnabled(false);
        Tween::tweenProperty(_postSpin, "alpha", 1, 0, 650, Tween::EASING_HALF_SINE_OUT)->start();
    }
    std::weak_ptr<BaseDailySpinScreen> weak = weakSelf(this);
    // Runs the closing animations one after another, each step returning the future that the next
    // one follows. A step that finds the screen gone returns a failed future instead of touching
    // it.
    minimizeFocusedTile()
        ->chain([weak] {
            auto s = weak.lock();
            if (!s)
                return Future<rt::Value>::failed();
            s->setWinnerAsUnavailable();
            return s->showPrizesLeftAnimation();
        })
        ->chain([weak] {
            auto s = weak.lock();
            return s ? s->highlightAvailableTiles() : Future<rt::Value>::failed();
        })
        ->chain([weak] {
            auto s = weak.lock();
            if (!s)
                return Future<rt::Value>::failed();
            s->unhighlightAvailableTiles();
            return s->slideInLastTwoButtons();
        });
}

// Trades the prize for coins, but only after the claim has gone through. A failed claim is passed
// on unchanged and no trade is sent; a failed trade takes the same error path as a failed claim.
void BaseDailySpinScreen::onTradeIn()
{
    IGame* game = IGame::instance();
    if (!game)
        return;
    const auto& controller = game->dailySpinController();
    if (controller && _dailySpin)
        controller->trackClickedTradeIn(*_dailySpin);
    game->showLoadingScreen();
    // No prize panel before the spin has ended, so no trade button to still.
    if (_postSpin) {
        auto trade = requirePart<rt::InteractiveObject>(_postSpin, "tradeButton");
        trade->setMouseEnabled(false);
        if (auto asContainer = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(trade))
            asContainer->setMouseChildren(false);
    }
    // If no claim was ever sent, a failed future stands in for it, so the chain below needs no
    // case of its own.
    auto claim = _claimRequest ? _claimRequest : Future<rt::Value>::failed(Failure(rt::Value("NO_CLAIM")));
    std::weak_ptr<BaseDailySpinScreen> weak = weakSelf(this);
    claim
        ->chainResult([controller](const Either<Failure, rt::Value>& result) {
            if (result.isLeft() || !controller)
                return result.isLeft() ? Future<rt::Value>::completedEither(result)
                                       : Future<rt::Value>::failed(Failure(rt::Value("IO_ERROR")));
            return controller->doTradeIn();
        })
        ->chainResult([weak](const Either<Failure, rt::Value>& result) {
            auto s = weak.lock();
            return s ? s->exitWithErrorIfClaimFailed(result) : Future<rt::Value>::completedEither(result);
        })
        ->onResult([game, weak](const Either<Failure, rt::Value>& result) {
            // Done before the result is looked at, so the loading screen comes down after a
            // success and after a failure alike.
            game->removeLoadingScreen();
            auto s = weak.lock();
            if (!s || result.isLeft())
                return;
            s->fadeOutTradeButton()
                ->chain([weak] {
                    auto t = weak.lock();
                    return t ? t->flipTileToCoinsPart1() : Future<rt::Value>::failed();
                })
                ->chain([weak] {
                    auto t = weak.lock();
                    return t ? t->slideDownGreenButton() : Future<rt::Value>::failed();
                });
        });
}

void BaseDailySpinScreen::onClickDone()
{
    playSound(SoundBundler::SoundButtonClick);
    IGame* game = IGame::instance();
    if (game)
        game->showLoadingScreen();
    // No spin means no claim to wait for, so the screen closes right away.
    if (!_claimRequest) {
        exit();
        return;
    }
    std::weak_ptr<BaseDailySpinScreen> weak = weakSelf(this);
    // Waits for the claim whether it is settled or still under way. A success is handed through
    // and leads to exit; after a failure the popup comes first.
    _claimRequest->onResult([weak](const Either<Failure, rt::Value>& result) {
        auto s = weak.lock();
        if (!s)
            return;
        s->exitWithErrorIfClaimFailed(result)->onSuccess([weak] {
            if (auto t = weak.lock())
                t->exit();
        });
    });
}

// Passes a success straight through. A failure opens the error popup, and the returned future is
// then the popup's, so a caller's next step waits for the popup. Without a screen manager there is
// no popup to show, so the screen exits at once and the failure is returned.
FuturePtr<> BaseDailySpinScreen::exitWithErrorIfClaimFailed(const Either<Failure, rt::Value>& claimResult)
{
    if (claimResult.isRight())
        return Future<rt::Value>::completedEither(claimResult);
    IGame* game = IGame::instance();
    const auto& screens = game ? game->screenManager() : nullptr;
    std::weak_ptr<BaseDailySpinScreen> weak = weakSelf(this);
    if (!screens) {
        exit();
        return Future<rt::Value>::completedEither(claimResult);
    }
    auto popup = screens->showErrorPopupWithFuture(TranslationManager::getText("SERVER_ERROR_POPUP_TITLE"),
        TranslationManager::getText("SERVER_ERROR_POPUP_BODY"));
    popup->onError([weak] {
        if (auto s = weak.lock())
            s->exit();
    });
    return popup;
}

void BaseDailySpinScreen::exit()
{
    if (_exited)
        return;
    // Several paths can lead here, among them the popup's error handler and the done button. The
    // flag is set before the calls below, so the player is sent to the main screen only once.
    _exited = true;
    IGame* game = IGame::instance();
    if (!game)
        return;
    if (auto user = game->getUser())
        user->clearDailySpin();
    game->showMainScreen();
}

FuturePtr<> BaseDailySpinScreen::minimizeFocusedTile()
{
    // The highlight shrinks along with the tile, but only the tile's future is returned. A missing
    // highlight is accepted by tweenTilePostSpin.
    tweenTilePostSpin(_highlight, false);
    if (_highlight)
        Tween::tweenProperty(_highlight, "alpha", 1, 0, 650)->start();
    return tweenTilePostSpin(tile(_selectedTile), false);
}

void BaseDailySpinScreen::setWinnerAsUnavailable()
{
    unTintAllTiles();
    // Must follow unTintAllTiles, which goes by the board data and would light this tile again if
    // the data does not yet mark the prize as given.
    tintTileDark(_selectedTile, true);
    if (auto won = tile(_selectedTile))
        requirePart(won, "checked")->setVisible(true);
}

void BaseDailySpinScreen::unhighlightAvailableTiles()
{
    int count = _dailySpin ? static_cast<int>(_dailySpin->items.size()) : 0;
    for (int i = 1; i <= count && i <= TILE_COUNT; ++i) {
        if (!hasBeenWon(i))
            unTintTile(i, true);
    }
}

// Moves and scales an object between its place on the board and the enlarged focus position. With
// scaleUp false the two ends are swapped: an x of 10 on the board and 50 in focus runs from 50
// back to 10. The start members must hold the board values before either direction is used.
FuturePtr<> BaseDailySpinScreen::tweenTilePostSpin(const std::shared_ptr<rt::DisplayObject>& obj, bool scaleUp)
{
    if (!obj)
        return Future<rt::Value>::completed(rt::Value::null());
    auto entries = std::make_shared<std::vector<Tween::PropertyTween>>();
    auto add = [&](std::string property, double start, double focus) {
        entries->push_back(
            {obj, std::move(property), scaleUp ? start : focus, scaleUp ? focus : start, Tween::EASING_HALF_SINE_OUT});
    };
    add("x", _tileStartX, focusTileX());
    add("y", _tileStartY, focusTileY());
    add(tileXScaleProperty(), _tileStartSizeX, _tileStartSizeX * FOCUS_SCALE);
    add(tileYScaleProperty(), _tileStartSizeY, _tileStartSizeY * FOCUS_SCALE);
    return Tween::tweenProperties(entries, 650)->start();
}

FuturePtr<> BaseDailySpinScreen::fadeOutTradeButton()
{
    if (!_postSpin)
        return Future<rt::Value>::completed(rt::Value::null());
    return Tween::tweenProperty(requirePart(_postSpin, "tradeButton"), "alpha", 1, 0, 250)->start();
}

// Plays the first half of the card flip: the tile and its highlight move into a container that
// narrows to nothing. The returned future covers this half only, so a step chained to it does not
// wait for the tile to open again.
FuturePtr<> BaseDailySpinScreen::flipTileToCoinsPart1()
{
    auto won = tile(_selectedTile);
    if (!won || !won->parent())
        return Future<rt::Value>::completed(rt::Value::null());
    _oldParent = won->parent();
    double half = won->width() / 2;
    _flipContainer = rt::Sprite::create();
    // Puts the container's origin on the tile's middle, so scaling closes towards the middle and
    // not the left edge. A tile at x 100 with width 80 gives a container at 140 and the tile at
    // -40 inside it, which is the same place on screen.
    _flipContainer->setX(won->x() + half);
    _flipContainer->setY(won->y());
    _oldParent->addChild(_flipContainer);
    _endScale = _flipContainer->scaleX();
    for (const std::shared_ptr<rt::DisplayObject>& part :
        {std::static_pointer_cast<rt::DisplayObject>(won), _highlight}) {
        if (!part)
            continue;
        part->setX(-half);
        part->setY(0);
        if (auto parent = part->parent())
            parent->removeChild(part);
    }
    _flipContainer->addChild(won);
    if (_highlight)
        _flipContainer->addChild(_highlight);
    std::string prize = "100 Coins";
    if (_dailySpin) {
        for (const auto& item : _dailySpin->items) {
            // Looks for the board's own 100 coin prize to get its localized name; without one the
            // fixed text above stays.
            if (item->frameName == std::optional<std::string>("medCoins")
                && item->label == std::optional<std::string>("100")) {
                prize = localizedName(*item);
                break;
            }
        }
    }
    if (_postSpin)
        requirePart<rt::TextField>(_postSpin, "prizeText")->setText(prize);
    std::weak_ptr<BaseDailySpinScreen> weak = weakSelf(this);
    auto tween = Tween::tweenProperty(_flipContainer, "scaleX", _flipContainer->scaleX(), 0, 250)->start();
    // At this moment the container has no width, so the picture can change unseen before the
    // second half opens it.
    tween->onSuccess([weak] {
        if (auto s = weak.lock())
            s->switchTileImageToCoins();
    });
    tween->onSuccess([weak] {
        if (auto s = weak.lock())
            s->flipTileToCoinsPart2();
    });
    return tween;
}

void BaseDailySpinScreen::switchTileImageToCoins()
{
    if (auto won = tile(_selectedTile); won && hasLabel(*won, "lgCoins"))
        won->gotoAndStop("lgCoins");
}

void BaseDailySpinScreen::flipTileToCoinsPart2()
{
    if (!_flipContainer)
        return;
    std::weak_ptr<BaseDailySpinScreen> weak = weakSelf(this);
    Tween::tweenProperty(_flipContainer, "scaleX", 0, _endScale, 250)->start()->onSuccess([weak] {
        if (auto s = weak.lock())
            s->swapTileContainer();
    });
}

void BaseDailySpinScreen::swapTileContainer()
{
    if (!_flipContainer || !_oldParent)
        return;
    // Looked up while the flip container still exists, because tile searches it for the won tile.
    auto won = tile(_selectedTile);
    std::vector<std::shared_ptr<rt::DisplayObject>> parts;
    for (const auto& part : {std::static_pointer_cast<rt::DisplayObject>(won), _highlight}) {
        if (part && _flipContainer->contains(part)) {
            _flipContainer->removeChild(part);
            parts.push_back(part);
        }
    }
    double half = won ? won->width() / 2 : 0;
    for (const auto& part : parts) {
        _oldParent->addChild(part);
        // Undoes the shift of the first half: a container at 140 and a width of 80 put the tile
        // back at 100.
        part->setX(_flipContainer->x() - half);
        part->setY(_flipContainer->y());
    }
    if (auto parent = _flipContainer->parent())
        parent->removeChild(_flipContainer);
    // Dropping the container ends the flip; tile then finds the won tile in its old parent again.
    _flipContainer.reset();
}

FuturePtr<> BaseDailySpinScreen::slideDownGreenButton()
{
    if (!_postSpin)
        return Future<rt::Value>::completed(rt::Value::null());
    auto green = requirePart(_postSpin, "greenButton");
    return Tween::tweenProperty(green, "y", green->y(), 809, 250)->start();
}

std::string BaseDailySpinScreen::shareMessage() const
{
    if (!_winner)
        return std::string();
    // A winner with a picture address is announced as a playlist, with its name under "name";
    // other prizes use the item text and the key "item".
    bool playlist = _winner->picUrl && !_winner->picUrl->empty();
    rt::Value values = rt::Value::object({{playlist ? "name" : "item", localizedName(*_winner)}});
    std::string text
        = TranslationManager::getText(playlist ? "DAILY_SPIN_SHARE_PLAYLIST" : "DAILY_SPIN_SHARE_ITEMS", values);
    return text + " " + GameConfig::PRODUCT_SITE_URL + "/play";
}

void BaseDailySpinScreen::onShareTwitter()
{
    // The message is percent-encoded, so spaces and signs such as & do not break a web address.
    // Five nulls follow it, which makes six arguments in all.
    std::vector<rt::Value> arguments {rt::Value(rt::encodeURIComponent(shareMessage()))};
    for (int i = 0; i < 5; ++i)
        arguments.push_back(rt::Value::null());
    try {
        rt::ExternalInterface::call("TwitterInterface.intentTweet", arguments);
    } catch (const rt::Error& e) {
        // Without a container to tweet through, the share goes nowhere; the screen stays.
        Logger::error("DailySpinScreen: the tweet could not be handed over", e.what());
    }
}

void BaseDailySpinScreen::onShareFacebook()
{
    // Must be set before the screenshot is asked for, since onScreenshotTaken reads it to choose
    // where to publish.
    _screenshotTwitter = false;
    doScreenshot();
}

void BaseDailySpinScreen::doScreenshot()
{
    std::weak_ptr<BaseDailySpinScreen> weak = weakSelf(this);
    UIUtils::takeScreenshot(std::static_pointer_cast<rt::Sprite>(sharedDisplayObject()),
        [weak](const std::shared_ptr<rt::BitmapData>& screenshot) {
            if (auto s = weak.lock())
                s->onScreenshotTaken(screenshot);
        });
}

void BaseDailySpinScreen::onScreenshotTaken(const std::shared_ptr<rt::BitmapData>& screenshot)
{
    auto data = std::make_shared<ScreenshotData>();
    data->screenshot = screenshot;
    data->description = shareMessage();
    data->twitterDefaultText = data->description;
    IGame* game = IGame::instance();
    auto facebookId = game ? game->getUserFacebookId() : std::nullopt;
    // Tags are set only for a known, non-empty id and take the form of a JSON array with one
    // object, whose key is "tag_uid".
    if (facebookId && !facebookId->empty())
        data->tags = rt::JSON::stringify(rt::Value::array({rt::Value::object({{"tag_uid", *facebookId}})}));
    ScreenshotController* screenshots = ScreenshotController::instance();
    if (!screenshots)
        return;
    if (_screenshotTwitter)
        screenshots->showScreenshotPublishTwitter(data);
    else
        screenshots->showScreenshotPublishFacebook(data);
}

} // namespace brimble
