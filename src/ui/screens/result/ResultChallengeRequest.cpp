/*
 * Sends the challenge through ShareController and waits for whichever comes first, the network's
 * answer or a one-shot timer; both end in answered(). There `_answered` lets one outcome through
 * for each send(): a cancelled request opens a question, anything else runs `_over`. The
 * question's buttons lead back to send() or on to confirmCancel(), so `_over` is held back until
 * the player has replied. Callbacks that outside objects keep hold the request weakly, while the
 * timer's listener uses a plain `this` and relies on the destructor stopping the timer.
 */
#include "ui/screens/result/ResultChallengeRequest.h"

#include "art/SymbolLibrary.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/ShareController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/QuizPresenter.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/values/Text.h"
#include "ui/SoundBundler.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/screens/result/QuizResultScreenArt.h"

namespace brimble {

using namespace quizresult;

namespace {

// Names the kind of an answer for the log. Arrays are tested before objects, so an array is logged
// as "Array" even if it counts as an object too. Null and undefined are sorted out by answered()
// before it calls this.
std::string className(const rt::Value& v)
{
    if (v.isArray())
        return "Array";
    if (v.isObject())
        return "Object";
    if (v.isString())
        return "String";
    if (v.isNumber())
        return "Number";
    if (v.isBoolean())
        return "Boolean";
    return "Object";
}

// The timer's own answer to a challenge request that was never answered.
const rt::Value TIMED_OUT = rt::Value("flash.events::TimerEvent");

} // namespace

std::shared_ptr<ResultChallengeRequest> ResultChallengeRequest::create(std::shared_ptr<QuizPresenter> presenter,
    std::shared_ptr<PvPStatus> pvpStatus, std::weak_ptr<rt::DisplayObjectContainer> host, std::function<void()> over)
{
    return std::shared_ptr<ResultChallengeRequest>(
        new ResultChallengeRequest(std::move(presenter), std::move(pvpStatus), std::move(host), std::move(over)));
}

ResultChallengeRequest::ResultChallengeRequest(std::shared_ptr<QuizPresenter> presenter,
    std::shared_ptr<PvPStatus> pvpStatus, std::weak_ptr<rt::DisplayObjectContainer> host, std::function<void()> over)
    : _presenter(std::move(presenter))
    , _pvpStatus(std::move(pvpStatus))
    , _host(std::move(host))
    , _over(std::move(over))
{
}

ResultChallengeRequest::~ResultChallengeRequest()
{
    // The timer's listener captures a plain `this`, so the timer must not fire once the request is
    // gone.
    if (_wait)
        _wait->stop();
}

bool ResultChallengeRequest::waiting() const
{
    // False before the first send(), when there is no timer yet, and again as soon as an answer is
    // in or the wait has run out.
    return _wait && _wait->running() && !_answered;
}

void ResultChallengeRequest::send()
{
    // A request sent again from the question needs an answer of its own, so the mark of the last
    // one is cleared.
    _answered = false;
    // Without a presenter or a known id the request goes out with an empty id.
    if (auto* share = ShareController::instance())
        share->sendChallengeRequest(_presenter ? _presenter->opponentFacebookId().value_or("") : std::string(),
            [weak = weak_from_this()](const rt::Value& params) {
                if (auto self = weak.lock())
                    self->answered(params);
            });
    if (auto* game = IGame::instance())
        game->showLoadingScreen();
    // A second send() replaces the timer; the old one must not end the new wait early.
    if (_wait)
        _wait->stop();
    _wait = rt::Timer::create(ANSWER_WAIT_MS, 1);
    _heard.listen(_wait, rt::TimerEvent::TIMER, [this](rt::Event&) { answered(TIMED_OUT); });
    _wait->start();
}

void ResultChallengeRequest::answered(const rt::Value& params)
{
    // Done before the check for an earlier answer, so a late answer also takes the loading screen
    // away and stops the timer, yet goes no further.
    if (auto* game = IGame::instance())
        game->removeLoadingScreen();
    if (_wait)
        _wait->stop();
    if (_answered)
        return;
    _answered = true;
    // Told by address, not by content: the timer's listener passes TIMED_OUT itself by reference,
    // so a network answer with the same text is still an answer.
    const bool timedOut = &params == &TIMED_OUT;
    const bool absent = params.isNull() || params.isUndefined();
    if (absent)
        Logger::warn("Facebook invite callback", "null params");
    else {
        std::string name = timedOut ? params.asString() : className(params);
        Logger::warn("Facebook invite callback", "called by " + name);
        if (name == "Object")
            for (const auto& key : params.asObject()->keys())
                Logger::warn(
                    "Facebook invite callback - object", "KEY: " + key + " VALUE: " + params.get(key).toString());
    }
    // A timeout and a null answer both count as not cancelled and go on to `_over`. {params:
    // "cancel"} is cancelled, as the text is found at index 0; {cancel: true} is cancelled by its
    // flag; {request: "1"} has neither key and ends the request.
    bool cancelled = false;
    if (!absent && !timedOut && params.isObject()) {
        // "cancel" anywhere in the text marks a cancelled request, at its very start too.
        if (params.hasOwn("params"))
            cancelled = rt::utf16IndexOf(params.get("params").toString(), "cancel") >= 0;
        if (!cancelled && params.hasOwn("cancel"))
            cancelled = params.get("cancel").toBoolean();
    }
    if (cancelled) {
        Logger::warn("Facebook invite callback", "Confirm invite popup");
        // `_over` waits here: the question's buttons decide whether the request ends or goes out
        // again.
        askToConfirmCancel();
    } else {
        Logger::warn("Facebook invite callback", "Go to next screen");
        _over();
    }
}

void ResultChallengeRequest::askToConfirmCancel()
{
    auto container = SymbolLibrary::instance().createAs<rt::MovieClip>("PopUpContainer");
    if (!container)
        return;
    auto popup = Screen::requirePart<rt::MovieClip>(container, "popup");
    container->setScaleX(UIUtils::scaleRatio);
    container->setScaleY(UIUtils::scaleRatio);
    container->setX(UIUtils::stageWidth * 0.5);
    popup->gotoAndPlay("twoButton");
    // Read after the jump to "twoButton", so the height is that of the popup with its buttons. The
    // container is scaled, so the height and the margin of 40 are scaled too: with a stage of
    // 1000, a popup of 300 and a ratio of 2 the container stands at 1000 - 340 * 2 = 320.
    container->setY(UIUtils::stageHeight - (popup->height() + 40) * UIUtils::scaleRatio);
    TranslationManager::setText(Screen::requirePart<rt::TextField>(popup, "title"), "CANCEL_FACEBOOK_REQUEST");
    TranslationManager::setText(Screen::requirePart<rt::TextField>(popup, "text"), "CONFIRM_CANCEL_FACEBOOK_REQUEST");
    // The clip's "yes" button carries the answer that keeps the request, its "no" button the one
    // that confirms the cancellation.
    // The buttons' art names their captions `textfield`: at `text` the captions were never set.
    constexpr std::string_view ON_TWO_BUTTONS = "the popup shows its answer buttons on its two-button frame only";
    TranslationManager::setText(Screen::part<rt::TextField>(popup, "yesButton.textfield", ON_TWO_BUTTONS), "NO_BTN");
    TranslationManager::setText(Screen::part<rt::TextField>(popup, "noButton.textfield", ON_TWO_BUTTONS), "YES_BTN");
    // Builds the click listener of one button. The click only starts the exit; `then` runs once
    // the exit has played out and the question is off its parent, so a request sent again never
    // has the old question over it.
    auto answer = [this, container](void (*then)(ResultChallengeRequest&)) {
        return [weak = weak_from_this(), container, then](rt::Event&) {
            if (weak.expired())
                return;
            play(SoundBundler::SoundButtonClick);
            container->gotoAndPlay("exit");
            // The listener needs its own id to remove itself, but the id is known only after it is
            // added. The shared cell is captured first and filled by the assignment below.
            auto id = std::make_shared<rt::ListenerId>(0);
            *id = container->addEventListener("ExitAnimationCompleted", [weak, container, then, id] {
                container->removeEventListener("ExitAnimationCompleted", *id);
                // The question leaves even if the request went away during the exit; only `then`
                // needs it alive.
                UIUtils::removeFromParent(container);
                if (auto self = weak.lock())
                    then(*self);
            });
        };
    };
    if (auto yes = Screen::part(popup, "yesButton", ON_TWO_BUTTONS))
        yes->addEventListener("click", weak_from_this(), answer([](ResultChallengeRequest& r) { r.send(); }));
    if (auto no = Screen::part(popup, "noButton", ON_TWO_BUTTONS))
        no->addEventListener("click", weak_from_this(), answer([](ResultChallengeRequest& r) { r.confirmCancel(); }));
    if (auto host = _host.lock())
        host->addChild(container);
}

void ResultChallengeRequest::confirmCancel()
{
    // Remembered before `_over` runs, so whatever follows the request already finds it.
    if (_pvpStatus)
        _pvpStatus->rememberDontSendInvite();
    _over();
}

} // namespace brimble
