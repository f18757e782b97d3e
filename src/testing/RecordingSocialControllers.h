/*
 * Each class overrides some calls of a real controller and appends what it was asked to a public
 * vector, or bumps a counter, without calling the base. An overridden call therefore has none of
 * the base's effects, while methods left alone keep the base's behaviour. Where a caller waits for
 * an answer, the record holds the callback or the future, and nothing answers until the test does
 * so through that record. Records are not cleared here, so they pile up in call order.
 */
#pragma once

// The social controllers with the calls that screens make recorded, for the tests of those screens.

#include "async/TriggerFuture.h"
#include "logic/ProfileId.h"
#include "logic/controller/AchievementController.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/ScreenshotController.h"
#include "logic/controller/ShareController.h"
#include "logic/vo/PresetMessage.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimble::testing {

class RecordingShareController : public ShareController {
public:
    void shareToWall() override { shares.push_back("shareToWall"); }
    void sendShareInfoEmail(const std::string& email) override { shares.push_back("sendShareInfoEmail " + email); }
    // The song is left out of the record, so a test sees that a share was made and to which
    // address, but not for which song.
    void sendShareSongEmail(const std::shared_ptr<Song>&, const std::string& email) override
    {
        shares.push_back("sendShareSongEmail " + email);
    }
    void shareSongOnNatterly(const std::shared_ptr<Song>&) override
    {
        shares.push_back("shareSongOnNatterly");
        // The hook runs after the call is recorded, so code inside it already finds the entry in
        // shares. The check is needed because calling an empty std::function throws.
        if (natterlyShareShows)
            natterlyShareShows();
    }
    // What the messaging app's share puts on screen (its friend list), run inside the share call.
    std::function<void()> natterlyShareShows;
    void postOnFacebook(const std::string& name, const std::string& picture, const std::string& link,
        const std::string& caption, const std::string& description, const std::optional<std::string>& to,
        Callback callback, const std::string&, const rt::Value&) override
    {
        // The values fill Post by position. The first five are plain strings, so swapping two of
        // them, here or in the struct, would still compile and mislabel the record. The last two
        // arguments are not kept.
        posts.push_back({name, picture, link, caption, description, to, std::move(callback)});
    }
    struct Post {
        std::string name, picture, link, caption, description;
        std::optional<std::string> to;
        Callback callback;
    };
    std::vector<Post> posts;
    std::vector<std::string> shares;
    void sendChallengeRequest(const std::string& friendUid, Callback callback) override
    {
        challengeRequests.push_back({friendUid, std::move(callback)});
    }
    struct ChallengeRequest {
        std::string friendUid;
        Callback callback;
    };
    std::vector<ChallengeRequest> challengeRequests;
};

class RecordingProfileController : public ProfileController {
public:
    void showUserProfile() override { ++userProfileShows; }
    int userProfileShows {0};
    void showProfileFromId(const std::string& opponentId) override { profileShows.push_back(opponentId); }
    std::vector<std::string> profileShows;
    // The recorded future completes with whatever the test gives it.
    FuturePtr<DetailsPtr> fetchProfileDetails(const ProfileId& profileId) override
    {
        auto future = TriggerFuture<DetailsPtr>::create();
        // The record and the caller share one future, so completing fetches[0].future answers the
        // first caller. Two fetches of the same profile give two entries, each to be completed on
        // its own.
        fetches.push_back({profileId, future});
        return future;
    }
    struct Fetch {
        ProfileId profileId;
        std::shared_ptr<TriggerFuture<DetailsPtr>> future;
    };
    std::vector<Fetch> fetches;
};

class RecordingChatController : public ChatController {
public:
    void nudgeUser(const std::string& opponentId) override { nudges.push_back(opponentId); }
    void sendNudge(const std::string& opponentId, const std::shared_ptr<PresetMessage>& message) override
    {
        // A null message is recorded as empty text, so it looks the same as a message whose text
        // is empty.
        sentNudges.emplace_back(opponentId, message ? message->getMessage() : std::string());
    }
    std::vector<std::string> nudges;
    // Each nudge sent with its preset message: opponent id and message text.
    std::vector<std::pair<std::string, std::string>> sentNudges;
};

class RecordingAchievementController : public AchievementController {
public:
    void getAchievementsProgress(ProgressCallback callback) override
    {
        progressRequests.push_back(std::move(callback));
    }
    std::vector<ProgressCallback> progressRequests;
};

class RecordingScreenshotController : public ScreenshotController {
public:
    void showScreenshotPublishFacebook(const std::shared_ptr<ScreenshotData>& data) override
    {
        published.push_back({"facebook", data});
    }
    void showScreenshotPublishTwitter(const std::shared_ptr<ScreenshotData>& data) override
    {
        published.push_back({"twitter", data});
    }
    void showScreenshotPublishOptions(const std::shared_ptr<ScreenshotData>& data) override
    {
        published.push_back({"options", data});
    }
    struct Publication {
        std::string where;
        // The pointer is shared with the caller, so later changes to the screenshot show up in the
        // record.
        std::shared_ptr<ScreenshotData> screenshot;
    };
    std::vector<Publication> published;
};

} // namespace brimble::testing
