// The census of the settings pages.
#include "testing/census/Census.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {

CENSUS_AREA(settings)
{
    area.show("SettingsScreen", "returning player", [](Census& c) { c.screens().showSettingsScreen(); });
    area.show("VersionInfoScreen", "shown", [](Census& c) { c.screens().showVersionInfoScreen(); });
    area.show("LegalTermsScreen", "shown", [](Census& c) { c.screens().showLegalTermsScreen(); });
    area.show("ChangePasswordScreen", "empty form", [](Census& c) { c.screens().showChangePasswordScreen(); });
    area.show("SelectLocaleScreen", "shown", [](Census& c) { c.screens().showSelectLocaleScreen(); })
        .leaveOut("list.", "a language chosen changes the texts of every later showing; the journey of the language "
                           "and region lists taps them");
}

} // namespace brimble::testing
