/*
 * Shows the address and turns the player's tap, or the popup's removal, into one result on the
 * future. onAnswer() records the choice and starts the exit, and answer() resolves the future when
 * close() calls back. onLeave() covers a removal that does not come from that exit. The flags
 * _answered and _leavingAfterExit keep these two paths from both resolving the future.
 */
#include "ui/popups/ConfirmEmailPopUp.h"

#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<ConfirmEmailPopUp> ConfirmEmailPopUp::create(
    const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& params)
{
    std::string email;
    // Missing params, a value that is not a list or an empty list give an empty address, and the
    // popup still opens.
    if (params && params->isArray() && params->asArray()->length() > 0)
        email = params->asArray()->at(0).toString();
    return std::shared_ptr<ConfirmEmailPopUp>(new ConfirmEmailPopUp(future, std::move(email)));
}

IScreenManager::PopUpWithFutureFactory ConfirmEmailPopUp::popUpClass()
{
    return [](const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& rest) {
        return std::static_pointer_cast<rt::Sprite>(create(future, rest));
    };
}

const rt::ClassInfo& ConfirmEmailPopUp::classRecord()
{
    static const rt::ClassInfo& info = declareScreenClass("ui.popups::ConfirmEmailPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& ConfirmEmailPopUp::classInfo() const
{
    return classRecord();
}

ConfirmEmailPopUp::ConfirmEmailPopUp(std::shared_ptr<TriggerFuture<rt::Value>> future, std::string email)
    : _future(std::move(future))
    , _email(std::move(email))
{
}

void ConfirmEmailPopUp::build()
{
    // wrap() also sets _popup, the inner panel, which the lookups below rely on.
    _animation = wrap("PopUpAnimation", "PopUpEmailSent", _popup);
    place(*_animation);
    _animation->gotoAndPlay(2);
    setText(requirePart<rt::TextField>(_popup, "headerText"), "SIGNUP_CHECK_EMAIL_POPUP_TITLE");
    setText(requirePart<rt::TextField>(_popup, "correctText"), "SIGNUP_CHECK_EMAIL_POPUP_BODY");
    setText(requirePart<rt::TextField>(_popup, "yesButton.text"), "YES_BTN");
    setText(requirePart<rt::TextField>(_popup, "noButton.text"), "NO_BTN");
    // The address as typed, shown as plain text, and whole: a long one is set smaller rather than
    // cut, since the player is asked whether every letter of it is right.
    auto emailText = requirePart<rt::TextField>(_popup, "emailText");
    emailText->setText(_email);
    UIUtils::autosizeAndCenter(emailText);
    onClick(requirePart(_popup, "yesButton"), [this] { onAnswer(true); });
    onClick(requirePart(_popup, "noButton"), [this] { onAnswer(false); });
}

void ConfirmEmailPopUp::onAnswer(bool yes)
{
    if (isClosing())
        return;
    _yesClicked = yes;
    // The last callback sets _leavingAfterExit as the exit removes the popup, so that onLeave()
    // stands back and answer() delivers the recorded choice.
    close(
        _animation, [this] { answer(); }, EXIT_LABEL, true, [this] { _leavingAfterExit = true; });
}

void ConfirmEmailPopUp::answer()
{
    if (_answered || !_future)
        return;
    // Set before the future is resolved, so a listener that leads back here cannot resolve it
    // twice.
    _answered = true;
    if (_yesClicked)
        _future->complete(rt::Value(_email));
    else
        _future->fail(rt::Value(_email));
}

void ConfirmEmailPopUp::onLeave()
{
    // Taken away by another popup before the out animation ended: the flow hears No.
    if (_answered || !_future)
        return;
    // Without this return, a Yes whose exit had played to its end would be turned into a No below.
    if (_leavingAfterExit)
        return;
    // Overrides even a Yes already tapped, because its exit was cut short.
    _yesClicked = false;
    answer();
}

} // namespace brimble
