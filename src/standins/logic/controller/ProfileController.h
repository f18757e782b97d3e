#pragma once

// Stand-in of a controller, kept to the operations the start-up, the settings menu and the challenge
// flow call: the requests are recorded, and profile fetches wait for whoever completes them.

#include "app/controller/AbstractController.h"
#include "async/TriggerFuture.h"
#include "logic/ProfileId.h"
#include "logic/controller/SingleInstance.h"
#include "logic/vo/ProfileDetails.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brimble {


class ProfileController : public AbstractController, public SingleInstance<ProfileController> {
public:
    ProfileController() = default;

    // Opens the signed-in player's own profile.
    void showUserProfile() { ++userProfileShows; }
    int userProfileShows {0};
    // Opens the profile of the player with this game id; recorded.
    void showProfileFromId(const std::optional<std::string>& id) { profileShows.push_back(id.value_or("")); }
    std::vector<std::string> profileShows;
    // The player's profile for an id; the recorded future completes with it.
    FuturePtr<std::shared_ptr<ProfileDetails>> fetchProfileDetails(const ProfileId& profileId)
    {
        auto future = TriggerFuture<std::shared_ptr<ProfileDetails>>::create();
        fetches.push_back({profileId, future});
        return future;
    }

    struct Fetch {
        ProfileId profileId;
        std::shared_ptr<TriggerFuture<std::shared_ptr<ProfileDetails>>> future;
    };
    std::vector<Fetch> fetches;
};

} // namespace brimble
