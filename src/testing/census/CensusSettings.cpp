// The census of the settings pages.
#include "testing/census/Census.h"

#include "app/game/Game.h"
#include "logic/controller/SettingsController.h"
#include "logic/vo/AdvancedSettingsData.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {

namespace {

// The settings menu standing, as the home's settings button leaves it, for a page it opens.
ScreenManager& fromSettings(Census& c)
{
    c.screens().showSettingsScreen();
    c.player().waitForScreen("SettingsScreen");
    return c.screens();
}

// The advanced settings page's own listener is its scrolling; the middle of the page is a
// setting's title or description, which asks for nothing.
constexpr const char* SCROLLED_PAGE = "the page's own listener is its scrolling, and the middle of the page is a "
                                      "setting's text, which asks for nothing";

} // namespace

CENSUS_AREA(settings)
{
    area.base("AbstractScreen", "AuthWelcomeScreen", "the screens' common base, shown through each screen built on it");
    area.base("GenericScreen", "VersionInfoScreen", "the frame of the settings pages, shown through each of them");
    area.base("ChoiceListScreen", "SelectLocaleScreen",
        "the page of one list of choices under the header, shown through the language and the "
        "catalogue region pages");
    area.base("UnstackableScreen", "ProfileScreen", "an interface of the screens the history rebuilds from their data");

    area.show("SettingsScreen", "returning player", [](Census& c) { c.screens().showSettingsScreen(); });
    area.show("VersionInfoScreen", "shown", [](Census& c) { c.screens().showVersionInfoScreen(); });
    // The developers' list of every screen between games, which the settings menu opens in a
    // developer's build.
    area.show("InterstitialList", "every interstitial", [](Census& c) {
        c.screens().showSettingsScreen();
        c.player().waitForScreen("SettingsScreen");
        c.screens().showInterstitials();
    });
    area.show("LegalTermsScreen", "shown", [](Census& c) { c.screens().showLegalTermsScreen(); })
        .quietItself("Sprite.LegalTermsScreen",
            "the page's own surface: its only listener is the scrolling of the terms, which a tap at rest leaves as "
            "they stand");
    area.show("ChangePasswordScreen", "empty form", [](Census& c) { c.screens().showChangePasswordScreen(); });
    area.show("AccountSettingsScreen", "a player with no e-mail address yet",
            [](Census& c) {
                fromSettings(c);
                SettingsController::instance()->showAccountSettingsScreen();
            })
        .leaveOut("connectFbBtn",
            "connecting the social network pairs the returning player's account with it for every "
            "later showing; the account journey taps it")
        .quiet("Sprite.AccountSettingsScreen",
            "the page's own listener is its scrolling, and the middle of the page is "
            "blank under the social network's explanation");
    area.show("AccountSettingsFBScreen", "a social-network player with no e-mail address",
        [](Census& c) { fromSettings(c).showAccountSettingsFBScreen(c.game().getUser()); });
    area.show("AdvancedSettingsScreen", "returning player",
            [](Census& c) {
                fromSettings(c);
                SettingsController::instance()->showAdvancedSettings();
            })
        .quietItself("Sprite.AdvancedSettingsScreen", SCROLLED_PAGE);
    area.show("AdvancedSettingsScreen", "every group of settings",
            [](Census& c) {
                fromSettings(c);
                auto data = std::make_shared<AdvancedSettingsData>(*c.game().getUser());
                data->activateFacebookSettings(true);
                data->activateChatSettings(true);
                data->activateUserLocationSettings(true);
                c.screens().showAdvancedSettings(data);
            })
        .quietItself("Sprite.AdvancedSettingsScreen", SCROLLED_PAGE);
    // Last: a tap on the list chooses a language. Each showing puts the player's own back first,
    // so that every tap starts from the same texts; the game carries the English table alone, so
    // a language chosen shows its texts in English.
    area.show("SelectLocaleScreen", "shown",
            [](Census& c) {
                c.player().acceptEnglishFallback();
                static const std::string own = SettingsController::language();
                if (SettingsController::language() != own)
                    SettingsController::setLanguage(own);
                c.screens().showSelectLocaleScreen();
            })
        .leaveOutUnder("Sprite.SelectLocaleScreen.Sprite.Sprite", {"list"},
            "a language chosen changes the texts of every later showing; the journey of the language "
            "and region lists taps them");
}

} // namespace brimble::testing
