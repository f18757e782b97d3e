/*
 * Derives the VIP state from an end time and shows it on four kinds of registered clips. sync()
 * compares the end with the clock, sets the flags and fills the units; after that each tick counts
 * the units down without reading the clock again. The time-left text and the repaint of all clips
 * come from the tick, so a new end time reaches clips already registered on the next tick. A clip
 * being registered is painted at once from the current state.
 */
#include "ui/popups/header/VipTimeUIManager.h"

#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "logic/controller/InterstitialController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Timer.h"
#include "runtime/testing/ResetList.h"
#include "ui/generic/Screen.h"
#include "ui/popups/header/CountdownTimer.h"

#include <algorithm>

namespace brimble {

const rt::testing::ResetOnce resetRegistration {"brimble::VipTimeUIManager", &VipTimeUIManager::resetForTesting};

namespace {

constexpr std::uint32_t GREY = 0x7C828D;
constexpr std::uint32_t RED = 0xF92E3C;

// The status clips come from the art of several screens; a clip without one of its fields is left as it is.
constexpr std::string_view FROM_MANY_SCREENS = "a status clip from another screen's art may lack it";

// An item that is not in the list is ignored; of equal entries only the first goes, so each
// registration needs its own removal.
template<typename T> void removeFirst(std::vector<T>& list, const T& item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

} // namespace

void VipTimeUIManager::initClock(std::int64_t timestamp)
{
    _targetTimestamp = timestamp;
    sync();
}

void VipTimeUIManager::sync()
{
    // Started even when there is no VIP time, because the tick does the repaint: after
    // initClock(0) a VIP header needs one more tick to turn to its free look.
    CountdownTimer::ensureRunning(_timer, &VipTimeUIManager::onTick);
    std::int64_t left = _targetTimestamp - CountdownTimer::nowSeconds();
    bool isVipNow = _targetTimestamp > 0 && left > 0;
    // Announced either way: a VIP time that ended in the background is found here, and no later
    // tick would announce it.
    if (_isVip != isVipNow)
        onVipStatusChange();
    _isVip = isVipNow;
    // Expired means ended recently. With a target of 0, left is the whole time since 1970 below
    // zero, far past this window, so a player who never had VIP is not taken for one whose time
    // just ended. The cast comes before the minus, so the negation is done in signed 64 bits
    // whatever the type of the constant.
    _expired = left < 0 && left > -static_cast<std::int64_t>(GameConstants::secondsAfterVIPExpiration);
    _willExpireSoon = !_expired && left > 0 && left < GameConstants::secondsBeforeVIPExpiration;
    _units = CountdownTimer::split(left, true);
}

void VipTimeUIManager::onTick()
{
    // A true result is taken as the end of the countdown. The timer stops itself here, and the
    // next sync() starts it again.
    if (CountdownTimer::countDown(_units, true)) {
        Logger::info("stopping vip time manager timer");
        CountdownTimer::stop(_timer);
        // A countdown can also end for a player who was not VIP; then nothing changed and nothing
        // is announced. Here the flags are set before the announcement, so a listener that asks
        // finds the time already ended.
        if (_isVip) {
            _expired = true;
            _isVip = false;
            onVipStatusChange();
        }
    }
    // Runs on the last tick too, otherwise the clips would keep showing VIP after the timer has
    // stopped.
    computeTimeLeft();
    updateUI();
}

void VipTimeUIManager::onVipStatusChange()
{
    if (InterstitialController* interstitials = InterstitialController::instance())
        interstitials->onVipStatusChange();
    // Walks a copy, so a callback may register or unregister callbacks while it runs.
    for (const CallbackPtr& callback : std::vector<CallbackPtr>(_vipChatCallbacks))
        (*callback)();
}

void VipTimeUIManager::computeTimeLeft()
{
    // An expired player keeps a text, since the status and header clips show it in red.
    if (!_isVip && !_expired) {
        _timeLeft.clear();
        return;
    }
    auto unit
        = [](std::int64_t value, const char* key) { return std::to_string(value) + TranslationManager::getText(key); };
    // The largest unit that is not zero picks the pair, and the second unit is shown even at 0.
    // With 3 days, 4 hours and 9 seconds left the text has 3 days and 4 hours; with 59 minutes and
    // 59 seconds it has both of those; with 30 seconds it has 0 minutes and 30 seconds.
    if (_units.days > 0)
        _timeLeft = unit(_units.days, "ONE_LETTER_DAY") + " " + unit(_units.hours, "ONE_LETTER_HOUR");
    else if (_units.hours > 0)
        _timeLeft = unit(_units.hours, "ONE_LETTER_HOUR") + " " + unit(_units.minutes, "ONE_LETTER_MINUTE");
    else
        _timeLeft = unit(_units.minutes, "ONE_LETTER_MINUTE") + " " + unit(_units.seconds, "ONE_LETTER_SECOND");
}

std::string VipTimeUIManager::timeLeftPhrase()
{
    std::string phrase = TranslationManager::getText("VIP_TIME_LEFT");
    auto at = phrase.find("{time}");
    // 6 is the length of "{time}". Only the first placeholder is filled, and a translation without
    // one is returned unchanged.
    if (at != std::string::npos)
        phrase.replace(at, 6, _timeLeft);
    return phrase;
}

void VipTimeUIManager::updateUI()
{
    // Each list is copied first, so a repaint that leads to a clip being registered or removed
    // cannot break the loop.
    for (const auto& clip : Clips(_vipStatuses))
        updateVipStatusUI(clip);
    for (const auto& clip : Clips(_vipHeaders))
        updateVipHeaderUI(clip);
    for (const auto& clip : Clips(_vipMobileStatuses))
        updateVipMobileStatusUI(clip);
    for (const auto& clip : Clips(_vipShopMobileStatuses))
        updateVipShopMobileStatusUI(clip);
}

int VipTimeUIManager::getCount()
{
    return static_cast<int>(
        _vipStatuses.size() + _vipHeaders.size() + _vipShopMobileStatuses.size() + _vipMobileStatuses.size());
}

void VipTimeUIManager::updateVipMobileStatusUI(const std::shared_ptr<rt::MovieClip>& clip)
{
    auto title = Screen::part<rt::TextField>(clip, "title", FROM_MANY_SCREENS);
    auto time = Screen::part<rt::TextField>(clip, "time", FROM_MANY_SCREENS);
    if (!title || !time)
        return;
    // This clip knows two states only: an expired player looks the same as one who never had VIP,
    // with the time hidden.
    if (_isVip) {
        title->setVisible(true);
        TranslationManager::setText(title, "VIP_TOOLTIP_TITLE");
        time->setVisible(true);
        time->setTextColor(GREY);
        std::string phrase = timeLeftPhrase();
        // Ticks come every second but a text of days and hours changes once an hour, so an equal
        // phrase is not formatted again.
        if (time->text() != phrase)
            FontManager::setFormatedText(time, phrase);
        // Placed 5 past the title's text, whose width depends on the translation, so the title
        // must be set before this.
        time->setX(title->x() + title->textWidth() + 5);
    } else {
        TranslationManager::setText(title, "NOT_VIP_BRIMBLE_PLAYER_TITLE");
        time->setVisible(false);
    }
}

void VipTimeUIManager::updateVipShopMobileStatusUI(const std::shared_ptr<rt::MovieClip>& clip)
{
    auto title = Screen::part<rt::TextField>(clip, "title", FROM_MANY_SCREENS);
    auto expirationTime = Screen::part<rt::TextField>(clip, "expirationTime", FROM_MANY_SCREENS);
    auto expiredTime = Screen::part<rt::TextField>(clip, "expiredTime", FROM_MANY_SCREENS);
    if (!title || !expirationTime || !expiredTime)
        return;
    TranslationManager::setText(title, "BRIMBLE_VIP_STATUS_LABEL");
    if (!_isVip && !_expired) {
        rt::TextFormat format = expirationTime->defaultTextFormat();
        format.size = 20;
        expirationTime->setDefaultTextFormat(format);
        TranslationManager::setText(
            expirationTime, DeviceUtil::isiOS() ? "NOT_YET_VIP_LABEL" : "NOT_YET_SUBSCRIBE_LABEL");
        expiredTime->setVisible(false);
        return;
    }
    // Past the return above, not being VIP means expired. The two fields exclude each other: with
    // an hour left expiredTime carries the text although the player is still VIP, with three days
    // left expirationTime does.
    bool showExpired = !_isVip || _willExpireSoon;
    auto shown = showExpired ? expiredTime : expirationTime;
    expiredTime->setVisible(showExpired);
    expirationTime->setVisible(!showExpired);
    FontManager::setFormatedText(shown, _timeLeft);
}

void VipTimeUIManager::updateVipStatusUI(const std::shared_ptr<rt::MovieClip>& clip)
{
    auto title = Screen::part<rt::TextField>(clip, "title", FROM_MANY_SCREENS);
    auto time = Screen::part<rt::TextField>(clip, "time", FROM_MANY_SCREENS);
    if (!title || !time)
        return;
    TranslationManager::setText(title, "BRIMBLE_VIP_STATUS_LABEL");
    if (!_isVip && !_expired) {
        TranslationManager::setText(time, "NOT_YET_SUBSCRIBE_LABEL");
        time->setTextColor(GREY);
    } else if (!_isVip) {
        TranslationManager::setText(title, "NOT_VIP_BRIMBLE_PLAYER_TITLE");
        time->setTextColor(RED);
        FontManager::setFormatedText(time, timeLeftPhrase());
    } else {
        time->setTextColor(GREY);
        FontManager::setFormatedText(time, timeLeftPhrase());
    }
}

void VipTimeUIManager::updateVipHeaderUI(const std::shared_ptr<rt::MovieClip>& clip)
{
    auto vipTimer = Screen::part<rt::TextField>(clip, "vipTimer", FROM_MANY_SCREENS);
    if (!vipTimer)
        return;
    bool shown = _isVip || _expired;
    if (shown) {
        vipTimer->setTextColor(_isVip ? GREY : RED);
        FontManager::setFormatedText(vipTimer, _timeLeft);
    } else {
        FontManager::setFormatedText(vipTimer, "");
    }
    // The clip's own member tells which look it has. Jumping only when that differs from the state
    // keeps the tick from restarting the animation every second.
    bool clipIsVip = clip->getMember("isVip").toBoolean();
    if (shown && !clipIsVip)
        clip->gotoAndPlay("vipUser");
    else if (!shown && clipIsVip)
        clip->gotoAndPlay("freeUser");
}

void VipTimeUIManager::registerVipStatus(const std::shared_ptr<rt::MovieClip>& clip)
{
    if (!clip)
        return;
    _vipStatuses.push_back(clip);
    updateVipStatusUI(clip);
}
void VipTimeUIManager::unRegisterVipStatus(const std::shared_ptr<rt::MovieClip>& clip)
{
    removeFirst(_vipStatuses, clip);
}
void VipTimeUIManager::registerVipHeader(const std::shared_ptr<rt::MovieClip>& clip)
{
    if (!clip)
        return;
    _vipHeaders.push_back(clip);
    // The opening look comes first. If the clip still does not report isVip after this jump, the
    // update below sends it on to "vipUser".
    if (_isVip || _expired)
        clip->gotoAndPlay("vipUserOpen");
    updateVipHeaderUI(clip);
}
void VipTimeUIManager::unRegisterVipHeader(const std::shared_ptr<rt::MovieClip>& clip)
{
    removeFirst(_vipHeaders, clip);
}
void VipTimeUIManager::registerVipShopMobileStatus(const std::shared_ptr<rt::MovieClip>& clip)
{
    if (!clip)
        return;
    _vipShopMobileStatuses.push_back(clip);
    updateVipShopMobileStatusUI(clip);
}
void VipTimeUIManager::unRegisterVipShopMobileStatus(const std::shared_ptr<rt::MovieClip>& clip)
{
    removeFirst(_vipShopMobileStatuses, clip);
}
void VipTimeUIManager::registerVipMobileStatus(const std::shared_ptr<rt::MovieClip>& clip)
{
    if (!clip)
        return;
    _vipMobileStatuses.push_back(clip);
    updateVipMobileStatusUI(clip);
}
void VipTimeUIManager::unRegisterVipMobileStatus(const std::shared_ptr<rt::MovieClip>& clip)
{
    removeFirst(_vipMobileStatuses, clip);
}
void VipTimeUIManager::registerChatCallback(const CallbackPtr& callback)
{
    // Empty callbacks are refused here because the announcement calls each entry unchecked. A new
    // callback is not told the current state.
    if (callback && *callback)
        _vipChatCallbacks.push_back(callback);
}
void VipTimeUIManager::unregisterChatCallback(const CallbackPtr& callback)
{
    removeFirst(_vipChatCallbacks, callback);
}

bool VipTimeUIManager::running()
{
    return CountdownTimer::running(_timer);
}

void VipTimeUIManager::resetForTesting()
{
    // Letting go of the pointer gives up only this owner's share, so the timer is stopped
    // explicitly first.
    CountdownTimer::stop(_timer);
    _timer.reset();
    _targetTimestamp = 0;
    _units = {};
    _expired = _isVip = _willExpireSoon = false;
    _timeLeft.clear();
    _vipStatuses.clear();
    _vipHeaders.clear();
    _vipChatCallbacks.clear();
    _vipShopMobileStatuses.clear();
    _vipMobileStatuses.clear();
}

} // namespace brimble
