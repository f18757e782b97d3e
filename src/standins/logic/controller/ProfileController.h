#pragma once

// Stand-in of a controller, kept to the operations the start-up and the settings menu call: the
// player's own profile is recorded as asked for.

#include "app/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"

namespace brimble {

class ProfileController : public AbstractController, public SingleInstance<ProfileController> {
public:
    ProfileController() = default;

    // Opens the signed-in player's own profile.
    void showUserProfile() { ++userProfileShows; }
    int userProfileShows {0};
};

} // namespace brimble
