#pragma once

#include "async/Future.h"
#include "core/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brim {
class BrimChat;
class BrimDuo;
class BrimGroup;
} // namespace brim

namespace brimble {

class ContactListElement;
class Song;

// Turns a wish to tell somebody about the game, a song or a challenge into something the device
// or the social network can send: requests and wall posts, tweet, text and e-mail texts, and
// shares into the companion messaging app's chats.
class ShareController : public AbstractController, public SingleInstance<ShareController> {
public:
    using Callback = std::function<void(const rt::Value&)>;
    using ElementList = std::vector<std::shared_ptr<ContactListElement>>;
    using DuoList = std::vector<std::shared_ptr<brim::BrimDuo>>;
    using GroupList = std::vector<std::shared_ptr<brim::BrimGroup>>;

    // The picker's lists.
    struct ChatAndContactLists {
        ElementList chats;
        ElementList contacts;
    };

    static constexpr std::string_view SHARE_TO_WALL_IMAGE_PATH = "images/facebook/128x128_fb.png";
    // The player's public profile link; "{profileId}" becomes the player's id, as one path segment.
    static inline std::string PROFILE_LINK_TEMPLATE {"https://www.brimble.example/profile/{profileId}"};

    ShareController() = default;

    virtual void sendChallengeRequest(const std::string& friendUid, Callback callback = nullptr);
    virtual void sendNudgeRequest(const std::string& friendUid, Callback callback = nullptr);
    virtual void sendRequestsToFriends(const rt::Value& ids, Callback callback = nullptr);
    virtual void postOnFacebook(const std::string& name, const std::string& picture, const std::string& link,
        const std::string& caption, const std::string& description, const std::optional<std::string>& to = std::nullopt,
        Callback callback = nullptr, const std::string& message = "", const rt::Value& source = rt::Value::null());
    virtual void shareToWall();
    virtual std::string getShareInfoTwitterMessage() const;
    virtual std::string getShareInfoTextMessage() const;
    virtual void sendShareInfoEmail(const std::string& email = "%20");
    virtual std::string getShareSongTwitterMessage(const std::shared_ptr<Song>& song) const;
    virtual std::string formatArtistForTwitter(const std::string& artistName) const;
    virtual std::string getShareSongMessage(const std::shared_ptr<Song>& song, const std::string& artist,
        const std::string& keyString = "TWITTER_VIDEO_TEXT") const;
    virtual std::string getShareSongTextMessage(const std::shared_ptr<Song>& song) const;
    virtual void sendShareSongEmail(const std::shared_ptr<Song>& song, const std::string& email = "%20");
    virtual FuturePtr<std::shared_ptr<ChatAndContactLists>> getNatterlyChatAndContactList();
    virtual ElementList processChats(const DuoList& duos) const;
    virtual ElementList processGroups(const GroupList& groups) const;
    virtual ElementList processContacts(const DuoList& duos) const;
    virtual void shareSongOnNatterly(const std::shared_ptr<Song>& song);
    virtual void shareProfileOnNatterly();
    virtual void showInviteFriendPopUp();

    static std::string getGroupChatTitle(const std::shared_ptr<brim::BrimGroup>& group);

    // The picker's selection as elements: records with "type" and "id" (and "displayName"); other
    // entries are left out.
    static ElementList elementsFromSelection(const rt::Value& selection);
    // The e-mail link, the recipient encoded so that it cannot add headers of its own.
    static std::string mailtoLink(const std::string& email, const std::string& subject, const std::string& body);
    // The signed-in player's profile link.
    std::string profileLink() const;

private:
    using SendStep
        = std::function<FuturePtr<rt::Value>(const std::shared_ptr<ContactListElement>&, const std::string&)>;
    void runShare(
        const std::shared_ptr<Song>& song, SendStep send, const std::string& successKey, const std::string& errorKey);
    std::string login() const;
    void openEmail(const std::string& email, const std::string& subject, const std::string& body);
};

} // namespace brimble
