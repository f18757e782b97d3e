/*
 * Connects the quiz's power-up button to its owned count, its click callback and a one-shot flash
 * timer. create() builds the helper and then attaches it; after that the quiz sets the caption for
 * each question and starts or stops the timer around it. For a first-time player attach hides the
 * button and connects nothing, so the timer may be null.
 */
#include "ui/quiz/PowerUpButtonHelper.h"

#include "art/FrameScript.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/quiz/Question.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/popups/header/PowerUpUIManager.h"

#include <algorithm>

namespace brimble {

std::shared_ptr<PowerUpButtonHelper> PowerUpButtonHelper::create(
    std::shared_ptr<rt::MovieClip> powerUpMc, std::function<void()> onClick)
{
    std::shared_ptr<PowerUpButtonHelper> helper(new PowerUpButtonHelper(std::move(powerUpMc), std::move(onClick)));
    // Kept out of the constructor because the callbacks need a weak pointer, which exists only
    // once the shared_ptr does.
    helper->attach();
    return helper;
}

PowerUpButtonHelper::PowerUpButtonHelper(std::shared_ptr<rt::MovieClip> mc, std::function<void()> onClick)
    : powerUpMc(std::move(mc))
    , _onClick(std::move(onClick))
{
}

PowerUpButtonHelper::~PowerUpButtonHelper()
{
    if (powerUpFlashTimer)
        powerUpFlashTimer->stop();
    cleanUp();
}

void PowerUpButtonHelper::attach()
{
    auto user = IGame::instance() ? IGame::instance()->getUser() : nullptr;
    if (user && user->isFirstTimePlaying) {
        if (powerUpMc)
            powerUpMc->setVisible(false);
        return;
    }
    auto weak = weakSelf(this);
    // Held in a shared_ptr so that the same callback object is used to register and, on release,
    // to unregister.
    auto setCount = std::make_shared<PowerUpUIManager::SetCount>([weak](unsigned int count) {
        if (auto self = weak.lock())
            self->setCountOnPowerUpButton(count);
    });
    _subscriptions.enrol(setCount, PowerUpUIManager::addSetCountInstance, PowerUpUIManager::removeSetCountInstance);
    auto blue = Screen::requirePart<rt::MovieClip>(powerUpMc, "buttonHere.blue");
    // Clicks on the caption then count as clicks on the button itself.
    blue->setMouseChildren(false);
    blue->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto self = weak.lock(); self && self->_onClick)
            self->_onClick();
    });
    // The delay is in seconds and the timer in milliseconds; the 1 makes it fire once per run.
    powerUpFlashTimer = rt::Timer::create(GameConstants::powerUpButtonFlashDelay * 1000, 1);
    powerUpFlashTimer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, weak, [weak] {
        if (auto self = weak.lock())
            self->onFlashPowerUpButton();
    });
}

void PowerUpButtonHelper::setupPowerUpButtonForQuestion(const std::shared_ptr<Question>& question)
{
    // A missing question gets the songs caption.
    bool artist = question && question->getType() == std::string(Question::ARTIST_TYPE);
    TranslationManager::setText(Screen::requirePart<rt::TextField>(powerUpMc, "buttonHere.blue.textfield"),
        artist ? "DELETE_ARTISTS" : "DELETE_SONGS");
}

void PowerUpButtonHelper::startFlashTimer()
{
    if (powerUpFlashTimer)
        powerUpFlashTimer->start();
}

void PowerUpButtonHelper::stopFlashTimerAndFlashing()
{
    if (powerUpMc)
        powerUpMc->gotoAndStop("normal");
    if (powerUpFlashTimer) {
        // Stopped and rewound, so that the next question waits the full delay.
        powerUpFlashTimer->reset();
    }
}

void PowerUpButtonHelper::onFlashPowerUpButton()
{
    if (powerUpMc)
        powerUpMc->gotoAndPlay("showAnim");
}

void PowerUpButtonHelper::setCountOnPowerUpButton(unsigned int value)
{
    auto badge = Screen::requirePart(powerUpMc, "buttonHere.numberOwned");
    auto field = Screen::requirePart<rt::TextField>(badge, "textfield");
    auto background = Screen::requirePart(badge, "background");
    field->setText(UIUtils::getFormattedNumber(value));
    field->setAutoSize("center");
    // The badge grows with its number but stays at least 52 wide. At a scaleRatio of 0.5, a text
    // of 40 gives 55, while one of 30 gives 45 and so 52.
    background->setWidth(std::max(52.0, field->textWidth() + 30 * UIUtils::scaleRatio));
    // Puts the badge's left edge at the parent's x = 0, so a wider number grows to the right: at x
    // = 10 with its edge at -4, it moves to 14.
    if (auto parent = badge->parent())
        badge->setX(badge->x() - badge->getBounds(parent.get()).x);
}

void PowerUpButtonHelper::cleanUp()
{
    // Ends the count updates only; the click listener and the flash timer stay.
    _subscriptions.release();
}

} // namespace brimble
