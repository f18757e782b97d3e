#include "ui/screens/authentication/AuthSignUpAbstractScreen.h"

#include "core/translations/TranslationManager.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"

namespace brimble {

void AuthSignUpAbstractScreen::initialize()
{
    AuthAbstractScreen::initialize();
    if (_screen)
        addChild(_screen);
}

void AuthSignUpAbstractScreen::localize()
{
    AuthAbstractScreen::localize();
    setText("welcomeText.textfield", "WELCOME");
    setText("goButton.textfield", "GO_BTN");
    auto privacy = requirePart<rt::TextField>(_screen, "privacyTextfield");
    privacy->setText(TranslationManager::getText("YOU_AGREE_PRIVACY_POLICY"));
    if (MobileAuthController* auth = controller())
        auth->addTermsAndPrivacyLinks(privacy);
}

void AuthSignUpAbstractScreen::setupClickHandlers()
{
    AuthAbstractScreen::setupClickHandlers();
    std::weak_ptr<AuthSignUpAbstractScreen> weak
        = std::static_pointer_cast<AuthSignUpAbstractScreen>(sharedDisplayObject());
    addClickHandler(requirePart(_screen, "goButton"), [weak] {
        if (auto self = weak.lock())
            self->onGoButtonClicked();
    });
}

} // namespace brimble
