#include "ui/screens/authentication/AuthSignUpAbstractScreen.h"

#include "core/translations/TranslationManager.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"

namespace brimble {

namespace {

// Below it the sentence a player agrees to by signing up is too small to read.
constexpr double MIN_PRIVACY_SIZE = 14;

} // namespace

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
    const std::string sentence = TranslationManager::getText("YOU_AGREE_PRIVACY_POLICY");
    MobileAuthController* auth = controller();
    // A longer language's sentence takes a point off at a time until its lines stand in the field
    // whole, its links drawn at the same size as the rest.
    rt::TextFormat format = privacy->defaultTextFormat();
    for (;;) {
        privacy->setText(sentence);
        if (auth)
            auth->addTermsAndPrivacyLinks(privacy);
        const double size = format.size.value_or(12);
        if (privacy->textHeight() <= privacy->height() || size <= MIN_PRIVACY_SIZE)
            break;
        format.size = size - 1;
        privacy->setDefaultTextFormat(format);
    }
}

void AuthSignUpAbstractScreen::setupClickHandlers()
{
    AuthAbstractScreen::setupClickHandlers();
    std::weak_ptr<AuthSignUpAbstractScreen> weak = weakSelf(this);
    tap(requirePart(_screen, "goButton"), [weak] {
        if (auto self = weak.lock())
            self->onGoButtonClicked();
    });
}

} // namespace brimble
