/*
 * Builds a one-field form and hands the typed text to PvPController. onArrive assembles the form
 * and wires both the go button's click and the Enter key to onGoButtonClick, while the header's
 * back button leads to onBackButtonClick. Without a controller instance, either handler ends after
 * the click sound with no further effect. The callbacks hold the screen weakly, so they don't keep
 * it alive, and they do nothing once it is gone.
 */
#include "ui/screens/setup/EmailUsernameInputScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/KivTextField4.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/controller/PvPController.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Text.h"
#include "ui/UIUtils.h"
#include "ui/screens/setup/SetupArt.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(EmailUsernameInputScreen, "ui.screens.home::EmailUsernameInputScreen")

std::shared_ptr<EmailUsernameInputScreen> EmailUsernameInputScreen::create()
{
    // The constructor is private, so std::make_shared can't reach it. The object still needs a
    // shared_ptr owner, because onArrive takes a weak pointer to it.
    return std::shared_ptr<EmailUsernameInputScreen>(new EmailUsernameInputScreen());
}

void EmailUsernameInputScreen::registerScreen(ScreenRegistry& registry)
{
    // data() works as a C string because the view covers a whole literal, terminator included.
    rt::displayClassInfo(QUALIFIED_NAME.data());
    registry.EmailUsernameInputScreen.factory = []() -> std::shared_ptr<rt::Sprite> { return create(); };
}

std::shared_ptr<KivTextField4> EmailUsernameInputScreen::inputTextField() const
{
    // The form is built on the first stay.
    return _userInput ? requirePart<KivTextField4>(_userInput, "inputTextField") : nullptr;
}

std::shared_ptr<rt::MovieClip> EmailUsernameInputScreen::goButton() const
{
    return _userInput ? requirePart<rt::MovieClip>(_userInput, "goButton") : nullptr;
}

void EmailUsernameInputScreen::onArrive()
{
    // Built once: the screen is replaced, never shown again.
    if (_built)
        return;
    _built = true;
    std::weak_ptr<EmailUsernameInputScreen> weak = weakSelf(this);

    _background = SetupArt::background(0xE8F0F4);

    _blueHeader = SetupArt::blueHeader("FIND_OPPONENT_HEADER", weak, [weak] {
        if (auto self = weak.lock())
            self->onBackButtonClick();
    });

    const double scale = SetupArt::scaleRatio();
    _userInput = SymbolLibrary::instance().createAs<rt::MovieClip>("UserInput");
    _userInput->setX(UIUtils::stageWidth * 0.5);
    // The header must exist by now, since its height places the form: at scale 2, a header 100
    // high gives y = 100 + 50 * 2 = 200.
    _userInput->setY(_blueHeader->height() + 50 * scale);
    _userInput->setScaleX(scale);
    _userInput->setScaleY(scale);
    SetupArt::translate(requirePart<rt::TextField>(_userInput, "text"), "FIND_OPPONENT_EMAIL_USERNAME");
    auto input = inputTextField();
    auto go = goButton();
    if (input && input->text)
        input->text->setText("");
    // Enter goes through the button's click, so both ways of submitting share one path.
    if (input && go)
        input->onEnterPressed = UIUtils::triggerClick(go);
    if (go) {
        go->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto self = weak.lock())
                self->onGoButtonClick();
        });
        SetupArt::translate(requirePart<rt::TextField>(go, "textfield"), "GO_BTN");
    }

    // Later children are drawn on top, so the background has to go in first.
    addChild(_background);
    addChild(_userInput);
    addChild(_blueHeader);
    if (input && input->text && stage())
        stage()->setFocus(input->text);
}

void EmailUsernameInputScreen::onGoButtonClick()
{
    SetupArt::playClickSound();
    auto input = inputTextField();
    // Typed as it is: only the case is folded, spaces are the player's.
    const std::string text = input && input->text ? rt::toLowerCase(input->text->text()) : std::string();
    // Empty text isn't held back here; "Ann Lee" arrives as "ann lee".
    if (PvPController* pvp = PvPController::instance())
        pvp->validateOpponentEmailOrUsername(text);
}

void EmailUsernameInputScreen::onBackButtonClick()
{
    SetupArt::playClickSound();
    if (PvPController* pvp = PvPController::instance())
        pvp->showCreateGameScreen();
}

} // namespace brimble
