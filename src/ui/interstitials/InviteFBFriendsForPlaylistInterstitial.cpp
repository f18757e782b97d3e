/*
 * Builds the screen that rewards invited friends with a free playlist, and keeps count of the
 * invitations. The constructor asks for the player flags; their arrival builds the content,
 * choosing goal and view by the number of ids already stored. Friends chosen in the picker are
 * added to those ids, which are then either saved back as the flag or, once the goal is reached,
 * sent to the server. The invite button then gives way to the playlist button, which works once
 * the server has replied and leads to the shop.
 */
#include "ui/interstitials/InviteFBFriendsForPlaylistInterstitial.h"

#include "logic/interstitials/InterstitialsDefinition.h"

#include "async/Future.h"
#include "async/Listener.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShopController.h"
#include "logic/controller/UserFlagsController.h"
#include "logic/interstitials/InterstitialManager.h"
#include "logic/vo/FacebookFriend.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"

namespace brimble {

const rt::ClassInfo& InviteFBFriendsForPlaylistInterstitial::classRecord()
{
    // The static reference makes the declaration run once, at the first call; later calls return
    // the same record. The lambda is how a screen is made from an interstitial entry.
    static const rt::ClassInfo& info = declareScreen("InviteFBFriendsForPlaylistInterstitial",
        [](const std::shared_ptr<Interstitial>& entry) { return make<InviteFBFriendsForPlaylistInterstitial>(entry); });
    return info;
}
const rt::ClassInfo& InviteFBFriendsForPlaylistInterstitial::classInfo() const
{
    return classRecord();
}

InviteFBFriendsForPlaylistInterstitial::InviteFBFriendsForPlaylistInterstitial(
    std::shared_ptr<Interstitial> interstitial)
    : InterstitialScreen(std::move(interstitial))
{
    // The content art has a close button of its own, wired in userFlagsReturned(), so the base is
    // told not to show one.
    displayCloseButton = false;
    IGame* game = IGame::instance();
    // The game's controller comes first, the shared instance is the fallback. With neither, no
    // request is made and the screen keeps its waiting close button.
    UserFlagsController* flags = game && game->userFlagsController() ? game->userFlagsController().get() : nullptr;
    if (!flags)
        flags = UserFlagsController::instance();
    // The flags, the server's reply and the friend picker answer outside any stay: they find the
    // screen gone by its subscriptions' lifetime, which outlives each stay's release.
    if (flags)
        if (auto future = flags->getFlags())
            future->onResult([this, alive = _subscriptions.lifetime()] {
                if (!alive.expired())
                    userFlagsReturned();
            });
}

InviteFBFriendsForPlaylistInterstitial::~InviteFBFriendsForPlaylistInterstitial() = default;

std::vector<std::string> InviteFBFriendsForPlaylistInterstitial::idsOf(const rt::Value& list)
{
    // The parsing is left to InterstitialsDefinition, so this screen reads the list by the same
    // code as other users of that function.
    return InterstitialsDefinition::invitedFriendIds(list);
}

// Reads the flag afresh at each call. No game, no user or no flag all give an empty list, which
// callers treat as nobody invited yet.
std::vector<std::string> InviteFBFriendsForPlaylistInterstitial::storedIds() const
{
    IGame* game = IGame::instance();
    auto user = game ? game->getUser() : nullptr;
    if (!user || !user->hasFlag(FLAG))
        return {};
    return idsOf(user->getFlags().get(FLAG));
}

// Builds the view for one goal; f is the distance of its top from the content's top, as a share of
// the content's height. Needs _content, _friendsGoal and _startIndex to be set first, since it
// measures the one and writes the difference of the others into the caption: for goal 15 from 5 it
// asks for 10 friends.
std::shared_ptr<rt::MovieClip> InviteFBFriendsForPlaylistInterstitial::goalView(int slots, const char* symbol, double f)
{
    logEvent("Invite FB Interstitial Display " + std::to_string(slots));
    auto view = FeaturePopUp::createSymbol(symbol);
    // Measured before the view is added to the content, so the view's own size does not enter into
    // it.
    const double contentHeight = _content->height();
    // The stage width cancels out: x is minus half the view's width, which centres the view on the
    // content's origin.
    view->setX(-0.5 * UIUtils::stageWidth + (UIUtils::stageWidth - view->width()) * 0.5);
    view->setY(-0.5 * contentHeight + f * contentHeight);
    _topTextField = requirePart<rt::TextField>(view, "textfield");
    TranslationManager::setText(
        _topTextField, "INVITE_MORE_FRIENDS", rt::Value::object({{"count", _friendsGoal - _startIndex}}));
    // The view of fifteen shows a progress bar where the smaller ones have a slot per friend.
    if (slots == 15)
        requirePart<rt::TextField>(view, "progressCount.textfield")->setText("15");
    return view;
}

void InviteFBFriendsForPlaylistInterstitial::onAddedToStage()
{
    InterstitialScreen::onAddedToStage();
    // A flags request that never settles must not leave a bare backdrop with no way out.
    if (_content || _waitingCloseButton)
        return;
    // Reached when the flags are not in yet. If the screen is added a second time while still
    // waiting, the check above keeps it from getting a second button.
    _waitingCloseButton = createCloseButton();
    if (!_waitingCloseButton)
        return;
    onClick(_waitingCloseButton, [this] { onClose(); });
    addChild(_waitingCloseButton);
}

void InviteFBFriendsForPlaylistInterstitial::userFlagsReturned()
{
    // The content is built once. Without this, another call would stack a second set of views and
    // buttons on the first.
    if (_content)
        return;
    if (_waitingCloseButton) {
        UIUtils::removeFromParent(_waitingCloseButton);
        _waitingCloseButton.reset();
    }
    _content = FeaturePopUp::createSymbol("InterstitialInviteFriendsFreePlaylist");
    onClick(requirePart(_content, "closeButton"), [this] { onClose(); });
    IGame* game = IGame::instance();
    auto user = game ? game->getUser() : nullptr;
    if (user && user->hasFlag(FLAG)) {
        const std::vector<std::string> list = storedIds();
        const int length = static_cast<int>(list.size());
        // Tested from the highest goal down. With 7 friends stored the goal is 15 and the start 5:
        // the view has ten slots, friends 6 and 7 fill the first two, and 8 remain to be invited.
        if (length >= 15) {
            _friendsGoal = 30;
            _startIndex = 15;
            _inviteView = goalView(15, "FBfriends15", 0.15);
        } else if (length >= 5) {
            _friendsGoal = 15;
            _startIndex = 5;
            _inviteView = goalView(10, "FBfriends10", 0.105);
        } else {
            _friendsGoal = 5;
            _inviteView = goalView(5, "FBfriends5", 0.16);
        }
        _content->addChild(_inviteView);
        // Needs _inviteView, _friendsGoal and _startIndex, all set in the branches above.
        loadInvitedFriends(list);
        // Narrows the caption from goalView(), which named the whole span of the goal, to the
        // friends still missing.
        setRemainingText(_friendsGoal - length);
    } else {
        _friendsGoal = 5;
        _inviteView = goalView(5, "FBfriends5", 0.16);
        _content->addChild(_inviteView);
    }
    TranslationManager::setText(requirePart<rt::TextField>(_content, "middleCaption"), "GET_A_FREE_PLAYLIST");
    TranslationManager::setText(requirePart<rt::TextField>(_content, "lowerDescription"),
        "INVITE_MORE_FRIENDS_FOR_PLAYLIST", rt::Value::object({{"count", _friendsGoal - _startIndex}}));
    _inviteButton = FeaturePopUp::createSymbol("MediumYellowButton");
    const double contentHeight = _content->height();
    const double x = -0.5 * UIUtils::stageWidth + (UIUtils::stageWidth - _inviteButton->width()) * 0.5;
    // Leaves 11 percent of the content's height free below the button. The height is read again
    // here, with the invite view already inside.
    const double y = 0.5 * contentHeight - _inviteButton->height() - 0.11 * contentHeight;
    _inviteButton->setX(x);
    _inviteButton->setY(y);
    onClick(_inviteButton, [this] { onInviteFriendsClicked(); });
    TranslationManager::setText(requirePart<rt::TextField>(_inviteButton, "textfield"), "INVITE_TOOLTIP_TITLE");
    _content->addChild(_inviteButton);
    _playlistButton = FeaturePopUp::createSymbol("InterstitialMediumGreenButton2");
    // Both buttons share one place, worked out from the invite button's size, because one replaces
    // the other when the goal is reached.
    _playlistButton->setX(x);
    _playlistButton->setY(y);
    onClick(_playlistButton, [this] { onGetFreePlaylistClicked(); });
    TranslationManager::setText(requirePart<rt::TextField>(_playlistButton, "textfield"), "GET_A_FREE_PLAYLIST");
    // Hidden until switchToGetAFreePlaylist() shows it.
    _playlistButton->setVisible(false);
    _content->addChild(_playlistButton);
    // The parts are laid out around the content's centre in unscaled units, so the content goes to
    // the middle of the stage and is scaled as a whole.
    _content->setX(UIUtils::stageWidth * 0.5);
    _content->setY(UIUtils::stageHeight * 0.5);
    _content->setScaleX(UIUtils::scaleRatio);
    _content->setScaleY(UIUtils::scaleRatio);
    addChild(_content);
    // Reported from here and not when the screen joins the stage, because until now there was at
    // most a backdrop with a close button.
    if (InterstitialManager* manager = InterstitialManager::instance())
        manager->onDisplayed(id());
}

// One friend has a text of its own, without a count. For zero or less the caption stays as it is;
// the caller sets the text for a reached goal.
void InviteFBFriendsForPlaylistInterstitial::setRemainingText(int remaining)
{
    if (remaining == 1)
        TranslationManager::setText(_topTextField, "INVITE_MORE_FRIEND");
    else if (remaining > 1)
        TranslationManager::setText(_topTextField, "INVITE_MORE_FRIENDS", rt::Value::object({{"count", remaining}}));
}

// Shows the invited friends that belong to the current goal: pictures in slots for goals up to 15,
// a bar and a number for 30. Takes the full list, from the first friend ever invited.
void InviteFBFriendsForPlaylistInterstitial::loadInvitedFriends(const std::vector<std::string>& invites)
{
    const int length = static_cast<int>(invites.size());
    // Friends up to _startIndex belong to an earlier goal. With exactly 15 stored and a start of
    // 15 there is nothing to draw, and the count stays at the "15" set by goalView().
    if (length - _startIndex <= 0 || !_inviteView)
        return;
    // Caps the list at the goal, so surplus friends neither ask for a slot that does not exist nor
    // push the bar past its end.
    const int n = std::min(length, _friendsGoal);
    if (_friendsGoal <= 15) {
        const int w = rt::toInt32(requirePart(_inviteView, "slot1")->width());
        // Slots count from 1 within the goal while j counts over the whole list: with a start of
        // 5, the friend at index 5 goes into "slot1" and index 14 into "slot10".
        for (int j = _startIndex; j < n; ++j) {
            auto insert
                = requirePart<rt::MovieClip>(_inviteView, "slot" + std::to_string(j - _startIndex + 1) + ".insert");
            // A reload puts its picture in place of the one shown, not on top of it.
            insert->removeChildren();
            PictureManager::loadOtherUserPicture(
                invites[static_cast<std::size_t>(j)], {}, UIUtils::loadPicture(w), insert, false);
        }
        return;
    }
    auto progress = requirePart<rt::MovieClip>(_inviteView, "inviteFriendsProgress");
    auto mask = requirePart(_inviteView, "inviteFriendsProgress.barMask");
    auto bar = requirePart(_inviteView, "inviteFriendsProgress.barBG");
    auto count = requirePart(_inviteView, "progressCount");
    // The bar measures the whole goal, not the stretch since 15: 20 friends of 30 uncover two
    // thirds of it, so a bar 300 wide gets a mask of 200.
    mask->setWidth(bar->width() * n / _friendsGoal);
    // Puts the number at the mask's right end. The mask is measured inside the progress clip, so
    // its width is scaled before it is added to that clip's x.
    count->setX(progress->x() + mask->width() * progress->scaleX() - 2.2 * progress->scaleX());
    requirePart<rt::TextField>(_inviteView, "progressCount.textfield")->setText(std::to_string(n));
}

void InviteFBFriendsForPlaylistInterstitial::onInviteFriendsClicked()
{
    playClick();
    logEvent("Invite FB Interstitial Open Friends List");
    IGame* game = IGame::instance();
    const auto& screens = game ? game->screenManager() : nullptr;
    // Game, screen manager and selection may each be null; the click then ends here with nothing
    // changed.
    auto selection = screens ? screens->showSelectMultipleFacebookFriends() : nullptr;
    if (!selection)
        return;
    selection->add(
        brimble::Listener<rt::Value>::create([this, alive = _subscriptions.lifetime()](const rt::Value& friends) {
            if (!alive.expired())
                inviteFriendsSuccess(friends);
        }));
}

void InviteFBFriendsForPlaylistInterstitial::inviteFriendsSuccess(const rt::Value& friends)
{
    IGame* game = IGame::instance();
    // Leaves the picker first, whatever was chosen, so the updates below happen with the way back
    // already taken.
    if (game && game->screenManager())
        game->screenManager()->showPreviousScreen();
    std::vector<std::string> ids;
    if (friends.isArray())
        for (const rt::Value& item : friends.asArray()->items) {
            std::string id;
            // An entry may be a FacebookFriend reference, a plain object with an "id", or the id
            // as a string. Other entries, and references to another class, leave the id empty and
            // are skipped.
            if (const auto* ref = item.referenceOrNull()) {
                if (auto person = std::dynamic_pointer_cast<FacebookFriend>(*ref))
                    id = person->getId();
            } else if (item.isObject()) {
                id = item.get("id").toString();
            } else if (item.isString()) {
                id = item.asString();
            }
            if (id.empty())
                continue;
            ids.push_back(id);
            logEvent("Invite FB Interstitial Unique Invite");
        }
    if (!ids.empty())
        logEvent(
            "Invite FB Interstitial Batch Invite", rt::Value::object({{"count", static_cast<double>(ids.size())}}));
    // The new ids go after the stored ones. Order matters, because loadInvitedFriends() assigns
    // slots by position in the list.
    std::vector<std::string> all = storedIds();
    all.insert(all.end(), ids.begin(), ids.end());
    loadInvitedFriends(all);
    rt::Value list = rt::Value::newArray();
    for (const auto& id : all)
        list.asArray()->push(rt::Value(id));
    // With 3 stored, 1 chosen and a goal of 5, 1 remains: the caption turns singular and all 4 ids
    // are saved. With 2 chosen, 0 remain and the playlist is requested instead.
    const int remaining = _friendsGoal - static_cast<int>(all.size());
    if (remaining >= 1) {
        setRemainingText(remaining);
        // The flag gets the complete list, old ids included, because storedIds() takes its value
        // as everyone invited so far.
        if (game && game->userFlagsController())
            game->userFlagsController()->addFlag(FLAG, list);
        else if (UserFlagsController* flags = UserFlagsController::instance())
            flags->addFlag(FLAG, list);
        return;
    }
    TranslationManager::setText(requirePart<rt::TextField>(_playlistButton, "textfield"), "GET_A_FREE_PLAYLIST");
    TranslationManager::setText(
        _topTextField, "ALL_FRIENDS_INVITED", rt::Value::object({{"count", _friendsGoal - _startIndex}}));
    // Has to come before the request: it disables the playlist button, and the reply enables it.
    // The other way round, a reply arriving at once would be undone.
    switchToGetAFreePlaylist();
    if (game && game->serverCallManager()) {
        game->serverCallManager()->inviteForFreePlaylist(
            rt::Value::object({{"userId", game->getUserId()}, {FLAG, list}}),
            [this, alive = _subscriptions.lifetime()](const rt::Value& reply) {
                if (!alive.expired())
                    onFreePlaylistAdded(reply);
            });
    }
}

void InviteFBFriendsForPlaylistInterstitial::switchToGetAFreePlaylist()
{
    if (_inviteButton)
        _inviteButton->setVisible(false);
    if (_playlistButton) {
        // Shown but disabled, so the player sees the reward while the server has yet to confirm
        // it.
        _playlistButton->setEnabled(false);
        _playlistButton->setVisible(true);
    }
}

void InviteFBFriendsForPlaylistInterstitial::onFreePlaylistAdded(const rt::Value& answer)
{
    logEvent("Invite FB Interstitial Free Playlist");
    if (_playlistButton)
        _playlistButton->setEnabled(true);
    rt::Value reply;
    try {
        // A string is parsed as JSON; other values are used as they come.
        reply = answer.isString() ? rt::JSON::parse(answer.asString()) : answer;
    } catch (const std::exception&) {
        Logger::error("Error", "Wrong data sent");
        // Unreadable text is turned into null and so also takes the "no body" branch below: two
        // errors are logged and nothing is credited.
        reply = rt::Value::null();
    }
    if (reply.isNullish() || (reply.isString() && reply.asString().empty())) {
        Logger::error("Purchase Error", "no body");
    } else if (reply.isObject() && reply.hasOwn("error")) {
        // Tested before "freePlaylists", so a reply that carries both counts as an error and the
        // user's number stays unchanged.
        Logger::error("Error", reply.get("error").toString());
    } else if (reply.isObject() && reply.hasOwn("freePlaylists")) {
        IGame* game = IGame::instance();
        // The reply holds the new total, not an increase: a value of 3 sets the user's number to
        // 3, whatever it was.
        if (auto user = game ? game->getUser() : nullptr)
            user->setNumberOfFreePlaylistsAvailable(rt::toInt32(reply.get("freePlaylists").toNumber()));
        Logger::info("Added 1 free playlist to the user");
    } else {
        Logger::error("Error", "wrong data");
    }
}

void InviteFBFriendsForPlaylistInterstitial::onGetFreePlaylistClicked()
{
    // Until the server has answered, the button shows disabled and does nothing.
    if (_playlistButton && !_playlistButton->enabled())
        return;
    playClick();
    // The screen closes before the shop opens, so the shop does not come up with this interstitial
    // still waiting to be closed.
    closeInterstitial(false);
    if (ShopController* shop = ShopController::instance())
        shop->openPlaylistShop("pvpScreen", true);
}

} // namespace brimble
