/*
 * Asks for a yes or no to switching a playlist and reports it through the future after the exit
 * animation. The constructor reads the params, and onArrive() builds the art and picks the texts
 * by _activate. onYes() and onNo() note the choice and call exit(), which plays the "Exit" part of
 * the timeline. Its completion event leads to onExitAnimationCompleted(), which removes the popup
 * and then resolves the future.
 */
#include "ui/popups/ConfirmPlaylistDeactivationPopUp.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Text.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/screens/ScreenArt.h"

#include <string>

namespace brimble {

std::shared_ptr<ConfirmPlaylistDeactivationPopUp> ConfirmPlaylistDeactivationPopUp::create(
    std::shared_ptr<TriggerFuture<rt::Value>> future, const std::optional<rt::Value>& params)
{
    return std::shared_ptr<ConfirmPlaylistDeactivationPopUp>(
        new ConfirmPlaylistDeactivationPopUp(std::move(future), params));
}

ConfirmPlaylistDeactivationPopUp::ConfirmPlaylistDeactivationPopUp(
    std::shared_ptr<TriggerFuture<rt::Value>> future, const std::optional<rt::Value>& params)
    : _future(std::move(future))
{
    rt::Value activated = params && params->isArray() ? params->at(0) : rt::Value();
    rt::Value name = params && params->isArray() ? params->at(1) : rt::Value();
    // The popup offers the opposite of the present state: [true, "Hits"] gives false and the
    // deactivation texts, [false, "Hits"] gives true and the activation texts.
    _activate = !activated.toBoolean();
    _playlistName = name.toString();
}

const rt::ClassInfo& ConfirmPlaylistDeactivationPopUp::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass("ui.popups::ConfirmPlaylistDeactivationPopUp");
    return info;
}

void ConfirmPlaylistDeactivationPopUp::onArrive()
{
    // The popup builds its art once, on its first stay.
    if (_popup)
        return;
    auto& symbols = SymbolLibrary::instance();
    _popup = symbols.createAs<rt::MovieClip>("PopUpConfirmDeactivation");
    _animation = symbols.createAs<rt::MovieClip>("PopUpAnimation");
    // The panel sits inside the animation's content, so the timeline's movement carries it along.
    requirePart<rt::DisplayObjectContainer>(_animation, "content")->addChild(_popup);

    // The art scales with the stage's width alone: a stage twice as wide as DEFAULT_WIDTH gives a
    // scale of 2 on both axes. Its origin is placed at the middle of the bottom edge.
    const double stageScale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _animation->setScaleX(stageScale);
    _animation->setScaleY(stageScale);
    _animation->setX(UIUtils::stageWidth / 2.0);
    _animation->setY(UIUtils::stageHeight);
    _animation->gotoAndPlay(2);

    TranslationManager::setText(requirePart<rt::TextField>(_popup, "title"),
        _activate ? "ACTIVATE_POPUP_CONFIRMATION_TITLE" : "DEACTIVATE_POPUP_CONFIRMATION_TITLE");
    TranslationManager::setText(requirePart<rt::TextField>(_popup, "costLabel"), "COST");
    // The same price is shown for both directions, whatever the constant's name suggests.
    requirePart<rt::TextField>(_popup, "price")->setText(std::to_string(GameConstants::playlistDeactivationPrice));
    auto description = requirePart<rt::TextField>(_popup, "description");
    std::string text = TranslationManager::getText(
        _activate ? "ACTIVATE_POPUP_CONFIRMATION_TEXT" : "DEACTIVATE_POPUP_CONFIRMATION_TEXT");
    // Replaces the first placeholder alone, so a translation that names the playlist twice would
    // show the second one raw.
    FontManager::setFormatedText(description, rt::replaceFirst(text, "{playlistName}", _playlistName));
    // Must follow the text, since the centring depends on how much of the field it fills.
    UIUtils::verticalCenterTextfield(description);
    // The buttons' art carries no words of its own: each says what it answers.
    TranslationManager::setText(requirePart<rt::TextField>(_popup, "yesButton.textfield"), "YES_BTN");
    TranslationManager::setText(requirePart<rt::TextField>(_popup, "noButton.textfield"), "NO_BTN");
    requirePart(_popup, "yesButton")
        ->addEventListener(rt::MouseEvent::CLICK, this, &ConfirmPlaylistDeactivationPopUp::onYes);
    requirePart(_popup, "noButton")
        ->addEventListener(rt::MouseEvent::CLICK, this, &ConfirmPlaylistDeactivationPopUp::onNo);
    addChild(_animation);
}

void ConfirmPlaylistDeactivationPopUp::onYes()
{
    // A yes has the coin sound in place of the ordinary click that onNo() plays.
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundCoinDrop);
    _yesClicked = true;
    exit();
}

void ConfirmPlaylistDeactivationPopUp::onNo()
{
    ScreenArt::playClick();
    _yesClicked = false;
    exit();
}

// The first answer counts: a tap during the exit animation changes nothing.
void ConfirmPlaylistDeactivationPopUp::exit()
{
    // Keeps a second tap from adding the listener again and restarting the exit.
    if (_answered)
        return;
    _answered = true;
    // Added before the jump to "Exit", so the completion event cannot come before there is a
    // listener.
    _animation->addEventListener(
        "ExitAnimationCompleted", this, &ConfirmPlaylistDeactivationPopUp::onExitAnimationCompleted);
    _animation->gotoAndPlay("Exit");
}

void ConfirmPlaylistDeactivationPopUp::onExitAnimationCompleted()
{
    // The listener is taken off first, so the popup is removed and the future resolved once.
    _animation->removeEventListener(
        "ExitAnimationCompleted", this, &ConfirmPlaylistDeactivationPopUp::onExitAnimationCompleted);
    // Removing the popup may drop the last other reference to it; this one keeps the object alive
    // while _yesClicked and _future are read below.
    auto keep = sharedDisplayObject();
    // Removal comes before the result, so a popup opened by the future's listeners is not the one
    // taken away here.
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->removePopup();
    // Neither outcome carries data: success passes null and failure gives no reason, so listeners
    // must know the playlist themselves.
    if (_yesClicked)
        _future->complete(rt::Value::null());
    else
        _future->fail();
}

} // namespace brimble
