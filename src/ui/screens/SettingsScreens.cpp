/*
 * Passes one registry to the registerScreen() of each settings page, which declares the page's
 * class and fills its slot.
 */
#include "ui/screens/SettingsScreens.h"

#include "ui/screens/AccountSettingsFBScreen.h"
#include "ui/screens/AccountSettingsScreen.h"
#include "ui/screens/AdvancedSettingsScreen.h"
#include "ui/screens/ChangePasswordScreen.h"
#include "ui/screens/InterstitialList.h"
#include "ui/screens/LegalTermsScreen.h"
#include "ui/screens/SelectLocaleScreen.h"
#include "ui/screens/SettingsScreen.h"
#include "ui/screens/VersionInfoScreen.h"

namespace brimble {

void SettingsScreens::registerAll(ScreenRegistry& registry)
{
    // A new settings page needs its own line here, and the call must come before the manager looks
    // the page up by name or asks for its factory.
    AccountSettingsFBScreen::registerScreen(registry);
    AccountSettingsScreen::registerScreen(registry);
    AdvancedSettingsScreen::registerScreen(registry);
    ChangePasswordScreen::registerScreen(registry);
    InterstitialList::registerScreen(registry);
    LegalTermsScreen::registerScreen(registry);
    SelectLocaleScreen::registerScreen(registry);
    SettingsScreen::registerScreen(registry);
    VersionInfoScreen::registerScreen(registry);
}

} // namespace brimble
