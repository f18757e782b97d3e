#pragma once

// Stand-in of a controller, kept to the operations the start-up and the feature popups call;
// the shares are recorded.

#include "app/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"

#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

class Song;

class ShareController : public AbstractController, public SingleInstance<ShareController> {
public:
    ShareController() = default;

    // A post about the game on the player's own wall.
    void shareToWall() { shares.push_back("shareToWall"); }
    std::string getShareInfoTwitterMessage() const { return "Play Brimble with me!"; }
    std::string getShareInfoTextMessage() const { return "Play Brimble with me!"; }
    void sendShareInfoEmail(const std::string& email) { shares.push_back("sendShareInfoEmail " + email); }

    // Sharing a song: by e-mail, through the companion messaging app, as a text message, on a wall.
    void sendShareSongEmail(const std::shared_ptr<Song>&, const std::string& email)
    {
        shares.push_back("sendShareSongEmail " + email);
    }
    void shareSongOnNatterly(const std::shared_ptr<Song>&) { shares.push_back("shareSongOnNatterly"); }
    std::string getShareSongTextMessage(const std::shared_ptr<Song>&) const { return "Listen to this song!"; }
    // A wall post; the recorded callback receives the social network's reply.
    void postOnFacebook(const std::string& name, const std::string& picture, const std::string& link,
        const std::string& caption, const std::string& description, const std::optional<std::string>& to,
        std::function<void(const rt::Value&)> callback)
    {
        posts.push_back({name, picture, link, caption, description, to, std::move(callback)});
    }
    struct Post {
        std::string name, picture, link, caption, description;
        std::optional<std::string> to;
        std::function<void(const rt::Value&)> callback;
    };
    std::vector<Post> posts;

    // The social network's challenge request to a friend; the recorded callback receives the
    // request dialog's answer.
    void sendChallengeRequest(const std::optional<std::string>& facebookId, std::function<void(const rt::Value&)> callback)
    {
        challengeRequests.push_back({facebookId, std::move(callback)});
    }
    struct ChallengeRequest {
        std::optional<std::string> facebookId;
        std::function<void(const rt::Value&)> callback;
    };
    std::vector<ChallengeRequest> challengeRequests;

    std::vector<std::string> shares;
};

} // namespace brimble
