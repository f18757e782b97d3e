/*
 * Builds the texts and links for sharing the game, a song or the player's profile, and sends them
 * through Facebook, a mail link or Natterly chats. Message builders fill placeholders in
 * translated templates, and the mail and chat methods build on them. Both chat shares run through
 * one routine that lets the player pick friends, asks for a message, sends to each friend and
 * shows one toast. A separate path turns cached groups and duos into the lists of chats and
 * contacts. The game pointer may be null: Facebook and screen actions then do nothing, while texts
 * are still built, with an empty login.
 */
#include "logic/controller/ShareController.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "brimsdk/services/chat/BrimMessage.h"
#include "brimsdk/services/chat/BrimTextMessage.h"
#include "brimsdk/services/chat/ChatService.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "brimsdk/services/connection/group/BrimGroup.h"
#include "brimsdk/services/connection/group/GroupService.h"
#include "core/log/Logger.h"
#include "core/seams/IBBFacebook.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/ChatController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/vo/ContactListElement.h"
#include "media/Song.h"
#include "runtime/net/Navigation.h"
#include "runtime/net/URLRequest.h"
#include "runtime/values/Text.h"

#include <array>

namespace brimble {

namespace {

using rt::replaceAll;
using rt::replaceFirst;

std::string text(std::string_view key)
{
    return TranslationManager::getText(key);
}

// Looks in the caches alone and fetches nothing, so a group or user that has not been loaded
// yields null, just like one without a chat. Any type other than a group chat is taken as a user
// id, which lets plain contacts work too.
std::shared_ptr<brim::BrimChat> chatOf(const ContactListElement& element)
{
    if (element.type() == ContactListElement::TYPE_GROUP_CHAT) {
        auto group = brim::Brim::groupService().getCachedGroupById(element.id());
        return group ? group->chat() : nullptr;
    }
    auto user = brim::Brim::userService().getCachedUserById(element.id());
    return user ? user->chat() : nullptr;
}

// Empty when there is no chat, no message yet, or when the latest message is of a kind other than
// text. It does not search back for an older text.
std::string latestText(const std::shared_ptr<brim::BrimChat>& chat)
{
    auto latest = chat ? chat->latestMessage() : nullptr;
    if (auto textMessage = std::dynamic_pointer_cast<brim::BrimTextMessage>(latest))
        return textMessage->text();
    return {};
}

std::string pictureOf(const std::shared_ptr<brim::BrimUser>& user)
{
    return user && user->profile() ? user->profile()->pictureURL().value_or("") : std::string();
}

std::string displayNameOf(const std::shared_ptr<brim::BrimUser>& user)
{
    return user && user->profile() ? user->profile()->displayName() : std::string();
}

} // namespace

// Without a Facebook interface the callback is dropped uncalled, so a caller must not wait for it
// to finish a step. The single id is wrapped in an array because the request takes a list of
// recipients.
void ShareController::sendChallengeRequest(const std::string& friendUid, Callback callback)
{
    auto facebook = _game ? _game->facebookInterface() : nullptr;
    if (!facebook)
        return;
    facebook->sendFrictionlessRequest(text("FACEBOOK_INVITE_MESSAGE"),
        GameConstants::facebookRequestsParams.get("challengeAction").toString(),
        GameConfig::FB_REQUESTS_OGTYPEID_CHALLENGE, rt::Value::array({friendUid}), std::move(callback));
}

// Differs from the challenge request in the action and the type id alone; the message shown is the
// same.
void ShareController::sendNudgeRequest(const std::string& friendUid, Callback callback)
{
    auto facebook = _game ? _game->facebookInterface() : nullptr;
    if (!facebook)
        return;
    facebook->sendFrictionlessRequest(text("FACEBOOK_INVITE_MESSAGE"),
        GameConstants::facebookRequestsParams.get("nudgeAction").toString(), GameConfig::FB_REQUESTS_OGTYPEID_NUDGE,
        rt::Value::array({friendUid}), std::move(callback));
}

void ShareController::sendRequestsToFriends(const rt::Value& ids, Callback callback)
{
    if (auto facebook = _game ? _game->facebookInterface() : nullptr)
        facebook->inviteFriends(text("FACEBOOK_INVITE_MESSAGE"), ids, std::move(callback), rt::Value::null());
}

void ShareController::postOnFacebook(const std::string& name, const std::string& picture, const std::string& link,
    const std::string& caption, const std::string& description, const std::optional<std::string>& to, Callback callback,
    const std::string& message, const rt::Value& source)
{
    if (auto facebook = _game ? _game->facebookInterface() : nullptr)
        facebook->post(name, picture, link, caption, description, to, std::move(callback), message, source);
}

// Gives no recipient and no callback, leaving them to the defaults of post, so this class does not
// learn how the post ended.
void ShareController::shareToWall()
{
    if (auto facebook = _game ? _game->facebookInterface() : nullptr)
        facebook->post(text("SHARE_TO_WALL_TITLE"),
            GameConfig::PICTURE_DIR_URL() + std::string(SHARE_TO_WALL_IMAGE_PATH), GameConfig::FACEBOOK_APP_PAGE_URL,
            " ", text("SHARE_TO_WALL_DESCRIPTION"));
}

namespace {

// The session's user takes precedence, and the game's own user stands in while there is no session
// or it holds no user. The result is null when neither exists, which callers have to check.
std::shared_ptr<User> player(IGame* game)
{
    auto session = game ? game->session() : nullptr;
    auto user = session ? session->getUser() : nullptr;
    return user ? user : (game ? game->getUser() : nullptr);
}

} // namespace

std::string ShareController::login() const
{
    auto user = player(_game);
    return user ? user->getLogin() : std::string();
}

// The id is encoded because it becomes part of a URL: "a/b" turns into "a%2Fb" and stays one path
// piece. Without a player the link is still built, with nothing in place of the id.
std::string ShareController::profileLink() const
{
    auto user = player(_game);
    return replaceFirst(PROFILE_LINK_TEMPLATE, "{profileId}", rt::encodeURIComponent(user ? user->getUserId() : ""));
}

// Each placeholder is replaced once, so a translation that repeats {username} or {link} would show
// the second one unfilled.
std::string ShareController::getShareInfoTextMessage() const
{
    return replaceFirst(replaceFirst(text("TEXT_MESSAGE"), "{username}", login()), "{link}", profileLink());
}

std::string ShareController::getShareInfoTwitterMessage() const
{
    return replaceFirst(replaceFirst(text("TWITTER_MESSAGE"), "{username}", login()), "{link}", profileLink());
}

// "%20" must skip the encoding, which would turn it into "%2520". For other input, "a&b" becomes
// "a%26b", while the at sign is put back after encoding so that the address stays readable.
// Subject and body are encoded as well, which carries line breaks through as "%0A".
std::string ShareController::mailtoLink(const std::string& email, const std::string& subject, const std::string& body)
{
    // The default "%20" is the blank recipient; anything else is one encoded address, so that a
    // "?" or "&" in it cannot start headers of its own.
    std::string recipient = email == "%20" ? email : replaceAll(rt::encodeURIComponent(email), "%40", "@");
    return "mailto:" + recipient + "?subject=" + rt::encodeURIComponent(subject)
        + "&body=" + rt::encodeURIComponent(body);
}

void ShareController::openEmail(const std::string& email, const std::string& subject, const std::string& body)
{
    rt::navigateToURL(rt::URLRequest(mailtoLink(email, subject, body)));
}

void ShareController::sendShareInfoEmail(const std::string& email)
{
    if (_game)
        _game->logEvent("Invite Friend Email", rt::Value::null());
    // Translations hold line breaks as a backslash followed by n, and these two characters become
    // one real newline. This happens before the login is filled in, so a login containing them is
    // left alone.
    std::string body = replaceAll(text("INVITE_FRIEND_EMAIL_BODY"), "\\n", "\n");
    body = replaceFirst(replaceFirst(body, "{username}", login()), "{defaultLink}", profileLink());
    openEmail(email, text("INVITE_FRIEND_EMAIL_SUBJECT"), body);
}

// The artist is passed separately from the song because Twitter needs it in another form. A null
// song leaves the track and the video link blank instead of failing. Callers that give no key
// share the default template.
std::string ShareController::getShareSongMessage(
    const std::shared_ptr<Song>& song, const std::string& artist, const std::string& keyString) const
{
    std::string out = text(keyString);
    out = replaceFirst(out, "{track}", song ? song->getTitle().value_or("") : "");
    out = replaceFirst(out, "{artist}", artist);
    return replaceFirst(out, "{videoURL}", song ? song->getYoutubePopUpUrl() : "");
}

std::string ShareController::getShareSongTwitterMessage(const std::shared_ptr<Song>& song) const
{
    return getShareSongMessage(song, formatArtistForTwitter(song ? song->getArtist().value_or("") : ""));
}

// Turns an artist credit into handles: "Red Sun & Blue feat. Sky" becomes "@RedSun, @Blue, @Sky".
// Separators include their blanks and are matched with case, so the "and" inside "Sandy" does not
// split a name.
std::string ShareController::formatArtistForTwitter(const std::string& artistName) const
{
    // A scanner rather than a pattern: names come from outside and may be long.
    static constexpr std::array<std::string_view, 5> separators {" & ", " and ", " feat ", " ft. ", " feat. "};
    std::vector<std::string> pieces;
    std::string piece;
    std::size_t i = 0;
    while (i < artistName.size()) {
        std::size_t matched = 0;
        for (auto separator : separators) {
            // Keeps the longest separator that fits at this position. None of the five begins with
            // another, so at most one can match now; the length check matters once a separator is
            // added that extends an existing one. Near the end of the name compare looks at what
            // is left, so a shorter rest does not match.
            if (artistName.compare(i, separator.size(), separator) == 0 && separator.size() > matched)
                matched = separator.size();
        }
        if (matched) {
            pieces.push_back(piece);
            piece.clear();
            i += matched;
            continue;
        }
        // Blanks within a name are dropped, since a handle ends at the first blank.
        if (artistName[i] != ' ')
            piece += artistName[i];
        ++i;
    }
    // The last piece has no separator behind it and is added here. It is added even when empty, so
    // an empty name gives a lone "@".
    pieces.push_back(piece);
    std::string out;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (k)
            out += ", ";
        out += "@" + pieces[k];
    }
    return out;
}

// Logs the share event although it reads like a plain getter, so it should be called once per
// share and not for a preview.
std::string ShareController::getShareSongTextMessage(const std::shared_ptr<Song>& song) const
{
    if (_game)
        _game->logEvent(
            "Share Song Via SMS", rt::Value::object({{"songName", song ? song->getTitle().value_or("") : ""}}));
    return getShareSongMessage(song, song ? song->getArtist().value_or("") : "");
}

void ShareController::sendShareSongEmail(const std::shared_ptr<Song>& song, const std::string& email)
{
    if (_game)
        _game->logEvent(
            "Share Song Via Email", rt::Value::object({{"songName", song ? song->getTitle().value_or("") : ""}}));
    // The shared builder fills the song's placeholders first, and the two about the player follow
    // here. A song template used elsewhere would not get {username} or {defaultLink} filled.
    std::string body = getShareSongMessage(song, song ? song->getArtist().value_or("") : "", "SHARE_SONG_EMAIL_BODY");
    body = replaceFirst(replaceFirst(body, "{username}", login()), "{defaultLink}", profileLink());
    openEmail(email, text("SHARE_SONG_EMAIL_SUBJECT"), body);
}

// The two requests serve to fill the caches: once both have succeeded, the lists are built from
// the cached groups and duos, not from the values of the futures. The continuation captures this,
// so the controller has to outlive the requests. Groups come before duo chats, and no sorting by
// time is done here.
FuturePtr<std::shared_ptr<ShareController::ChatAndContactLists>> ShareController::getNatterlyChatAndContactList()
{
    auto groups = brim::Brim::groupService().getGroups();
    auto duos = brim::Brim::duoService().getDuos(true, false);
    return groups->join(duos)->map([this]() {
        auto lists = std::make_shared<ChatAndContactLists>();
        auto cachedDuos = brim::Brim::duoService().getCachedDuos();
        lists->chats = processGroups(brim::Brim::groupService().getCachedGroups());
        for (auto& element : processChats(cachedDuos))
            lists->chats.push_back(element);
        lists->contacts = processContacts(cachedDuos);
        return lists;
    });
}

// A group without a chat is left out, but one whose chat has no message yet stays in, with an
// empty text and no timestamp set. Whoever sorts by time has to expect that.
ShareController::ElementList ShareController::processGroups(const GroupList& groups) const
{
    ElementList out;
    for (const auto& group : groups) {
        if (!group || !group->chat())
            continue;
        auto users = group->users();
        std::vector<std::string> pictures;
        // Takes up to two pictures, from the first two users. A user without one contributes an
        // empty string, so the number of entries still tells one user from two or more.
        if (!users.empty())
            pictures.push_back(pictureOf(users[0]));
        if (users.size() >= 2)
            pictures.push_back(pictureOf(users[1]));
        auto chat = group->chat();
        auto element = std::make_shared<ContactListElement>(std::string(ContactListElement::TYPE_GROUP_CHAT),
            getGroupChatTitle(group), group->id(), pictures, latestText(chat));
        if (auto latest = chat->latestMessage())
            element->setTimestamp(latest->sentAt());
        out.push_back(element);
    }
    return out;
}

// Stricter than the group list: a duo appears here once it has a latest message, and until then it
// shows up among the contacts alone. The element's id is that of the profile, and it is what a
// later lookup of the chat works from.
ShareController::ElementList ShareController::processChats(const DuoList& duos) const
{
    ElementList out;
    for (const auto& duo : duos) {
        auto chat = duo ? duo->chat() : nullptr;
        if (!chat || !chat->latestMessage())
            continue;
        auto user = duo->user();
        auto element = std::make_shared<ContactListElement>(std::string(ContactListElement::TYPE_USER_CHAT),
            displayNameOf(user), user && user->profile() ? user->profile()->id() : std::string(),
            std::vector<std::string> {pictureOf(user)}, latestText(chat));
        element->setTimestamp(chat->latestMessage()->sentAt());
        out.push_back(element);
    }
    return out;
}

// Adds one element per duo, whether or not a chat exists, so a duo with messages is in both lists.
// A missing user or profile gives blank fields and does not shorten the list.
ShareController::ElementList ShareController::processContacts(const DuoList& duos) const
{
    ElementList out;
    for (const auto& duo : duos) {
        auto user = duo ? duo->user() : nullptr;
        out.push_back(std::make_shared<ContactListElement>(std::string(ContactListElement::TYPE_CONTACT),
            displayNameOf(user), user && user->profile() ? user->profile()->id() : std::string(),
            std::vector<std::string> {pictureOf(user)}));
    }
    return out;
}

// A topic that is set and not empty wins. Otherwise the title is made of the other members' short
// names, as in "Ann, Bob".
std::string ShareController::getGroupChatTitle(const std::shared_ptr<brim::BrimGroup>& group)
{
    if (!group)
        return {};
    if (group->topic() && !group->topic()->empty())
        return *group->topic();
    auto me = brim::Brim::me();
    auto myProfile = me ? me->profile() : nullptr;
    std::string out;
    bool first = true;
    for (const auto& user : group->users()) {
        // Compares profile pointers, not ids, so the player is left out when the group holds the
        // same profile object. While the player's profile is unknown, nobody is left out.
        if (!user || (myProfile && user->profile() == myProfile))
            continue;
        // A flag is used because the text itself can still be empty after the first member:
        // someone without a profile adds an empty name, and the comma must follow all the same.
        if (!first)
            out += ", ";
        out += user->profile() ? user->profile()->shortName() : std::string();
        first = false;
    }
    return out;
}

// Entries come from the screen as loose values. One without a string type and a string id is
// skipped, because the chat could not be found from it, while a missing name just becomes empty. A
// selection that is no array gives an empty list.
ShareController::ElementList ShareController::elementsFromSelection(const rt::Value& selection)
{
    ElementList out;
    if (!selection.isArray())
        return out;
    for (const auto& entry : selection.asArray()->items) {
        if (!entry.isObject() || !entry.get("type").isString() || !entry.get("id").isString())
            continue;
        rt::Value name = entry.get("displayName");
        out.push_back(std::make_shared<ContactListElement>(entry.get("type").asString(),
            name.isString() ? name.asString() : std::string(), entry.get("id").asString()));
    }
    return out;
}

// The common course of both chat shares; the caller supplies the step that sends to one friend and
// the keys of the two toasts. If a screen is not available at some stage, the course ends there
// without a toast.
void ShareController::runShare(
    const std::shared_ptr<Song>& song, SendStep send, const std::string& successKey, const std::string& errorKey)
{
    auto* screens = _game ? _game->screenManager().get() : nullptr;
    if (!screens)
        return;
    auto signal = screens->showSelectMultipleChatFriends();
    if (!signal)
        return;
    // The callbacks capture this copy and not the controller, so they do not depend on the
    // controller still existing. They do depend on the game, which must outlive them, and they ask
    // it for the screen manager again each time.
    IGame* game = _game;
    signal->add([game, song, send, successKey, errorKey](const rt::Value& selection) {
        auto* manager = game ? game->screenManager().get() : nullptr;
        if (!manager)
            return;
        ElementList elements = elementsFromSelection(selection);
        auto popup = manager->showShareVuriVirup(song);
        if (!popup)
            return;
        popup->onSuccess([game, elements, send, successKey, errorKey](const rt::Value& typed) {
            std::string message = typed.isString() ? typed.asString() : std::string();
            // Starting from a completed future gives the loop something to join to, and it means
            // that an empty selection ends in the success toast. Each send starts as its turn in
            // the loop comes, without waiting for the one before, so a failure does not hold back
            // the messages to other friends.
            FuturePtr<rt::Value> running = Future<rt::Value>::completed(rt::Value::null());
            for (const auto& element : elements)
                running = running->join(send(element, message));
            // One toast stands for all sends together. The error toast therefore does not mean
            // that nobody received the message; the log has the reason.
            running->onResult([game, successKey, errorKey](const Either<Failure, rt::Value>& result) {
                auto* m = game ? game->screenManager().get() : nullptr;
                if (result.isRight()) {
                    if (m)
                        m->toast(TranslationManager::getText(successKey));
                    return;
                }
                Logger::error(result.left().toString());
                if (m)
                    m->toast(TranslationManager::getText(errorKey), "warn");
            });
        });
        // A handler of its own, which goes back without waiting for the sends, so the toast can
        // appear on the previous screen.
        popup->onSuccess([game] {
            if (auto* m = game ? game->screenManager().get() : nullptr)
                m->showPreviousScreen();
        });
        // Cancelling is a normal outcome: it is logged as information, shows no toast, and the
        // player stays on the selection screen.
        popup->onError([](const Failure& failure) { Logger::info("user cancelled", failure.toString()); });
    });
}

// The song is captured by value, which keeps it alive until the player has chosen friends and
// typed a message.
void ShareController::shareSongOnNatterly(const std::shared_ptr<Song>& song)
{
    if (_game)
        _game->logEvent(
            "Share Song Via Natterly", rt::Value::object({{"songName", song ? song->getTitle().value_or("") : ""}}));
    runShare(
        song,
        [song](const std::shared_ptr<ContactListElement>& element, const std::string& message) -> FuturePtr<rt::Value> {
            // Looked up when sending, not when the share began, because the player may take long
            // in between. A missing controller becomes a failed future, so it ends in the error
            // toast like any other failed send.
            ChatController* chat = ChatController::instance();
            if (!chat)
                return Future<rt::Value>::failed(rt::Value("NO_CHAT"));
            return chat->sendSong(element, song, message)->map([] { return rt::Value::null(); });
        },
        "SHARE_SONG_SUCCESS", "SHARE_SONG_ERROR");
}

void ShareController::shareProfileOnNatterly()
{
    if (_game)
        _game->logEvent("Share Profile On Natterly", rt::Value::null());
    // Built once, before the friends are chosen, and captured as plain text, so each recipient
    // gets the same invitation and the sending step does not need the controller.
    std::string invitation = getShareInfoTextMessage();
    runShare(
        nullptr,
        [invitation](
            const std::shared_ptr<ContactListElement>& element, const std::string& message) -> FuturePtr<rt::Value> {
            // The chat comes from the caches, so a friend who is not cached fails with NO_CHAT,
            // and the share ends in the error toast.
            auto chat = element ? chatOf(*element) : nullptr;
            if (!chat)
                return Future<rt::Value>::failed(rt::Value("NO_CHAT"));
            // The typed words come first and the invitation goes on its own line: "Hi" gives "Hi",
            // a line break, then the invitation. With nothing typed the message begins with the
            // line break.
            auto msg = brim::BrimTextMessage::createForSending(chat, message + "\n" + invitation);
            return brim::Brim::chatService().sendMessage(msg, rt::Value::null(), true)->map([] {
                return rt::Value::null();
            });
        },
        "SHARE_PROFILE_SUCCESS", "SHARE_PROFILE_ERROR");
}

void ShareController::showInviteFriendPopUp()
{
    if (auto* screens = _game ? _game->screenManager().get() : nullptr)
        screens->showInviteFriendPopUp();
}

} // namespace brimble
