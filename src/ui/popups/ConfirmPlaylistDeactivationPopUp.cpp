#include "ui/popups/ConfirmPlaylistDeactivationPopUp.h"

#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "art/SymbolLibrary.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Text.h"
#include "core/translations/FontManager.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "core/translations/TranslationManager.h"
#include "ui/UIUtils.h"
#include "core/seams/IScreenManager.h"
#include "ui/screens/ScreenArt.h"

#include <string>

namespace brimble {

namespace {

std::shared_ptr<rt::TextField> field(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    return ScreenArt::child<rt::TextField>(from, name);
}

} // namespace

std::shared_ptr<ConfirmPlaylistDeactivationPopUp> ConfirmPlaylistDeactivationPopUp::create(
    std::shared_ptr<TriggerFuture<rt::Value>> future, const std::optional<rt::Value>& params)
{
    std::shared_ptr<ConfirmPlaylistDeactivationPopUp> popup(
        new ConfirmPlaylistDeactivationPopUp(std::move(future), params));
    popup->addEventListener(rt::Event::ADDED_TO_STAGE, popup.get(), &ConfirmPlaylistDeactivationPopUp::onAddedToStage);
    return popup;
}

ConfirmPlaylistDeactivationPopUp::ConfirmPlaylistDeactivationPopUp(
    std::shared_ptr<TriggerFuture<rt::Value>> future, const std::optional<rt::Value>& params)
    : _future(std::move(future))
{
    rt::Value activated = params && params->isArray() ? params->at(0) : rt::Value();
    rt::Value name = params && params->isArray() ? params->at(1) : rt::Value();
    _activate = !activated.toBoolean();
    _playlistName = name.toString();
}

const rt::ClassInfo& ConfirmPlaylistDeactivationPopUp::classInfo() const
{
    static const rt::ClassInfo& info = rt::ClassInfo::declare("ui.popups::ConfirmPlaylistDeactivationPopUp", false);
    return info;
}

void ConfirmPlaylistDeactivationPopUp::onAddedToStage()
{
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &ConfirmPlaylistDeactivationPopUp::onAddedToStage);
    auto& symbols = SymbolLibrary::instance();
    _popup = symbols.createAs<rt::MovieClip>("PopUpConfirmDeactivation");
    _animation = symbols.createAs<rt::MovieClip>("PopUpAnimation");
    if (auto content = ScreenArt::child<rt::DisplayObjectContainer>(_animation, "content"))
        content->addChild(_popup);

    const double stageScale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _animation->setScaleX(stageScale);
    _animation->setScaleY(stageScale);
    _animation->setX(UIUtils::stageWidth / 2.0);
    _animation->setY(UIUtils::stageHeight);
    _animation->gotoAndPlay(2);

    if (auto title = field(_popup, "title"))
        TranslationManager::setText(
            title, _activate ? "ACTIVATE_POPUP_CONFIRMATION_TITLE" : "DEACTIVATE_POPUP_CONFIRMATION_TITLE");
    if (auto cost = field(_popup, "costLabel"))
        TranslationManager::setText(cost, "COST");
    if (auto price = field(_popup, "price"))
        price->setText(std::to_string(GameConstants::playlistDeactivationPrice));
    if (auto description = field(_popup, "description")) {
        std::string text = TranslationManager::getText(
            _activate ? "ACTIVATE_POPUP_CONFIRMATION_TEXT" : "DEACTIVATE_POPUP_CONFIRMATION_TEXT");
        FontManager::setFormatedText(description, rt::replaceFirst(text, "{playlistName}", _playlistName));
        UIUtils::verticalCenterTextfield(description);
    }
    // The buttons' art carries no words of its own: each says what it answers.
    if (auto yes = ScreenArt::child<rt::DisplayObjectContainer>(_popup, "yesButton"))
        TranslationManager::setText(field(yes, "textfield"), "YES_BTN");
    if (auto no = ScreenArt::child<rt::DisplayObjectContainer>(_popup, "noButton"))
        TranslationManager::setText(field(no, "textfield"), "NO_BTN");
    if (auto yes = ScreenArt::child(_popup, "yesButton"))
        yes->addEventListener(rt::MouseEvent::CLICK, this, &ConfirmPlaylistDeactivationPopUp::onYes);
    if (auto no = ScreenArt::child(_popup, "noButton"))
        no->addEventListener(rt::MouseEvent::CLICK, this, &ConfirmPlaylistDeactivationPopUp::onNo);
    addChild(_animation);
}

void ConfirmPlaylistDeactivationPopUp::onYes()
{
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
    if (_answered)
        return;
    _answered = true;
    _animation->addEventListener(
        "ExitAnimationCompleted", this, &ConfirmPlaylistDeactivationPopUp::onExitAnimationCompleted);
    _animation->gotoAndPlay("Exit");
}

void ConfirmPlaylistDeactivationPopUp::onExitAnimationCompleted()
{
    _animation->removeEventListener(
        "ExitAnimationCompleted", this, &ConfirmPlaylistDeactivationPopUp::onExitAnimationCompleted);
    auto keep = sharedDisplayObject();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->removePopup();
    if (_yesClicked)
        _future->complete(rt::Value::null());
    else
        _future->fail();
}

} // namespace brimble
