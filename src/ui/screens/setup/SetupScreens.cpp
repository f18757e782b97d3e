/*
 * Passes one registry to the set-up screen classes in turn, each of which enters itself, so the
 * screen manager can build these screens without this list's users including their headers; a
 * further registry-built set-up screen needs its own line in registerAll.
 */
#include "ui/screens/setup/SetupScreens.h"

#include "ui/screens/setup/BestMatchesScreen.h"
#include "ui/screens/setup/CreateGameScreen.h"
#include "ui/screens/setup/EmailUsernameInputScreen.h"
#include "ui/screens/setup/FirstTimeLoadingScreen.h"
#include "ui/screens/setup/IOSConnectScreen.h"
#include "ui/screens/setup/NewChallengeDetailsScreen.h"
#include "ui/screens/setup/PickAPlaylistScreen.h"
#include "ui/screens/setup/SelectGenreScreenBeginner.h"

namespace brimble {

void SetupScreens::registerAll(ScreenRegistry& registry)
{
    BestMatchesScreen::registerScreen(registry);
    CreateGameScreen::registerScreen(registry);
    EmailUsernameInputScreen::registerScreen(registry);
    FirstTimeLoadingScreen::registerScreen(registry);
    IOSConnectScreen::registerScreen(registry);
    NewChallengeDetailsScreen::registerScreen(registry);
    PickAPlaylistScreen::registerScreen(registry);
    SelectGenreScreenBeginner::registerScreen(registry);
}

} // namespace brimble
