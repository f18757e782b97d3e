/*
 * Offers two ways out of an unvalidated address: sending the validation mail again or changing the
 * address. build() takes the invitation's sheet, hides its channel buttons and stacks two new ones
 * on it. Each handler starts the silent exit first and then does its work through the mobile
 * controller or the screen manager, so the outcome appears in other popups or screens.
 */
#include "ui/popups/EmailActionPopUp.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/popups/InviteFriendPopUp.h"

#include <vector>

namespace brimble {

namespace {

// Gives null when no game instance exists, so onResend() tests the result before using it.
std::shared_ptr<User> currentUser()
{
    IGame* game = IGame::instance();
    return game ? game->getUser() : nullptr;
}

} // namespace

std::shared_ptr<EmailActionPopUp> EmailActionPopUp::create()
{
    return std::shared_ptr<EmailActionPopUp>(new EmailActionPopUp());
}

const rt::ClassInfo& EmailActionPopUp::classRecord()
{
    static const rt::ClassInfo& info = declareScreenClass("ui.popups::EmailActionPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& EmailActionPopUp::classInfo() const
{
    return classRecord();
}

void EmailActionPopUp::build()
{
    animation = createSymbol("InviteFriendOptionAnimation");
    popUp = requirePart<rt::MovieClip>(animation, "content");
    place(*animation);
    // The sheet's own channel buttons are the invitation's; this popup brings its own actions.
    for (std::string_view channel : {"facebookButton", "natterlyButton", "tweetButton", "emailButton", "textButton"})
        requirePart(popUp, channel)->setVisible(false);
    setText(requirePart<rt::TextField>(popUp, "header.textfield"), "EMAIL_ACTION_TITLE");
    resendButton = addAction("RESEND_BTN", [this] { onResend(); });
    changeButton = addAction("CHANGE_EMAIL_BTN", [this] { onChange(); });
    std::vector<std::shared_ptr<rt::DisplayObject>> shown;
    // addAction() gives null when its symbol or the sheet is missing; such a button is left out so
    // that stackOptions() gets real objects only.
    for (const auto& button : {resendButton, changeButton})
        if (button)
            shown.push_back(button);
    InviteFriendPopUp::stackOptions(*animation, popUp, shown);
    onClick(requirePart(popUp, "header.closeButton"), [this] { closeOptions(); });
    addChild(animation);
}

std::shared_ptr<rt::MovieClip> EmailActionPopUp::addAction(std::string_view captionKey, Callback action)
{
    auto button = createSymbol("MediumGreenButton");
    if (!button || !popUp)
        return nullptr;
    // Centres the button by the two widths: on a sheet 600 wide, a button 400 wide gets x = 100.
    button->setX((popUp->width() - button->width()) / 2);
    popUp->addChild(button);
    setButtonLabel(requirePart<rt::TextField>(button, "textfield"), captionKey);
    onClick(button, std::move(action));
    return button;
}

void EmailActionPopUp::onResend()
{
    closeOptions();
    auto user = currentUser();
    MobileAuthController* auth = MobileAuthController::instance();
    // Without a user, a controller or an address nothing is sent and the popup merely closes.
    if (user && auth && !user->getEmail().empty()) {
        // Copied, so the error text names the address the mail was meant for. Neither handler
        // refers to this popup, which may be gone by the time the answer comes.
        const std::string email = user->getEmail();
        auth->_sendValidationEmail(email)
            ->onSuccess([] {
                if (auto manager = screenManager())
                    manager->showValidationEmailSentPopup();
            })
            ->onError([email] {
                if (auto manager = screenManager())
                    manager->showErrorPopup(
                        TranslationManager::getText("VERIFICATION_SENDING_FAILED_ERROR_POPUP_TITLE"),
                        replaceFirst(TranslationManager::getText("VERIFICATION_SENDING_FAILED_ERROR_POPUP_BODY"),
                            "{email}", email));
            });
    }
}

void EmailActionPopUp::onChange()
{
    // Must come before the screen change, because close() does nothing for a popup already off the
    // stage.
    closeOptions();
    // The screen change takes this popup away at once; its exit then ends off the stage.
    if (auto manager = screenManager())
        manager->showAccountSettingsScreen(currentUser());
}

void EmailActionPopUp::closeOptions()
{
    close(animation, nullptr, EXIT_LABEL, false);
}

} // namespace brimble
