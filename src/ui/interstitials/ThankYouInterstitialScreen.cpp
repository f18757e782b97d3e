/*
 * Carries one send from start to close. showSendingMessage locks the input and starts the
 * time-out; success, error and time-out all meet in showOutcome, which starts a short timer whose
 * end closes the screen. The two flags are only ever raised, so an instance serves a single send.
 */
#include "ui/interstitials/ThankYouInterstitialScreen.h"

#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "ui/SendingMessageTootlipUtil.h"
#include "ui/UIUtils.h"

namespace brimble {

const rt::ClassInfo& ThankYouInterstitialScreen::classRecord()
{
    // There is no factory because the constructor is protected: only derived screens are created.
    static const rt::ClassInfo& info = declareScreen("ThankYouInterstitialScreen", nullptr);
    return info;
}
const rt::ClassInfo& ThankYouInterstitialScreen::classInfo() const
{
    return classRecord();
}

ThankYouInterstitialScreen::ThankYouInterstitialScreen(std::shared_ptr<Interstitial> interstitial)
    : InterstitialScreen(std::move(interstitial))
{
}

ThankYouInterstitialScreen::~ThankYouInterstitialScreen()
{
    stopTimers();
}

void ThankYouInterstitialScreen::addTooltip(const std::shared_ptr<rt::Sprite>& tooltip)
{
    if (!tooltip)
        return;
    // Centres the tooltip by its own width: 400 wide on a stage of 640 gives x = 120.
    tooltip->setX((UIUtils::stageWidth - tooltip->width()) * 0.5);
    tooltip->setY(TOOLTIP_MESSAGE_POSITION_Y);
    addChild(tooltip);
}

void ThankYouInterstitialScreen::showSendingMessage()
{
    addTooltip(SendingMessageTootlipUtil::createSendingMessage("CHAT_SENDING_MESSAGE"));
    // Both switches are needed, since mouseEnabled alone would leave the buttons inside the screen
    // clickable.
    setMouseEnabled(false);
    setMouseChildren(false);
    _sending = true;
    _sendTimeOut = rt::Timer::create(SEND_TIME_OUT, 1);
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    _sendTimeOut->addEventListener(rt::TimerEvent::TIMER_COMPLETE, weak, [this, weak] {
        if (auto alive = weak.lock())
            showSendMessageError();
    });
    _sendTimeOut->start();
}

void ThankYouInterstitialScreen::showSendMessageSuccess()
{
    showOutcome(SendingMessageTootlipUtil::createSuccessMessage("CHAT_SENDING_MESSAGE_SUCCESS"));
}

void ThankYouInterstitialScreen::showSendMessageError()
{
    showOutcome(SendingMessageTootlipUtil::createErrorMessage("CHAT_SENDING_MESSAGE_ERROR"));
}

void ThankYouInterstitialScreen::showOutcome(const std::shared_ptr<rt::Sprite>& tooltip)
{
    // A report that comes after the time-out, or a second one, finds the close already on its way.
    if (!_sending || _outcomeShown)
        return;
    _outcomeShown = true;
    // The time-out must not fire while the outcome is being shown.
    if (_sendTimeOut)
        _sendTimeOut->stop();
    _sendTimeOut = nullptr;
    addTooltip(tooltip);
    _timer = rt::Timer::create(TOOLTIP_MESSAGE_DELAY, 1);
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    _timer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, weak, [this, weak] {
        if (auto alive = weak.lock())
            onMessageConfirmation();
    });
    _timer->start();
}

void ThankYouInterstitialScreen::onMessageConfirmation()
{
    _timer = nullptr;
    closeInterstitial(false);
}

void ThankYouInterstitialScreen::removedFromStage()
{
    stopTimers();
}

void ThankYouInterstitialScreen::stopTimers()
{
    // The loop goes over the addresses of the members, so that the null lands in the members
    // themselves. That lets removal from the stage and the destructor both call this without harm.
    for (auto* timer : {&_timer, &_sendTimeOut}) {
        if (*timer)
            (*timer)->stop();
        *timer = nullptr;
    }
}

} // namespace brimble
