#pragma once

// The game server's operations that forward to one path, one row each:
//     CALL(method, (parameters), path, form members, success handler, failure handler)
// ServerCallManager declares a method for each row and defines it as one POST call. The names in
// the last three columns are the method's parameters and ServerCallManager's own: a null failure
// handler shows the server error popup, failureHandler(OnFail::Log) only logs, ownOrNothing(h)
// hands the failure to the caller's handler alone. The operations that do more than forward are
// ServerCallManager's own methods.

// clang-format off
#define BRIMBLE_SERVER_CALLS(CALL) \
    CALL(getUserData, (const rt::Value& data, Handler callback), "user/data/", data, callback, nullptr) \
    CALL(updateUser, (const rt::Value& data, Handler callback), "user/update/", data, callback, nullptr) \
    CALL(updatePassword, (const rt::Value& data, Handler callback), "user/updatepassword/", data, callback, nullptr) \
    CALL(upgradeTokenToGrando, (const rt::Value& data, Handler callback), \
        "user/grandwell/authenticate/", data, callback, nullptr) \
    CALL(usePowerUp, (const rt::Value& data, Handler callback), \
        "user/powerup/use", data, callback, failureHandler(OnFail::Log)) \
    CALL(getPowerUpsList, (Handler callback), "user/powerup/get", rt::Value::null(), callback, nullptr) \
    CALL(purchaseGenre, (const rt::Value& data, Handler callback), "user/genre/add", data, callback, nullptr) \
    CALL(activateGenre, (const rt::Value& data, Handler callback), "user/genre/activate", data, callback, nullptr) \
    CALL(deactivateGenre, (const rt::Value& data, Handler callback), "user/genre/deactivate", data, callback, nullptr) \
    CALL(purchasePowerUp, (const rt::Value& data, Handler callback), "user/powerup/add", data, callback, nullptr) \
    CALL(addFreePlaylist, (const rt::Value& data, Handler callback), "user/freePlaylist/add", data, callback, nullptr) \
    CALL(inviteForFreePlaylist, (const rt::Value& data, Handler callback), \
        "user/freePlaylist/invite-friends", data, callback, nullptr) \
    CALL(nudgeUser, (const rt::Value& data, Handler callback), "user/nudge/", data, callback, nullptr) \
    CALL(nudgeBatchUser, (const rt::Value& data, Handler callback), \
        "user/nudge-batch/", data, callback, failureHandler(OnFail::Log)) \
    CALL(sendPasswordResetInstructions, (const rt::Value& data, Handler callback), \
        "user/passwordemail/", data, callback, nullptr) \
    CALL(sendValidationEmail, (const rt::Value& data, Handler callback), \
        "user/verify-email/", data, callback, nullptr) \
    CALL(deletePvpStatus, (const rt::Value& data, Handler callback), "quiz/delete/", data, callback, nullptr) \
    CALL(logout, (const std::string& userId, const std::string& deviceType), \
        "user/logout/", obj({{"userId", userId}, {"deviceType", deviceType}}), \
        defaultCallback, failureHandler(OnFail::Log)) \
    CALL(getPushToken, (const rt::Value& data, Callback callback), \
        "user/pushToken/", data, jsonCallback(callback), failureHandler(OnFail::Log)) \
    CALL(getAchievementsProgress, (const std::string& userId, Handler callback), \
        "achievement/progress/", obj({{"userId", userId}}), callback, nullptr) \
    CALL(getAdvertisedPlaylists, (const std::string& userId, Handler callback), \
        "interstitial/playlists/", obj({{"userId", userId}}), callback, nullptr) \
    CALL(sendMobileVersionEmail, (const std::string& userId, const std::string& emailAddress, Handler callback), \
        "interstitial/mobile-version-email/", obj({{"userId", userId}, {"emailAddress", emailAddress}}), \
        callback, nullptr) \
    CALL(sendMobileVersionText, (const std::string& userId, const std::string& phoneNumber, Handler callback), \
        "interstitial/mobile-version-text/", obj({{"userId", userId}, {"phoneNumber", phoneNumber}}), \
        callback, nullptr) \
    CALL(sendRateFeedback, (const std::string& userId, const std::string& feedback, int rate), \
        "user/rate-feedback/", obj({{"userId", userId}, {"feedback", feedback}, {"rate", rate}}), \
        defaultCallback, nullptr) \
    CALL(setFilterChatStatus, (const rt::Value& data), \
        "user/updatefilter-chat-status/", data, defaultCallback, nullptr) \
    CALL(setUserFlags, (const std::string& userId, const rt::Value& flags, Handler callback, Handler errorCallback), \
        "user/flags/update/", obj({{"userId", userId}, {"flags", flags}}), callback, ownOrNothing(errorCallback)) \
    CALL(deleteUserFlags, (const std::string& userId, const rt::Value& flags, Handler callback, \
        Handler errorCallback), \
        "user/flags/delete/", obj({{"userId", userId}, {"flags", flags}}), callback, ownOrNothing(errorCallback)) \
    CALL(getLatestChatMessages, (const rt::Value& data, Callback callback), \
        "chat/get", data, jsonCallback(callback), nullptr) \
    CALL(sendMessage, (const rt::Value& data, Handler callback), "chat/send", data, callback, nullptr) \
    CALL(sendMessageWithGrando, (const rt::Value& data, Handler callback), \
        "chat/send-grando/", data, callback, nullptr) \
    CALL(getStats, (const rt::Value& data, Handler callback), "quiz/stats/", data, callback, nullptr) \
    CALL(getNewPlaylists, (const std::string& userId, Handler callback), \
        "interstitial/new-playlists/", obj({{"userId", userId}}), callback, nullptr) \
    CALL(getFeaturedPlaylist, (const std::string& userId, const std::string& displayedRef, Handler callback), \
        "campaign/featured-playlist/", \
        obj({{"userId", userId}, {"displayedRef", displayedRef}, {"isPremium", GameConstants::isPremium}}), \
        callback, failureHandler(OnFail::Log)) \
    CALL(logFeaturedPlaylistEvent, (const std::string& ref, const std::string& type), \
        "campaign/featured-playlist/log-event/", obj({{"ref", ref}, {"type", type}}), defaultCallback, nullptr) \
    CALL(getOpponentsDetails, (const std::string& userId, const rt::Value& opponentIds, Handler callback), \
        "best-matches/details/", obj({{"userId", userId}, {"opponentIds", opponentIds}}), callback, nullptr) \
    CALL(getBestMatchesDetails, (const std::string& userId, Handler callback), \
        "best-matches/matches/", obj({{"userId", userId}}), callback, nullptr) \
    CALL(getLikedObjects, (const rt::Value& users, const rt::Value& objects, const std::string& fbAccessToken, \
        Handler callback, Handler failCallback), \
        "user/likes/is-liking/", obj({{"users", users}, {"songs", objects}, {"fbAccessToken", fbAccessToken}}), \
        callback, ownOrNothing(failCallback)) \
    CALL(like, (const rt::Value& objects, const std::string& userId, const std::string& fbAccessToken), \
        "user/likes/like/", obj({{"userId", userId}, {"songs", objects}, {"fbAccessToken", fbAccessToken}}), \
        defaultCallback, nullptr) \
    CALL(unlike, (const rt::Value& objects, const std::string& userId, const std::string& fbAccessToken), \
        "user/likes/unlike/", obj({{"userId", userId}, {"songs", objects}, {"fbAccessToken", fbAccessToken}}), \
        defaultCallback, nullptr) \
    CALL(saveAlbumId, (const std::string& userId, const std::string& albumId), \
        "user/albumid/", obj({{"userId", userId}, {"albumId", albumId}}), defaultCallback, nullptr) \
    CALL(getDisplayedFriends, (const std::string& userId, const rt::Value& playingFriendIds, Handler callback, \
        Handler failCallback), \
        "user/friends/select/", obj({{"userId", userId}, {"playingFriends", playingFriendIds}}), \
        callback, ownOrNothing(failCallback)) \
    CALL(processYouTubePermalink, (const std::string& songId, const std::string& userId, Handler callback), \
        "youtube/permalink/", obj({{"userId", userId}, {"songId", songId}}), callback, failureHandler(OnFail::Log)) \
    CALL(trackPlaybackSamples, (const rt::Value& samples), \
        "analytics/events/", obj({{"events", samples}}), defaultCallback, failureHandler(OnFail::Log)) \
    CALL(incrementCounter, (const std::string& counter), \
        "analytics/increment-counter/", obj({{"counter", counter}}), defaultCallback, failureHandler(OnFail::Log)) \
    CALL(getUserConfig, (const rt::Value& data, Handler callback), \
        "user/config/", data, callback, failureHandler(OnFail::Log)) \
    CALL(getPlaylistInfo, (const std::string& userId, const std::string& genreId, Handler callback), \
        "user/genre/details", obj({{"userId", userId}, {"genreId", genreId}}), callback, nullptr) \
    CALL(getNextSongsInfo, (const std::string& userId, const std::string& genreId, int pageNumber, Handler callback), \
        "music/playlists/song-details/", obj({{"userId", userId}, {"genreId", genreId}, {"page", pageNumber}}), \
        callback, nullptr) \
    CALL(getProfileDetailsFromGrandoId, (const std::string&, const std::string& grandoId, Handler callback), \
        "user/profile/details/", obj({{"grandoId", grandoId}}), callback, nullptr) \
    CALL(fetchAdditionalSongDetails, (const std::string& userId, const std::string& profileId, int pagingNumber, \
        Handler callback), \
        "music/songs/details/", obj({{"userId", userId}, {"profileId", profileId}, {"page", pagingNumber}}), \
        callback, failureHandler(OnFail::Log)) \
    CALL(getBandsInTownInfo, (const rt::Value& artists, Handler callback), \
        "music/bandsintown/", obj({{"artists", artists}}), callback, failureHandler(OnFail::Log)) \
    CALL(getOpponentProfileDetailsList, (const std::string& userId, const std::string& profileId, Handler callback), \
        "user/profile/opponent-details/", obj({{"userId", userId}, {"profileId", profileId}}), \
        callback, failureHandler(OnFail::Log)) \
    CALL(getOpponentProfileDetailsFromGrandoId, (const std::string& userId, const std::string& grandoId, \
        Handler callback), \
        "user/profile/opponent-details/", obj({{"userId", userId}, {"profileGrandoId", grandoId}}), \
        callback, failureHandler(OnFail::Log)) \
    CALL(trackCampaignClick, (int counter, const std::string& campaignId), \
        "campaign/track/", obj({{"clicks", counter}, {"cId", campaignId}}), \
        defaultCallback, failureHandler(OnFail::Log)) \
    CALL(updateOneTimeOffer, (const std::string& userId, const std::string& offerType, Handler callback), \
        "interstitial/one-time-offer/", obj({{"userId", userId}, {"offerType", offerType}}), \
        callback, failureHandler(OnFail::Log)) \
    CALL(claimDailyBonus, (const rt::Value& data, Handler callback), \
        "user/daily-bonus/claim/", data, callback, nullptr) \
    CALL(tradeDailyBonus, (const rt::Value& data, Handler callback), \
        "user/daily-bonus/trade/", data, callback, nullptr)
// clang-format on
