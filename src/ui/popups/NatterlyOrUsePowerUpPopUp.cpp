/*
 * Asks the player to choose between two ways of sending a message and reports the answer through a
 * future. create() takes the opponent's name out of the loosely typed parameters, build() makes
 * the clips and setupContent() fills and wires them. The yes, get and close buttons go through
 * closeThen(), which closes the sheet first and settles the future from the close callback. The
 * checkbox only toggles a setting and leaves both the sheet and the future alone.
 */
#include "ui/popups/NatterlyOrUsePowerUpPopUp.h"

#include "async/TriggerFuture.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/UIUtils.h"
#include "ui/popups/SendSmileysPopUp.h"

#include <cmath>

namespace brimble {

std::shared_ptr<NatterlyOrUsePowerUpPopUp> NatterlyOrUsePowerUpPopUp::create(
    const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& params)
{
    std::string name;
    // Each test protects the next: the value must be present, an array, not empty and have a
    // usable first element. An array starting with "Ana" gives the name "Ana"; anything that fails
    // a test leaves the name empty, and {name} is then replaced with nothing.
    if (params && params->isArray() && params->asArray()->length() > 0 && !params->asArray()->at(0).isNullish())
        name = params->asArray()->at(0).toString();
    return std::shared_ptr<NatterlyOrUsePowerUpPopUp>(new NatterlyOrUsePowerUpPopUp(future, std::move(name)));
}

IScreenManager::PopUpWithFutureFactory NatterlyOrUsePowerUpPopUp::popUpClass()
{
    // Adapts create() to the factory signature the screen manager expects, returning the popup as
    // a plain sprite pointer.
    return [](const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& rest) {
        return std::static_pointer_cast<rt::Sprite>(create(future, rest));
    };
}

const rt::ClassInfo& NatterlyOrUsePowerUpPopUp::classInfo() const
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::NatterlyOrUsePowerUpPopUp", &FeaturePopUp::classRecord());
    return info;
}

NatterlyOrUsePowerUpPopUp::NatterlyOrUsePowerUpPopUp(std::shared_ptr<TriggerFuture<rt::Value>> future, std::string name)
    : _future(std::move(future))
    , _name(std::move(name))
{
}

void NatterlyOrUsePowerUpPopUp::build()
{
    // wrap() fills _popUp as well as returning the outer clip, so this call has to come before the
    // lines that use _popUp.
    _popUpAnimation = wrap("PopUpAnimation", "PopUpAlreadySentMessage", _popUp);
    _popUp->setCacheAsBitmap(true);
    _popUpAnimation->gotoAndPlay(2);
    placeOnBottomEdge(*_popUpAnimation, *_popUp);
    setupContent();
    // Logged each time the popup is built, with an empty object as payload.
    if (IGame* game = IGame::instance())
        game->logEvent("Natterly Powerup Popup Display", rt::Value::newObject());
}

void NatterlyOrUsePowerUpPopUp::setupContent()
{
    setText(requirePart<rt::TextField>(_popUp, "headerText"), "NATTERLY_OR_USE_POWER_UP_TITLE");
    setText(requirePart<rt::TextField>(_popUp, "descriptionText"), "NATTERLY_OR_USE_POWER_UP_DESC");
    setText(requirePart<rt::TextField>(_popUp, "dontShowAgain.text"), "DONT_SHOW_AGAIN_LABEL");
    setText(requirePart<rt::TextField>(_popUp, "yesButton.textfield"), "YES_BTN");
    setText(requirePart<rt::TextField>(_popUp, "orLabel"), "OR");
    auto imageTitle = requirePart<rt::TextField>(_popUp, "imageTitle");
    setText(imageTitle, "NATTERLY_OR_USE_POWER_UP_IMAGE_TITLE");
    // A title that fits on one line is moved down by its own text height, for example from 40 to
    // 60 when the text is 20 high; a longer one stays put. The line count depends on the text, so
    // this follows setText().
    if (imageTitle && imageTitle->numLines() == 1)
        imageTitle->setY(imageTitle->y() + imageTitle->textHeight());
    // The opponent's name is their own text: set as plain text.
    setFormatted(requirePart<rt::TextField>(_popUp, "imageText"),
        replaceFirst(TranslationManager::getText("NATTERLY_OR_USE_POWER_UP_IMAGE_DESC"), "{name}", _name));
    setText(requirePart<rt::TextField>(_popUp, "getNatterlyButton.text"), "GET_NATTERLY_FREE_BUTTON");
    auto description = requirePart<rt::TextField>(_popUp, "descriptionText");
    auto check = requirePart(_popUp, "dontShowAgain");
    auto text = requirePart<rt::TextField>(_popUp, "dontShowAgain.text");
    // Centres the label under the description and then shifts it 30 further left. A description at
    // 20 with width 400 has its middle at 220, so a label 100 wide gives 220 - 50 - 30 = 140. The
    // label's text must already be set, since its width is measured here.
    if (description && check && text)
        check->setX(std::trunc(description->x() + description->width() * 0.5) - text->textWidth() * 0.5 - 30);
    onClick(requirePart(_popUp, "yesButton"), [this] { onClickYes(); });
    onClick(requirePart(_popUp, "getNatterlyButton"), [this] { onClickGetNatterly(); });
    onClick(requirePart(_popUp, "closeButton"), [this] { onClickClose(); });
    onClick(check, [this] { onClickDontShowAgain(); });
}

void NatterlyOrUsePowerUpPopUp::closeThen(std::function<void(TriggerFuture<rt::Value>&)> settle)
{
    // The callback holds the future weakly, so a pending close does not keep it alive. If its
    // owners are gone by the time the close callback runs, nothing is settled. The callback does
    // not touch the popup itself.
    std::weak_ptr<TriggerFuture<rt::Value>> future = _future;
    close(
        _popUpAnimation,
        [future, settle] {
            if (auto f = future.lock())
                settle(*f);
        },
        EXIT_LABEL, false);
}

void NatterlyOrUsePowerUpPopUp::onClickYes()
{
    closeThen([](TriggerFuture<rt::Value>& f) { f.complete(rt::Value::null()); });
}

void NatterlyOrUsePowerUpPopUp::onClickGetNatterly()
{
    // The click is logged at once, whereas the future fails only when the close callback runs.
    if (IGame* game = IGame::instance())
        game->logEvent("Natterly Powerup Popup Click", rt::Value::newObject());
    closeThen([](TriggerFuture<rt::Value>& f) { f.fail(rt::Value(true)); });
}

void NatterlyOrUsePowerUpPopUp::onClickClose()
{
    closeThen([](TriggerFuture<rt::Value>& f) { f.fail(rt::Value(false)); });
}

void NatterlyOrUsePowerUpPopUp::onClickDontShowAgain()
{
    // The toggle is shared with SendSmileysPopUp; the key and the event name passed here are what
    // tie it to this popup.
    SendSmileysPopUp::toggleDontShowAgain(requirePart<rt::MovieClip>(_popUp, "dontShowAgain"),
        requirePart<rt::TextField>(_popUp, "dontShowAgain.text"),
        std::string(DONT_SHOW_AGAIN_NATTERLY_OR_USE_POWER_UP_POPUP), "Natterly Powerup Popup Disable");
}

} // namespace brimble
