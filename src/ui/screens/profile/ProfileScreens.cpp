/*
 * Connects the profile pages to the ScreenRegistry, so that a holder of the registry can create
 * and refresh them through its slots. Screens with a registerScreen of their own are passed the
 * registry and do the rest themselves; for the others the slots are filled here with lambdas.
 * Those lambdas capture nothing, so they depend on no object that must outlive registerAll.
 */
#include "ui/screens/profile/ProfileScreens.h"

#include "core/seams/ScreenRegistry.h"
#include "runtime/display/DisplayClassInfo.h"
#include "ui/EditProfileScreen.h"
#include "ui/OldEditProfileScreen.h"
#include "ui/popups/EditProfileInNatterlyPopUp.h"
#include "ui/popups/OpenProfileNatterlyPopUp.h"
#include "ui/screens/profile/BigProfilePictureScreen.h"
#include "ui/screens/profile/CurrentOpponentsScreen.h"
#include "ui/screens/profile/LikedSongScreen.h"
#include "ui/screens/profile/MusicCompatibilityScreen.h"
#include "ui/screens/profile/PlaylistOwnedScreen.h"
#include "ui/screens/profile/ProfileScreen.h"

namespace brimble {

namespace {

// The two pages that list a profile's liked songs, kept in the history as themselves.
template<typename Screen, typename Slot> void registerLikesPage(Slot& slot)
{
    rt::displayClassInfo(Screen::QUALIFIED_NAME);
    slot.factory = [](const std::shared_ptr<ProfileDetails>& details) -> std::shared_ptr<rt::Sprite> {
        return Screen::create(details);
    };
    // The slot is handed a plain DisplayObject, so the cast finds out whether it is this page. For
    // another kind of screen the cast gives null and the call does nothing.
    slot.onLikedSongsUpdated = [](rt::DisplayObject& screen) {
        if (auto* self = dynamic_cast<Screen*>(&screen))
            self->onLikedSongsUpdated();
    };
}

} // namespace

void ProfileScreens::registerAll(ScreenRegistry& registry)
{
    ProfileScreen::registerScreen(registry);
    BigProfilePictureScreen::registerScreen(registry);
    CurrentOpponentsScreen::registerScreen(registry);
    EditProfileScreen::registerScreen(registry);
    OldEditProfileScreen::registerScreen(registry);
    // Slot is deduced from the argument, so the two registry members may differ in type as long as
    // both offer factory and onLikedSongsUpdated.
    registerLikesPage<LikedSongScreen>(registry.LikedSongScreen);
    registerLikesPage<MusicCompatibilityScreen>(registry.MusicCompatibilityScreen);
    rt::displayClassInfo(PlaylistOwnedScreen::QUALIFIED_NAME);
    // This factory takes no ProfileDetails, so registerLikesPage, whose factory expects them,
    // doesn't fit this slot.
    registry.PlaylistOwnedScreen.factory
        = []() -> std::shared_ptr<rt::Sprite> { return PlaylistOwnedScreen::create(); };
    registry.PlaylistOwnedScreen.refreshPlaylists = [](rt::DisplayObject& screen) {
        if (auto* self = dynamic_cast<PlaylistOwnedScreen*>(&screen))
            self->refreshPlaylists();
    };
    registry.OpenProfileNatterlyPopUp
        = [](const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& rest) {
              return OpenProfileNatterlyPopUp::create(future, rest);
          };
    registry.EditProfileInNatterlyPopUp
        = [](const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& rest) {
              return EditProfileInNatterlyPopUp::create(future, rest);
          };
}

} // namespace brimble
