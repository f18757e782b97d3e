#include "ui/screens/profile/ProfileScreens.h"

#include "ui/EditProfileScreen.h"
#include "ui/OldEditProfileScreen.h"
#include "ui/popups/EditProfileInNatterlyPopUp.h"
#include "ui/popups/OpenProfileNatterlyPopUp.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/screens/profile/BigProfilePictureScreen.h"
#include "ui/screens/profile/CurrentOpponentsScreen.h"
#include "ui/screens/profile/LikedSongScreen.h"
#include "ui/screens/profile/MusicCompatibilityScreen.h"
#include "ui/screens/profile/ProfileScreen.h"

namespace brimble {

void ProfileScreens::registerAll(ScreenRegistry& registry)
{
    ProfileScreen::registerScreen(registry);
    BigProfilePictureScreen::registerScreen(registry);
    CurrentOpponentsScreen::registerScreen(registry);
    EditProfileScreen::registerScreen(registry);
    OldEditProfileScreen::registerScreen(registry);
    LikedSongScreen::registerScreen(registry);
    MusicCompatibilityScreen::registerScreen(registry);
    registry.OpenProfileNatterlyPopUp = [](const std::shared_ptr<TriggerFuture<rt::Value>>& future,
                                            const std::optional<rt::Value>& rest) {
        return OpenProfileNatterlyPopUp::create(future, rest);
    };
    registry.EditProfileInNatterlyPopUp = [](const std::shared_ptr<TriggerFuture<rt::Value>>& future,
                                              const std::optional<rt::Value>& rest) {
        return EditProfileInNatterlyPopUp::create(future, rest);
    };
}

} // namespace brimble
