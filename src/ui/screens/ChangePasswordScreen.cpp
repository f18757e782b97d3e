/*
 * Builds a page with two native password fields and sends the typed password to SettingsController
 * once both texts agree. setup() fills the page and wires it: each edit leads to updateOkButton(),
 * and a click on OK, or Enter in the second field, leads to updatePassword(). The fields are not
 * kept as members; both methods look them up by id in NativeText and cope with finding none.
 * Callbacks that can outlive the page hold it weakly and do nothing once it is gone.
 */
#include "ui/screens/ChangePasswordScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/SettingsController.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Function.h"
#include "runtime/text/TextFormat.h"
#include "ui/NativeText.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"

namespace brimble {

std::shared_ptr<ChangePasswordScreen> ChangePasswordScreen::create()
{
    std::shared_ptr<ChangePasswordScreen> screen(new ChangePasswordScreen());
    return screen;
}

ChangePasswordScreen::ChangePasswordScreen()
{
    _headerText = TranslationManager::getText("CHANGE_PWD_HEADER");
}

const rt::ClassInfo& ChangePasswordScreen::classInfo() const
{
    // The static reference makes this declaration run on the first call only; later calls return
    // the same class info.
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().ChangePasswordScreen.qualifiedName, nullptr, [] { return create(); });
    return info;
}

void ChangePasswordScreen::registerScreen(ScreenRegistry& registry)
{
    // Known by name before the manager asks whether a screen is this one, without building one.
    declareScreenClass(registry.ChangePasswordScreen.qualifiedName, nullptr, [] { return create(); });
    registry.ChangePasswordScreen.factory = [] { return create(); };
}

std::shared_ptr<NativeText> ChangePasswordScreen::passwordField() const
{
    return NativeText::getById(PASSWORD_TEXTFIELD);
}

std::shared_ptr<NativeText> ChangePasswordScreen::passwordConfirmationField() const
{
    return NativeText::getById(PASSWORD_CONFIRMATION_TEXTFIELD);
}

std::shared_ptr<rt::DisplayObject> ChangePasswordScreen::okButton() const
{
    // The page is built on the first stay.
    return _screen ? requirePart(_screen, "okButton") : nullptr;
}

void ChangePasswordScreen::setup()
{
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("ChangePassword");
    _screen->setX(UIUtils::stageWidth * 0.5);
    // The page hangs below the header with a gap that grows with the scale: 20 at scale 1, 30 at
    // 1.5. _header and _scale must therefore be set before setup() runs.
    _screen->setY(_header->height() + 20 * _scale);
    _screen->setScaleX(_scale);
    _screen->setScaleY(_scale);

    rt::TextFormat format("Futura", 30, 0x8399A4);
    format.align = "center";
    rt::Value properties
        = rt::Value::object({{"softKeyboardType", "default"}, {"returnKeyLabel", "go"}, {"displayAsPassword", true}});
    std::weak_ptr<ChangePasswordScreen> weak = weakSelf(this);
    std::shared_ptr<NativeText> fields[2];
    const std::string_view ids[2] {PASSWORD_TEXTFIELD, PASSWORD_CONFIRMATION_TEXTFIELD};
    const std::string_view clips[2] {"password", "passwordConfirmation"};
    for (int i = 0; i < 2; ++i) {
        // The two passes find the placeholders "password.text" and "passwordConfirmation.text".
        // Each is emptied before a native field takes its place.
        auto placeholder = requirePart<rt::TextField>(_screen, std::string(clips[i]) + ".text");
        placeholder->setText("");
        placeholder->setDisplayAsPassword(true);
        fields[i] = NativeText::replaceInstance(placeholder, std::string(ids[i]), nullptr, properties, format, 1);
        // Disposal is handed to _subscriptions, and a field already gone by then is passed over.
        // The captured id is a view of a string constant, so it stays valid after the local array
        // ends.
        _subscriptions.own([id = ids[i]] {
            if (NativeText::getById(id))
                NativeText::dispose(id);
        });
        // A field emptied again disables OK: two empty fields would send an empty password.
        fields[i]->onChangeCallback = [weak] {
            if (auto self = weak.lock())
                self->updateOkButton();
        };
    }
    fields[0]->assignFocus();

    auto ok = requirePart<rt::InteractiveObject>(_screen, "okButton");
    // Enter in the first field moves the focus to the second, so both fields must exist before
    // this point.
    requirePart<rt::MovieClip>(_screen, "password")
        ->setMember("onEnterPressed", rt::Value(rt::Function::create(UIUtils::switchFocusTo(fields[1]))));
    // Enter in the second field counts as a click on OK and so ends in updatePassword(), which
    // tests for empty fields itself.
    requirePart<rt::MovieClip>(_screen, "passwordConfirmation")
        ->setMember("onEnterPressed", rt::Value(rt::Function::create(UIUtils::triggerClick(ok))));
    ok->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto self = weak.lock())
            self->updatePassword();
    });

    TranslationManager::setText(requirePart<rt::TextField>(ok, "textfield"), "OK_BTN");
    TranslationManager::setText(requirePart<rt::TextField>(_screen, "newPasswordTextfield"), "NEW_PWD");
    TranslationManager::setText(requirePart<rt::TextField>(_screen, "retypePasswordTextfield"), "RETYPE_PWD");
    // Gives OK its first state; the change callbacks would set it only after an edit.
    updateOkButton();
}

void ChangePasswordScreen::updateOkButton()
{
    // okButton() is null until the page is built, and the cast of null is null too, so an early
    // call changes nothing.
    auto button = std::dynamic_pointer_cast<Button>(okButton());
    if (!button)
        return;
    auto password = passwordField();
    auto confirmation = passwordConfirmationField();
    // Only emptiness counts here: "abc" with "" disables OK, while "abc" with "abd" leaves it
    // enabled, and the difference is reported on the click.
    button->setDisabled(!password || !confirmation || password->text().empty() || confirmation->text().empty());
}

void ChangePasswordScreen::updatePassword()
{
    if (SoundManager* sounds = SoundManager::instance())
        sounds->play(SoundBundler::SoundButtonClick);
    auto password = passwordField();
    auto confirmation = passwordConfirmationField();
    // The same test as for the button, repeated because the fields are looked up afresh and this
    // method does not depend on the button's state.
    if (!password || !confirmation || password->text().empty() || confirmation->text().empty())
        return;
    // The comparison is exact, so "Abc" and "abc" count as different and bring the error popup.
    if (password->text() == confirmation->text()) {
        std::weak_ptr<ChangePasswordScreen> weak = weakSelf(this);
        // The page is left only when the controller calls back. The player may have left it by
        // then, hence the weak reference. Without a controller nothing is sent and the page stays.
        if (SettingsController* controller = SettingsController::instance())
            controller->updatePassword(password->text(), [weak] {
                if (auto self = weak.lock())
                    self->back();
            });
        return;
    }
    IGame* game = IGame::instance();
    if (game && game->screenManager())
        game->screenManager()->showErrorPopup(TranslationManager::getText("PWD_DIFFERENCE_POPUP_TITLE"),
            TranslationManager::getText("PWD_DIFFERENCE_POPUP_BODY"));
}

} // namespace brimble
