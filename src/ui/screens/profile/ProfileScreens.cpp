#include "ui/screens/profile/ProfileScreens.h"

#include "ui/popups/ScreenRegistry.h"
#include "ui/screens/profile/BigProfilePictureScreen.h"
#include "ui/screens/profile/ProfileScreen.h"

namespace brimble {

void ProfileScreens::registerAll(ScreenRegistry& registry)
{
    ProfileScreen::registerScreen(registry);
    BigProfilePictureScreen::registerScreen(registry);
}

} // namespace brimble
