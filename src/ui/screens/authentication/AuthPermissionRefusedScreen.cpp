/*
 * Shows the reasons for asking for Facebook, with a button that tries the log-in again and a link
 * that goes back. Texts are set first and fitted to their boxes afterwards, all within localize(),
 * while both controls act through the controller or the container without holding the screen.
 */
#include "ui/screens/authentication/AuthPermissionRefusedScreen.h"

#include "art/SymbolLibrary.h"
#include "logic/controller/MobileAuthController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"
#include "ui/screens/authentication/AuthWelcomeTrialScreen.h"

namespace brimble {

BRIMBLE_AUTH_SCREEN(AuthPermissionRefusedScreen)

AuthPermissionRefusedScreen::AuthPermissionRefusedScreen()
{
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("AuthPermissionRefusedScreenMC");
    // The shift is relative to the clip's present position, so it belongs in the constructor,
    // which runs once; in a method that is called repeatedly it would add up.
    if (_screen)
        _screen->setY(_screen->y() - 45);
    _addsClipWhenBuilt = true;
}

void AuthPermissionRefusedScreen::localize()
{
    AuthAbstractScreen::localize();
    static constexpr std::pair<std::string_view, std::string_view> texts[] {{"topText", "WHY_BRIMBLE_ASKING_INFO"},
        {"title", "DONT_WORRY"}, {"point1", "FB_PERMISSION_REFUSED_1"}, {"point2", "FB_PERMISSION_REFUSED_2"},
        {"point3", "FB_PERMISSION_REFUSED_3"}, {"noThanks", "NO_THANKS"}};
    for (const auto& [field, key] : texts)
        setText(field, key);
    // Fitting runs in a second pass because it depends on the text already being in the field:
    // first the width, then the height.
    for (const auto& [field, key] : texts) {
        auto text = requirePart<rt::TextField>(_screen, field);
        UIUtils::reduceFontSizeIfWidthTooBig(text, 10);
        UIUtils::reduceFontSizeIfHeightTooBig(text, 10);
    }
    auto top = requirePart<rt::TextField>(_screen, "topText");
    UIUtils::verticalCenterTextfield(top);
    // The top text has been through the general pass with 10; after centring, its height is
    // checked again with 5.
    UIUtils::reduceFontSizeIfHeightTooBig(top, 5);
    setFacebookButtonLabel(requirePart(_screen, "fbButton"));
    UIUtils::underline(requirePart<rt::TextField>(_screen, "noThanks"));
}

void AuthPermissionRefusedScreen::setupClickHandlers()
{
    AuthAbstractScreen::setupClickHandlers();
    tap(requirePart(_screen, "fbButton"), [] {
        // The controller is fetched at the moment of the tap, so none has to exist when the
        // handlers are set up.
        if (MobileAuthController* auth = controller())
            auth->loginWithFacebook();
    });
    tap(requirePart(_screen, "noThanks"), [] { container()->popScreen(true); });
}

} // namespace brimble
