/*
 * Shows a playlist as a cell whose clip frame depends on its state: owned, on sale, free to try,
 * or at its regular price. create() builds the clip and its click listener once; init() takes the
 * playlist and show() picks the frame and fills its parts, starting a one-second timer for a sale
 * in its last day. activate() loads the picture later, when the cell nears the visible area.
 * cleanUp() empties the cell, and push() and take() pass emptied cells through a shared pool, so a
 * taken cell has to be given a playlist through init() again.
 */
#include "ui/shop/PlaylistListItem.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShopController.h"
#include "logic/controller/TrackingController.h"
#include "logic/quiz/MasteryItem.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/vo/Genre.h"
#include "logic/vo/Playlist.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/screens/ScreenArt.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

std::vector<std::shared_ptr<PlaylistListItem>>& pool()
{
    static std::vector<std::shared_ptr<PlaylistListItem>> items;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::PlaylistListItem", &PlaylistListItem::resetForTesting};
    return items;
}

std::string twoDigits(int value)
{
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

// Whether the clip's timeline carries the label.
bool hasLabel(const rt::MovieClip& clip, std::string_view label)
{
    for (const auto& l : clip.currentLabels())
        if (l.name == label)
            return true;
    return false;
}

} // namespace

std::shared_ptr<PlaylistListItem> PlaylistListItem::create(const rt::Value& data)
{
    std::shared_ptr<PlaylistListItem> item(new PlaylistListItem());
    item->build();
    // Null data leaves the cell built but without a playlist, which is the state take() hands out.
    if (!data.isNullish())
        item->init(data, false);
    return item;
}

std::shared_ptr<PlaylistListItem> PlaylistListItem::create(const std::shared_ptr<Playlist>& playlist)
{
    std::shared_ptr<PlaylistListItem> item(new PlaylistListItem());
    item->build();
    if (playlist)
        item->init(playlist, false);
    return item;
}

PlaylistListItem::~PlaylistListItem()
{
    // The timer's listener holds the cell weakly, so the cell can go in the middle of a countdown.
    stopCountdown();
}

void PlaylistListItem::build()
{
    // Needs the shared pointer, so this runs from create() and not from the constructor. A pooled
    // cell keeps its listener and is not built again.
    listenForClicks();
    _item = SymbolLibrary::instance().createAs<rt::MovieClip>("horizontalPlaylistListItem");
    addChild(_item);
}

void PlaylistListItem::init(const rt::Value& data, bool pickAPlaylistMode)
{
    // A value that already holds a Playlist is used as it is; other data goes through the
    // catalogue.
    std::shared_ptr<Playlist> playlist = data.as<Playlist>();
    if (!playlist && !data.isNullish())
        if (MusicShopController* catalogue = MusicShopController::instance())
            playlist = catalogue->processPlaylistData(data);
    init(playlist, pickAPlaylistMode);
}

void PlaylistListItem::init(const std::shared_ptr<Playlist>& playlist, bool pickAPlaylistMode)
{
    // A cell filled again must lose its old timer first, or that would keep counting over the new
    // playlist.
    stopCountdown();
    _pickPlaylist = pickAPlaylistMode;
    setCacheAsBitmap(true);
    _playlist = playlist;
    // A record without a playlist id gives no playlist: the cell stays empty.
    if (!_playlist) {
        _item->gotoAndStop(1);
        return;
    }
    show();
}

void PlaylistListItem::show()
{
    // Each frame of the cell has its own parts: each is looked up once the frame is reached.
    IGame* game = IGame::instance();
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    std::shared_ptr<Genre> owned = user ? user->getGenreById(getId()) : nullptr;

    // The order decides: ownership hides a sale, and a sale hides the free try.
    if (owned) {
        if (owned->isActivated()) {
            _item->gotoAndStop("owned");
        } else {
            _item->gotoAndStop("deactivated");
            auto overlay = Screen::requirePart<rt::DisplayObjectContainer>(_item, "overlay");
            TranslationManager::setText(
                Screen::requirePart<rt::TextField>(overlay, "txt"), "DEACTIVATED_PLAYLIST_LABEL");
            overlay->setMouseEnabled(false);
            overlay->setMouseChildren(false);
        }
        MasteryItem mastery = MasteryManager::getMasteryFromXp(owned->getXp());
        Screen::requirePart<MasteryMeter>(_item, "stars")
            ->setLevelAndCompletion(mastery.getLevel(), mastery.getCompletion());
    } else if (getIsOnSale()) {
        // Whole seconds to the end, with the clock brought from milliseconds to seconds. Under one
        // second left, the sale counts as over and the regular frame shows.
        const double left = std::trunc(getSaleEndDate() - rt::now() / 1000);
        if (left >= 1) {
            _item->gotoAndStop("sale");
            Screen::requirePart<rt::TextField>(_item, "price")->setText(getPrice());
            // 200000 seconds left give 2 days, 90000 give 1, and 86399 give 0 and start the
            // countdown.
            const double days = std::trunc(left / 86400);
            if (days > 1) {
                TranslationManager::setText(Screen::requirePart<rt::TextField>(_item, "saleText"),
                    "SALE_DAYS_LEFT_MULTIPLE_TEXT", rt::Value::object({{"value", days}}));
            } else if (days == 1) {
                TranslationManager::setText(Screen::requirePart<rt::TextField>(_item, "saleText"),
                    "SALE_DAYS_LEFT_SINGLE_TEXT", rt::Value::object({{"value", 1}}));
            } else {
                // Below a day the value fits an int. 7325 seconds split into 2 hours, 2 minutes
                // and 5 seconds.
                const int seconds = static_cast<int>(left);
                _hoursLeft = seconds / 3600;
                const int rest = seconds - _hoursLeft * 3600;
                _minutesLeft = rest / 60;
                _secondsLeft = std::clamp(rest - _minutesLeft * 60, 0, 59);
                setSaleCountdown();
                _countdownTimer = rt::Timer::create(1000, 0);
                std::weak_ptr<PlaylistListItem> weak = weakSelf(this);
                _countdownListener = _countdownTimer->addEventListener(rt::TimerEvent::TIMER, weak, [weak] {
                    if (auto me = weak.lock())
                        me->onCountdownTick();
                });
                _countdownTimer->start();
                // The text changes every second, and a cached bitmap would have to be drawn anew
                // each time.
                setCacheAsBitmap(false);
            }
        } else {
            _item->gotoAndStop("regular");
            Screen::requirePart<rt::TextField>(_item, "price")->setText(getPrice());
        }
    } else if (getIsNew() && !(user && user->hasTriedNewRelease(getId()))) {
        _item->gotoAndStop("tryFree");
        TranslationManager::setText(Screen::requirePart<rt::TextField>(_item, "text"), "TRY_IT_FREE");
    } else {
        _item->gotoAndStop("regular");
        Screen::requirePart<rt::TextField>(_item, "price")->setText(getPrice());
    }

    auto title = Screen::requirePart<rt::TextField>(_item, "title");
    title->setText(getName());
    UIUtils::truncate(title);
    UIUtils::verticalCenterTextfield(title);
    auto flag = Screen::requirePart<rt::MovieClip>(_item, "countryFlag");
    const std::vector<std::string> locales = getLocales();
    // A region the flag art has no frame for hides the flag.
    if (locales.size() == 1 && hasLabel(*flag, locales[0])) {
        flag->setVisible(true);
        flag->gotoAndStop(locales[0]);
    } else {
        if (locales.size() == 1)
            Logger::warn("PlaylistListItem", "no flag for the region " + locales[0]);
        flag->setVisible(false);
    }
}

void PlaylistListItem::setSaleCountdown()
{
    // Such a tick can follow goToSentView() or goToMasteredView(), which change the frame without
    // stopping the timer.
    TranslationManager::setText(
        Screen::part<rt::TextField>(_item, "saleText", "a tick may come after the cell left its sale frame"),
        "SALE_COUNTDOWN",
        rt::Value::object(
            {{"hours", _hoursLeft}, {"minutes", twoDigits(_minutesLeft)}, {"seconds", twoDigits(_secondsLeft)}}));
}

void PlaylistListItem::onCountdownTick()
{
    // Once at zero the time stays there; another step would take the hours below zero.
    if (_hoursLeft == 0 && _minutesLeft == 0 && _secondsLeft == 0)
        return;
    // Borrows as on paper: from 1:00:00 the seconds fall to -1 and become 59, the minutes do the
    // same, and the hours drop to 0, giving 0:59:59.
    if (--_secondsLeft < 0) {
        _secondsLeft = 59;
        if (--_minutesLeft < 0) {
            _minutesLeft = 59;
            --_hoursLeft;
        }
    }
    // Zero itself is not written, so the last text shown stands at one second.
    if (_hoursLeft == 0 && _minutesLeft == 0 && _secondsLeft == 0)
        return;
    setSaleCountdown();
}

void PlaylistListItem::stopCountdown()
{
    if (!_countdownTimer)
        return;
    _countdownTimer->removeEventListener(rt::TimerEvent::TIMER, _countdownListener);
    _countdownTimer->stop();
    _countdownTimer = nullptr;
}

void PlaylistListItem::onItemClicked()
{
    ScreenArt::playClick();
    // In this mode a tap chooses the playlist instead of opening its page: a pending playlist to
    // try is dropped, the power-up is used, and then the choice is announced.
    if (_pickPlaylist) {
        if (ShopController::getPlaylistToTry())
            ShopController::setPlaylistToTry(nullptr);
        if (IGame* game = IGame::instance()) {
            if (const auto& tracking = game->trackingController())
                tracking->logEvent("Pick a Playlist clicked", rt::Value::object({{"target", "playlist selected"}}));
            if (const auto& quiz = game->quizController())
                quiz->usePowerUp();
        }
        QuizController::userHasPickedAPlaylist().dispatch(getId(), std::nullopt, nullptr);
        return;
    }
    // An emptied cell has no playlist whose page could open.
    if (!_playlist)
        return;
    if (ShopController* shop = ShopController::instance())
        shop->showPlaylistInfo(getId(), rt::Value("Tracking String: From playlist list Item"), true, true);
}

void PlaylistListItem::activate()
{
    setVisible(true);
    // The row calls this on each frame. init() does not reset _isLoaded, so a cell given another
    // playlist needs cleanUp() before it will load that picture.
    if (_isLoaded || !_playlist)
        return;
    _isLoaded = true;
    auto pic = Screen::requirePart<rt::DisplayObjectContainer>(_item, "pic");
    UIUtils::removeFromParent(_picHolder);
    // A fresh holder for each load: a late picture for an earlier playlist goes to its detached
    // holder and not into this cell.
    _picHolder = rt::Sprite::create();
    pic->addChild(_picHolder);
    PictureManager::loadShopImage(getPicUrl(), UIUtils::loadPicture(180), _picHolder, false);
}

void PlaylistListItem::deactivate()
{
    setVisible(false);
}

void PlaylistListItem::cleanUp()
{
    _item->gotoAndStop(1);
    stopCountdown();
    auto title = Screen::requirePart<rt::TextField>(_item, "title");
    // show() centres the title for its own text, so the next use has to start from the same box.
    title->setY(181);
    title->setHeight(58);
    _isLoaded = false;
    _playlist = nullptr;
    UIUtils::removeFromParent(_picHolder);
    _picHolder = nullptr;
}

void PlaylistListItem::goToSentView(int sentCount)
{
    _item->gotoAndStop("tryFree");
    TranslationManager::setText(Screen::requirePart<rt::TextField>(_item, "text"), "PLAYLIST_SENT_TEXT",
        rt::Value::object({{"value", sentCount}}));
}

void PlaylistListItem::goToMasteredView(int xp, bool isActive)
{
    // State and stars come from the arguments, not from the player's own copy as in show().
    _item->gotoAndStop(isActive ? "owned" : "deactivated");
    MasteryItem mastery = MasteryManager::getMasteryFromXp(xp);
    Screen::requirePart<MasteryMeter>(_item, "stars")
        ->setLevelAndCompletion(mastery.getLevel(), mastery.getCompletion());
}

std::string PlaylistListItem::getPrice() const
{
    return _playlist ? std::to_string(_playlist->price()) : std::string();
}
bool PlaylistListItem::getIsNew() const
{
    return _playlist && _playlist->isNewRelease();
}
bool PlaylistListItem::getIsOnSale() const
{
    // Widened before the subtraction so it cannot overflow. A base price of 500 against 300 is a
    // sale; equal prices, or a price above the base, are not.
    return _playlist && static_cast<std::int64_t>(_playlist->basePrice()) - _playlist->price() > 0;
}
double PlaylistListItem::getSaleEndDate() const
{
    return _playlist ? _playlist->saleEndDate() : 0;
}
std::string PlaylistListItem::getId() const
{
    return _playlist ? _playlist->id() : std::string();
}
std::string PlaylistListItem::getPicUrl() const
{
    return _playlist ? _playlist->picUrl().value_or("") : std::string();
}
std::string PlaylistListItem::getName() const
{
    return _playlist ? _playlist->name().value_or("") : std::string();
}

std::vector<std::string> PlaylistListItem::getLocales() const
{
    // Stays empty for no playlist or a value that is not an array; show() then hides the flag.
    std::vector<std::string> codes;
    if (!_playlist)
        return codes;
    const rt::Value locales = _playlist->locales();
    if (!locales.isArray())
        return codes;
    for (std::size_t i = 0; i < locales.asArray()->length(); ++i)
        codes.push_back(locales.at(i).toString());
    return codes;
}

std::shared_ptr<PlaylistListItem> PlaylistListItem::take()
{
    auto& items = pool();
    if (items.empty())
        return create();
    // The cell pushed last comes out first, still without a playlist.
    auto item = items.back();
    items.pop_back();
    return item;
}

void PlaylistListItem::push(const std::shared_ptr<PlaylistListItem>& item)
{
    if (!item)
        return;
    // Emptied before it waits, so a pooled cell holds no playlist, picture or timer. Each cell may
    // be pushed once per use, as the pool does not look for duplicates.
    item->cleanUp();
    pool().push_back(item);
}

std::size_t PlaylistListItem::poolSize()
{
    return pool().size();
}

void PlaylistListItem::resetForTesting()
{
    pool().clear();
}

} // namespace brimble
