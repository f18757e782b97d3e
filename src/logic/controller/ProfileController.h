#pragma once

#include "async/Future.h"
#include "core/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace brimble {

class Genre;
class ProfileId;
class PvPStatus;
class Song;

// The one place through which the game opens a player's profile and its sub-pages: the profile
// details from the cache or the game server, the liked songs page by page, the opponents list,
// the signed-in player's own cached details kept in step, editing with the user-name rules, and
// reporting a player.
class ProfileController : public AbstractController, public SingleInstance<ProfileController> {
public:
    using DetailsPtr = std::shared_ptr<ProfileDetails>;

    static constexpr std::string_view ALL_LIKES_FETCH = "AllLikesFetch";
    static constexpr std::string_view COMMON_LIKES_FETCH = "CommonLikesFetch";

    ProfileController();
    ~ProfileController() override;

    virtual void showUserProfile();
    virtual void showProfileFromId(const std::string& opponentId);
    virtual void showProfileFromFacebookId(const std::string& opponentFbId);
    virtual void showProfile(const ProfileId& profileId);
    // Fails with the reply's "error", "Couldn't parse JSON data." or "IO_ERROR" rather than
    // leaving the profile screen waiting.
    virtual FuturePtr<DetailsPtr> fetchProfileDetails(const ProfileId& profileId);
    virtual FuturePtr<rt::Value> fetchOpponentDetailsProfile(const std::string& opponentId);
    virtual void showBigPicture(const std::string& facebookId = "", const std::string& brimId = "");
    // Fetches the details first when they are not cached, so that the editor never saves over a
    // description it did not show.
    virtual void editProfile(const std::string& userId);
    virtual void showMusicCompatibility(const std::string& opponentId);
    virtual void showCurrentOpponents(const std::string& opponentId);
    virtual void showLikes(const std::string& opponentId);
    virtual void showPlaylists(const std::string& opponentId);
    virtual void showPopupWhenProfileHasNoLike(const std::shared_ptr<PvPStatus>& pvpStatus);
    // A liked song joins the signed-in player's cached details; a null one changes nothing.
    virtual void updateUserWithLike(const std::shared_ptr<Song>& song);
    virtual void updateUserWithUnLike(const std::string& likeId);
    virtual void updateUserPlaylistActivation(const std::shared_ptr<Genre>& genre);
    virtual void showEditPicturePopup();
    virtual void showMusicCompatibilityPopup(int compatibilityNumber, const std::string& opponentName);
    // Succeeds only on a reply without "error"; without a social-network id nothing is sent.
    virtual FuturePtr<rt::Value> reportProfile(const std::optional<std::string>& facebookId);
    virtual void fetchAdditionalSongDetails(const DetailsPtr& profileDetails, const std::string& type);
    virtual void onAdditionalSongDetailsReceived(
        const Either<Failure, rt::Value>& reply, const DetailsPtr& profileDetails, const std::string& type);
    virtual void parseOpponentProfileDetails(const rt::Value& data);
    virtual void displayOpponentProfileDetailsList(const rt::Value& data);
    virtual void displayProfileDetails(const DetailsPtr& profileDetails);
    virtual FuturePtr<rt::Value> updateProfile(const DetailsPtr& profileDetails, const std::string& username,
        const std::string& description, const std::optional<std::string>& firstName = std::nullopt,
        const std::optional<std::string>& lastName = std::nullopt);
    virtual FuturePtr<rt::Value> validateUsername(const std::string& username, bool checkAvailability);
    virtual FuturePtr<rt::Value> setUsername(const std::string& username);
    virtual FuturePtr<rt::Value> setName(
        const std::optional<std::string>& firstName, const std::optional<std::string>& lastName);
    virtual FuturePtr<rt::Value> setDescription(const std::string& description);

    // The user-name rule this game adds to the platform's: its own reserved prefix.
    static bool hasReservedPrefix(std::string_view username) { return username.substr(0, 4) == "kiv_"; }

private:
    std::string userId() const;
    std::shared_ptr<int> _lifetime {std::make_shared<int>(0)};
};

} // namespace brimble
