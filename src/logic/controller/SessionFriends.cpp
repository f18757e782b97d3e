/*
 * Builds the player's friends list from the social network's reply, marks which friends have a
 * challenge with the player, and asks the game server which of them the home screen should show. A
 * reply passes through fillInFriendsArray, which stores the sorted array in SessionProxy, hands
 * the records to the screen and then calls fetchDisplayedFriends. The background refresh answers a
 * failure with best-match slots, while the friend pickers answer it with an error popup. Both
 * lists live in SessionProxy, and needRefetchDisplayedFriends tells whether the displayed one is
 * only a stand-by to be asked for again.
 */
#include "logic/controller/SessionController.h"
#include "logic/controller/SessionLookups.h"

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "core/log/Logger.h"
#include "core/seams/IBBFacebook.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/ReplyDecoder.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/DisplayedFriends.h"
#include "logic/vo/FacebookFriend.h"

#include <stdexcept>

// The friends lists: the home screen's displayed friends, the social network's friends array and
// the friend pickers.

namespace brimble {

using namespace session;

namespace {

// Moves the text out instead of copying it, so the caller's optional must not be read afterwards;
// textOrNull is the variant for text that has to stay intact.
rt::Value movedTextOrNull(std::optional<std::string>&& text)
{
    return text ? rt::Value(std::move(*text)) : rt::Value::null();
}

// A friend of the friends array as the screens read it, made of the record it no longer needs:
// the array of a long friends list is two thousand of these, each member's name known distinct.
rt::Value friendValue(FacebookFriend&& f)
{
    auto entry = rt::Object::create();
    // Ten is the number of members appended below. Their names are looked up again by text in
    // fetchDisplayedFriends, markChallenge and checkIfOpponentIdIsAFriend, so renaming one here
    // means renaming it there.
    entry->reserve(10);
    entry->append("id", std::move(f.id));
    entry->append("firstName", std::move(f.firstName));
    entry->append("lastName", std::move(f.lastName));
    entry->append("pictureUrl", movedTextOrNull(std::move(f.pictureUrl)));
    entry->append("isPlaying", f.isPlaying);
    entry->append("isPlayingAgainstUser", f.isPlayingAgainstUser);
    entry->append("isWaitingForHisTurn", f.isWaitingForHisTurn);
    entry->append("isVip", f.isVip);
    entry->append("opponentId", movedTextOrNull(std::move(f.opponentId)));
    entry->append("opponentBrimId", movedTextOrNull(std::move(f.opponentBrimId)));
    return rt::Value(std::move(entry));
}

// The challenge with a friend, marked as one with a friend; null when there is none.
std::shared_ptr<PvPStatus> challengeWithFriend(const std::string& facebookId)
{
    PvPController* pvp = PvPController::instance();
    std::shared_ptr<PvPStatus> status = pvp ? pvp->getPvPStatusFromFacebookId(facebookId) : nullptr;
    // The lookup also changes the challenge it finds: building or refreshing the friends array is
    // what marks a challenge as one with a friend.
    if (status)
        status->setIsFriend();
    return status;
}

// Renews the challenge members of an entry already in the friends array. The values come from a
// fresh record filled by fillWithPvpStatusData, so they follow the same rules as in
// fillInFriendsArray. Without a challenge only isPlayingAgainstUser is written, and the other
// members keep what they held.
void markChallenge(rt::Value& entry, const PvPStatus* status)
{
    FacebookFriend f;
    f.fillWithPvpStatusData(status);
    entry.set("isPlayingAgainstUser", f.isPlayingAgainstUser);
    if (status) {
        entry.set("opponentId", textOrNull(f.opponentId));
        entry.set("opponentBrimId", textOrNull(f.opponentBrimId));
        entry.set("isWaitingForHisTurn", f.isWaitingForHisTurn);
        entry.set("isVip", f.isVip);
    }
}

const std::shared_ptr<IScreenManager>& screens()
{
    // The function returns a reference, so the empty pointer has to outlive the call; callers test
    // the result before using it.
    static const std::shared_ptr<IScreenManager> none;
    IGame* game = IGame::instance();
    return game ? game->screenManager() : none;
}

} // namespace

// Two conditions must hold together: the signed-in user's profile carries a non-empty Facebook ID,
// and the device's Facebook extension reports an open login. A linked account alone is not enough.
bool SessionController::isLoggedInWithFacebook() const
{
    std::shared_ptr<brim::BrimMe> me = currentMe();
    if (!me || !me->profile())
        return false;
    std::optional<std::string> facebookId = me->profile()->facebookID();
    if (!facebookId || facebookId->empty())
        return false;
    const auto& facebook = brim::Brim::anes().facebook();
    return facebook && facebook->isLogIn();
}

// Asks the server to choose the friends for the home screen, unless a choice is already held. A
// forced refresh drops the held choice first, so the check further down lets the request through.
// The drop happens before the other conditions are tested, so a forced call that then returns
// early still leaves the session without displayed friends.
void SessionController::fetchDisplayedFriends(bool forceRefresh)
{
    displayedFriendsFetches.push_back(forceRefresh);
    std::shared_ptr<SessionProxy> session = sessionProxy();
    if (forceRefresh && session)
        session->setDisplayedFriends(rt::Value::null());
    if (!session || !session->getUser() || !session->getFriendsArray().isArray())
        return;
    // The best-match slots stored after a failure also count as a held list;
    // needRefetchDisplayedFriends is what lets a later call get past them.
    if (!session->getDisplayedFriends().isNullish() && !needRefetchDisplayedFriends)
        return;
    if (GameConstants::randomVersion == 0)
        return;
    // Cleared before the request goes out; onDisplayedFriendsFetchError sets it again if the
    // request fails.
    needRefetchDisplayedFriends = false;
    rt::Value candidates = rt::Value::newArray();
    for (const auto& entry : session->getFriendsArray().asArray()->items) {
        // Candidates are friends who play the game but have no challenge with the player yet. Of
        // three friends, one not playing, one playing and one already in a challenge, only the
        // second one's ID is sent.
        if (entry.isObject() && entry.get("isPlaying").toBoolean() && !entry.get("isPlayingAgainstUser").toBoolean())
            candidates.asArray()->push(entry.get("id"));
    }
    ServerCallManager* calls = serverCallManager();
    if (!calls) {
        onDisplayedFriendsFetchError();
        return;
    }
    // The callbacks hold a plain pointer to the controller, so each tests this token before
    // touching it; a reply that comes after the token has expired is dropped.
    std::weak_ptr<int> alive = _alive;
    calls->getDisplayedFriends(
        session->getUser()->getUserId(), candidates,
        [this, alive](const rt::Value& body) {
            if (!alive.expired())
                onDisplayedFriendsFetched(body);
        },
        [this, alive](const rt::Value&) {
            if (!alive.expired())
                onDisplayedFriendsFetchError();
        });
}

void SessionController::onDisplayedFriendsFetched(const rt::Value& body)
{
    rt::Value result;
    try {
        result = ReplyDecoder::decode(body);
    } catch (const std::exception&) {
        Logger::error("Displayed Friends", "Wrong data sent");
    }
    // Both a nullish answer and a plain false count as no answer and lead to the best-match slots.
    if (result.isNullish() || (result.isBoolean() && !result.toBoolean())) {
        onDisplayedFriendsFetchError();
        Logger::error("Displayed Friends", "no body");
        return;
    }
    if (result.isObject() && result.hasOwn("error")) {
        onDisplayedFriendsFetchError();
        Logger::error("Displayed Friends", result.get("error").toString());
        return;
    }
    std::shared_ptr<SessionProxy> session = sessionProxy();
    const rt::Value display = result.isObject() ? result.get("display") : rt::Value::null();
    // The reply's display member is kept in two forms: the session stores the raw value, and the
    // screen gets the parsed one. If it cannot be parsed, or there is no session to keep it, the
    // call ends in the error path below.
    if (auto displayed = DisplayedFriends::fromValue(display); displayed && session) {
        session->setDisplayedFriends(display);
        if (const auto& screen = screens())
            screen->refreshDisplayedFriends(*displayed);
        return;
    }
    onDisplayedFriendsFetchError();
    Logger::error("Displayed Friends", "no body");
}

void SessionController::onDisplayedFriendsFetchError()
{
    std::shared_ptr<SessionProxy> session = sessionProxy();
    // Without the server's choice, every slot shows a best match.
    const std::string bestMatch(DisplayedFriends::BEST_MATCH);
    if (session)
        session->setDisplayedFriends(rt::Value::array({bestMatch, bestMatch, bestMatch}));
    // The three slots just stored make the displayed list non-null, which would stop
    // fetchDisplayedFriends from asking again; this flag keeps the next call able to replace them.
    needRefetchDisplayedFriends = true;
    if (const auto& screen = screens())
        screen->refreshDisplayedFriends(
            session ? DisplayedFriends {{bestMatch, bestMatch, bestMatch}} : DisplayedFriends {});
}

void SessionController::refreshFriendArray()
{
    IGame* game = IGame::instance();
    try {
        // Thrown only to reach the handler below, so that a missing interface and a getFriends
        // call that throws end the same way.
        if (!game || !game->facebookInterface())
            throw std::runtime_error("no social network");
        std::weak_ptr<int> alive = _alive;
        game->facebookInterface()->getFriends([this, alive](const rt::Value& response) {
            if (!alive.expired())
                fillInFriendsArrayNoError(response);
        });
    } catch (const std::exception&) {
        onDisplayedFriendsFetchError();
        Logger::warn("Facebook Error", "Cannot load facebook friends");
    }
}

// Runs from the reply callback, outside the try block of refreshFriendArray, so it needs a handler
// of its own to keep a bad reply from throwing into the caller of the callback.
void SessionController::fillInFriendsArrayNoError(const rt::Value& response)
{
    try {
        fillInFriendsArray(response);
    } catch (const std::exception&) {
        onDisplayedFriendsFetchError();
        Logger::error("Facebook Error", "Cannot load facebook friends");
    }
}

// Turns a getFriends reply into the session's friends array. It throws on a reply without usable
// data and leaves the reaction to its callers: fillInFriendsArrayNoError falls back to best
// matches, onFriendsDataReceived shows a popup.
void SessionController::fillInFriendsArray(const rt::Value& response)
{
    if (response.isNullish() || (response.isBoolean() && !response.toBoolean()) || !response.isObject()
        || response.hasOwn("error") || !response.hasOwn("data"))
        throw std::runtime_error("FacebookError");
    std::shared_ptr<SessionProxy> session = sessionProxy();
    std::vector<FacebookFriend> lettered;
    std::vector<FacebookFriend> others;
    rt::Value list = response.get("data");
    // A data member that is not an array is no error: it counts as zero friends, and an empty
    // array replaces the one held.
    const std::size_t count = list.isArray() ? list.asArray()->length() : 0;
    lettered.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        FacebookFriend f;
        f.fillWithFbData(list.asArray()->items[i]);
        // The challenge is looked up by the friend's ID, so this must follow fillWithFbData and
        // come before the record is moved into one of the two groups.
        std::shared_ptr<PvPStatus> status = challengeWithFriend(f.id);
        f.fillWithPvpStatusData(status.get());
        (f.startWithEnglishLetter() ? lettered : others).push_back(std::move(f));
    }
    // Those that start with a Latin capital, by first name in character-code order (stable: equal
    // names keep the reply's order); the others after them as the social network sent them.
    // Sorted through pointers: a friend record is too big to move about at every step.
    std::vector<FacebookFriend*> order;
    order.reserve(lettered.size());
    // The pointers refer to elements of lettered, which must not grow from here until the records
    // are moved out.
    for (auto& f : lettered)
        order.push_back(&f);
    // Character codes put capitals before small letters, so "MacDonald" comes before "Macbeth": D
    // is 68 and b is 98.
    std::stable_sort(order.begin(), order.end(),
        [](const FacebookFriend* a, const FacebookFriend* b) { return a->firstName < b->firstName; });
    std::vector<FacebookFriend> sorted;
    sorted.reserve(count);
    for (FacebookFriend* f : order)
        sorted.push_back(std::move(*f));
    for (auto& f : others)
        sorted.push_back(std::move(f));
    auto friendsList = rt::Array::create();
    friendsList->items.reserve(count);
    // friendValue empties the record it is given, so it gets a copy; sorted is still needed for
    // the screen below.
    for (const FacebookFriend& f : sorted)
        friendsList->push(friendValue(FacebookFriend(f)));
    if (session)
        session->setFriendsArray(rt::Value(std::move(friendsList)));
    if (const auto& screen = screens())
        screen->refreshFriendsList(sorted);
    // Comes after the array is stored, because the candidates are read from the session. Unforced,
    // it sends a request only when no displayed list is held or the last one was a fallback.
    fetchDisplayedFriends(false);
}

// Brings the challenge marks of the friends array already held up to date without calling the
// social network. The set of friends and their order stay as they are.
void SessionController::refreshFacebookFriendInfo()
{
    std::shared_ptr<SessionProxy> session = sessionProxy();
    if (!session || !session->getFriendsArray().isArray())
        return;
    rt::Value friends = session->getFriendsArray();
    for (auto& entry : friends.asArray()->items) {
        if (!entry.isObject())
            continue;
        std::shared_ptr<PvPStatus> status = challengeWithFriend(entry.get("id").toString());
        markChallenge(entry, status.get());
    }
}

bool SessionController::checkIfOpponentIdIsAFriend(const std::string& opponentFuid) const
{
    if (opponentFuid.empty())
        return false;
    std::shared_ptr<SessionProxy> session = sessionProxy();
    if (!session || !session->getFriendsArray().isArray())
        return false;
    for (const auto& entry : session->getFriendsArray().asArray()->items) {
        if (entry.isObject() && entry.get("id").toString() == opponentFuid)
            return true;
    }
    return false;
}

// All conditions are checked before a screen opens, because the loading screen is removed only in
// onFriendsDataReceived, which runs when getFriends replies.
void SessionController::showFriendList()
{
    if (!isLoggedInWithFacebook())
        return;
    IGame* game = IGame::instance();
    if (!game || !game->screenManager() || !game->facebookInterface())
        return;
    game->screenManager()->showFriendListScreen();
    game->screenManager()->showLoadingScreen();
    std::weak_ptr<int> alive = _alive;
    game->facebookInterface()->getFriends([this, alive](const rt::Value& response) {
        if (!alive.expired())
            onFriendsDataReceived(response);
    });
}

void SessionController::showSocialFeaturesFriendList(FriendsCallback callback, Callback closeCallback)
{
    IGame* game = IGame::instance();
    if (!game || !game->screenManager())
        return;
    game->screenManager()->showSocialFeaturesFriendListScreen();
    fetchDataForSelectMultipleFacebookFriends(std::move(callback), std::move(closeCallback));
}

void SessionController::fetchDataForSelectMultipleFacebookFriends(FriendsCallback callback, Callback closeCallback)
{
    IGame* game = IGame::instance();
    if (!game || !game->screenManager() || !game->facebookInterface())
        return;
    game->screenManager()->showLoadingScreen();
    std::weak_ptr<int> alive = _alive;
    // Both callbacks are captured by value, since the reply may come after this method has
    // returned.
    game->facebookInterface()->getFriends([this, alive, callback, closeCallback](const rt::Value& response) {
        if (!alive.expired())
            onFriendsDataReceived(response, callback, closeCallback);
    });
}

void SessionController::onFriendsDataReceived(
    const rt::Value& response, FriendsCallback selectionCallback, Callback closeCallback)
{
    IGame* game = IGame::instance();
    try {
        Logger::info("Friend data received");
        // The loading screen goes before the reply is examined, so a bad reply does not leave it
        // covering the error popup.
        if (const auto& screen = screens())
            screen->removeLoadingScreen();
        fillInFriendsArray(response);
    } catch (const std::exception& error) {
        Logger::error("Facebook Error", error.what());
        if (game)
            game->showErrorPopup(
                game->getText("FB_ERROR_POPUP_TITLE"), game->getText("FB_ERROR_POPUP_BODY"), nullptr, false);
    }
    // Runs after a failure too. A reply refused by the first check of fillInFriendsArray has not
    // touched the session, so the picker then shows the friends from the last good reply, or null
    // if there were none.
    if (const auto& screen = screens())
        screen->updateFriendsList(getFriends(), std::move(selectionCallback), std::move(closeCallback));
}

// Returns whatever the session holds, which need not be an array; callers have to test it, as the
// methods above do.
rt::Value SessionController::getFriends() const
{
    std::shared_ptr<SessionProxy> session = sessionProxy();
    return session ? session->getFriendsArray() : rt::Value::null();
}

} // namespace brimble
