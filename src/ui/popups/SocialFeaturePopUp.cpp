/*
 * Shows one of three sheets in a common sliding container, chosen by _type: share a song on
 * Facebook, tell a friend about a song, or open a venue in a map. The caller creates the popup and
 * hands it its data through setData; build then picks the artwork and configPopUp wires the
 * buttons. Both Facebook routes end in onFacebookFriendSelected, whose reply comes back to
 * onMessagePostedOnFacebook. closeCallback tells the owner that the sheet is done, or is passed on
 * to the popup or selector that takes over.
 */
#include "ui/popups/SocialFeaturePopUp.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCallManager.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/ShareController.h"
#include "logic/vo/FacebookFriend.h"
#include "media/Song.h"
#include "platform/native/AirCapabilities.h"
#include "runtime/display/BitmapFilter.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/TextField.h"
#include "runtime/net/Navigation.h"
#include "runtime/net/URLRequest.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Text.h"
#include "ui/UIUtils.h"

namespace brimble {

namespace {

constexpr std::string_view TAG = "[SocialFeaturePopUp] - ";
// Not a kind that build knows: _type changes to it when the friend selector opens, and the
// Facebook reply reads it to decide whether to go back a screen.
constexpr std::string_view FACEBOOK_POPUP_SELECT_FRIEND_TYPE = "fb-friend";

// Each colour channel becomes the mean of the three; alpha stays.
rt::ColorMatrixFilter greyFilter()
{
    constexpr double third = 1.0 / 3.0;
    // This is 1 minus twice the double nearest to 1/3, so each row adds up to 1 and greys keep
    // their brightness. A pixel of 90, 120, 150 becomes 120 in all three channels.
    constexpr double diagonal = 0.33333333333333337;
    rt::ColorMatrixFilter filter;
    filter.matrix
        = {diagonal, third, third, 0, 0, third, diagonal, third, 0, 0, third, third, diagonal, 0, 0, 0, 0, 0, 1, 0};
    return filter;
}

// A missing or non-string field becomes an empty string, so the venue query can be built from
// incomplete data.
std::string text(const rt::Value& value)
{
    return value.isString() ? value.toString() : std::string();
}

// A song inside a value: the original's popup took any object as its data.
class SocialFeatureSong : public rt::ScriptObject {
    RT_CLASS(SocialFeatureSong)
public:
    std::shared_ptr<Song> song;
};

RT_REFLECT(SocialFeatureSong, "ui.popups::SocialFeatureSong", rt::ScriptObject)
{
}

// Blanks as "+" after the URI-component encoding has made them "%20" (a "%" of the text itself
// is "%25", so no other "%20" can stand there).
std::string queryPart(std::string_view part)
{
    // "Rock & Roll" is encoded to "Rock%20%26%20Roll" and ends as "Rock+%26+Roll". A plus sign in
    // the text itself is already "%2B" by then and cannot be mistaken for a blank.
    return rt::replaceAll(rt::encodeURIComponent(part), "%20", "+");
}

} // namespace

std::shared_ptr<SocialFeaturePopUp> SocialFeaturePopUp::create(const std::string& type, bool isPlayerSignedOnToFacebook)
{
    return std::shared_ptr<SocialFeaturePopUp>(new SocialFeaturePopUp(type, isPlayerSignedOnToFacebook));
}

SocialFeaturePopUp::SocialFeaturePopUp(std::string type, bool isSignedOnFacebook)
    : _type(std::move(type))
    , _isSignedOnFacebook(isSignedOnFacebook)
{
}

const rt::ClassInfo& SocialFeaturePopUp::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::SocialFeaturePopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& SocialFeaturePopUp::classInfo() const
{
    return classRecord();
}

rt::Value SocialFeaturePopUp::songData(const std::shared_ptr<Song>& song)
{
    // A null value carries no holder, so setData will leave its song member untouched.
    if (!song)
        return rt::Value::null();
    auto held = std::make_shared<SocialFeatureSong>();
    held->song = song;
    return rt::Value(held);
}

// The raw value is kept for the venue sheet, which reads it as an object. Only a value made by
// songData also sets song; any other leaves an earlier song in place.
void SocialFeaturePopUp::setData(const rt::Value& value)
{
    data = value;
    if (auto held = value.as<SocialFeatureSong>())
        song = held->song;
}

std::string SocialFeaturePopUp::venueQuery(
    std::string_view name, std::string_view city, std::string_view region, std::string_view country)
{
    // The parts are encoded one by one and the joining plus signs added afterwards, or they would
    // be encoded too. An empty part keeps its separators: "Blue Hall", "Paris", "" and "France"
    // give "Blue+Hall+Paris++France".
    return queryPart(name) + "+" + queryPart(city) + "+" + queryPart(region) + "+" + queryPart(country);
}

// A type that matches none of the three builds nothing. Only the Facebook sheet needs a sign-in up
// front; the tell-a-friend sheet checks it when its Facebook button is clicked.
void SocialFeaturePopUp::build()
{
    if (_type == FACEBOOK_POPUP_TYPE) {
        if (!_isSignedOnFacebook) {
            showNotSignedIn();
            return;
        }
        configPopUp(createSymbol("PopUpShareOnFacebook"));
    } else if (_type == TELL_A_FRIEND_POPUP_TYPE) {
        configPopUp(createSymbol("PopUpTellAFriend"));
    } else if (_type == SHOW_MAP_VENUE_POPUP_TYPE) {
        configPopUp(createSymbol("PopUpOpenMaps"));
    }
}

void SocialFeaturePopUp::showNotSignedIn()
{
    // This popup goes first, so that the removal does not hit the sign-in popup shown next.
    // closeCallback is handed over to that popup rather than called here.
    if (auto manager = screenManager())
        manager->removePopup();
    if (QuizController* quiz = QuizController::instance())
        quiz->showNotSignedInWithFacebookPopUp("social", closeCallback);
}

void SocialFeaturePopUp::configPopUp(const std::shared_ptr<rt::MovieClip>& popup)
{
    _container = createSymbol("SocialPopUpContainer");
    _content = popup;
    // If either symbol is missing, nothing is added to the stage and no button is wired.
    if (!_container || !popup)
        return;
    place(*_container);
    // LIFT is in the container's own units, so it grows with the scale: at scaleY 2 the container
    // sits 2 * LIFT above the stage's bottom edge.
    _container->setY(UIUtils::stageHeight - LIFT * _container->scaleY());
    requirePart<rt::DisplayObjectContainer>(_container, "popupParent")->addChild(popup);
    // Holds the entrance on its first frame until the delayed call at the end starts it.
    _container->gotoAndStop(1);
    popup->setX(popup->x() + 9);
    if (_type == FACEBOOK_POPUP_TYPE) {
        setText(requirePart<rt::TextField>(popup, "title"), "SHARE_ON_FACEBOOK_BTN");
        setText(requirePart<rt::TextField>(popup, "description"), "POST_SONG");
        setText(requirePart<rt::TextField>(popup, "toMyWallBtn.textfield"), "TO_MY_WALL");
        setText(requirePart<rt::TextField>(popup, "toFriendsWallBtn.textfield"), "TO_FRIENDS_WALL");
        popup->setY(popup->y() + 120);
        onClick(requirePart(popup, "slideDown"), [this] { onDismissClick(); });
        onClick(requirePart(popup, "toMyWallBtn"), [this] { onShareOnFBPopUpToMyWallClick(); });
        onClick(requirePart(popup, "toFriendsWallBtn"), [this] { onShareOnFBPopUpToFriendWallClick(); });
    } else if (_type == TELL_A_FRIEND_POPUP_TYPE) {
        // The flag changes only the label and the "new" badge; the click goes to the same handler
        // either way.
        const bool natterly = GameConstants::isNatterlyOut;
        auto natterlyLabel = requirePart<rt::TextField>(popup, "natterlyBtn.textfield");
        setFormatted(natterlyLabel, natterly ? "Natterly" : "Chat");
        requirePart(popup, "natterlyBtn.labelNew")->setVisible(natterly);
        setText(natterlyLabel, natterly ? "NATTERLY" : "CHAT");
        setText(requirePart<rt::TextField>(popup, "title"), "TELL_A_FRIEND_BTN");
        setText(requirePart<rt::TextField>(popup, "fbButton.textfield"), "FACEBOOK");
        setText(requirePart<rt::TextField>(popup, "emailBtn.textfield"), "EMAIL");
        setText(requirePart<rt::TextField>(popup, "textMessageBtn.textfield"), "SMS");
        onClick(requirePart(popup, "slideDown"), [this] { onDismissClick(); });
        onClick(requirePart(popup, "emailBtn"), [this] { onPopUpTellAFriendEmailClick(); });
        onClick(requirePart(popup, "natterlyBtn"), [this] { onPopUpTellAFriendNatterlyClick(); });
        onClick(requirePart(popup, "fbButton"), [this] { onPopUpTellAFriendFacebookClick(); });
        auto sms = requirePart(popup, "textMessageBtn");
        // On a device that cannot send text messages the button stays visible but grey, gets no
        // click handler and is switched off. The casts are needed because the part may be a simple
        // button or some other interactive object, and each setting applies only to a matching
        // kind.
        if (AirCapabilities::instance().hasSmsEnabled()) {
            onClick(sms, [this] { onPopUpTellAFriendSendSMSClick(); });
        } else if (sms) {
            sms->setFilters({greyFilter()});
            if (auto button = std::dynamic_pointer_cast<rt::SimpleButton>(sms))
                button->setEnabled(false);
            if (auto interactive = std::dynamic_pointer_cast<rt::InteractiveObject>(sms))
                interactive->setMouseEnabled(false);
        }
    } else if (_type == SHOW_MAP_VENUE_POPUP_TYPE) {
        setText(requirePart<rt::TextField>(popup, "title"), "GET_DIRECTION");
        setText(requirePart<rt::TextField>(popup, "description"), "CHECK_LOCATION");
        setText(requirePart<rt::TextField>(popup, "yesButton.text"), "YES_BTN");
        setText(requirePart<rt::TextField>(popup, "noButton.text"), "NO_BTN");
        onClick(requirePart(popup, "noButton"), [this] { onDismissClick(); });
        onClick(requirePart(popup, "yesButton"), [this] { onShowVenueOnMappingApp(); });
    }
    addChild(_container);
    // The entrance starts one frame after the popup appeared, with its texts set; a dismiss in
    // that first frame has started the exit, which the entrance must not undo.
    auto self = weakSelf(this);
    // The lambda holds a raw this, so self.lock() has to come before isClosing() in the condition:
    // if the popup is gone, the test stops before touching a member. The container is held weakly
    // too, so the pending call keeps neither alive.
    UIUtils::delayWithFrames(
        [this, self, weak = std::weak_ptr<rt::MovieClip>(_container)] {
            auto container = weak.lock();
            if (self.lock() && container && !isClosing())
                container->gotoAndPlay(1);
        },
        1);
}

void SocialFeaturePopUp::onDismissClick()
{
    dismiss(true);
}

// Common exit for the buttons and for a failed map launch. closeCallback is looked up when the
// closing step runs, not when dismiss is called, and may be empty.
void SocialFeaturePopUp::dismiss(bool clickSound)
{
    close(_container, nullptr, EXIT_LABEL, clickSound, [this] {
        if (closeCallback)
            closeCallback();
    });
}

// Guards the song actions: when it returns false they stop there, and the sheet stays open.
bool SocialFeaturePopUp::hasSong() const
{
    if (song)
        return true;
    Logger::error(TAG, "data object should be of type Song.");
    return false;
}

void SocialFeaturePopUp::onPopUpTellAFriendEmailClick()
{
    if (!hasSong())
        return;
    if (ShareController* share = ShareController::instance())
        share->sendShareSongEmail(song, "%20");
    // Plays the click sound as part of the dismissal, which is why this handler does not play one
    // itself. The sheet closes even without a share controller.
    onDismissClick();
}

void SocialFeaturePopUp::onPopUpTellAFriendNatterlyClick()
{
    if (!hasSong())
        return;
    if (ShareController* share = ShareController::instance())
        share->shareSongOnNatterly(song);
    onDismissClick();
}

// Unlike the e-mail and chat buttons, this one leaves the sheet open, so it has to play the click
// sound itself.
void SocialFeaturePopUp::onPopUpTellAFriendSendSMSClick()
{
    if (!hasSong())
        return;
    playClickSound();
    if (ShareController* share = ShareController::instance())
        AirCapabilities::instance().sendMsgWithSms(share->getShareSongTextMessage(song), std::nullopt);
}

void SocialFeaturePopUp::onPopUpTellAFriendFacebookClick()
{
    // Uses the sign-in state given at creation; it is not asked for again here.
    if (_isSignedOnFacebook) {
        onShareOnFBPopUpToFriendWallClick();
        return;
    }
    playClickSound();
    showNotSignedIn();
}

void SocialFeaturePopUp::onShareOnFBPopUpToMyWallClick()
{
    playClickSound();
    // A null friend stands for the player's own wall.
    onFacebookFriendSelected(nullptr);
}

void SocialFeaturePopUp::onShareOnFBPopUpToFriendWallClick()
{
    playClickSound();
    // Remembers that the selector is now in front, so that the reply to the post also leaves that
    // screen.
    _type = std::string(FACEBOOK_POPUP_SELECT_FRIEND_TYPE);
    SessionController* session = SessionController::instance();
    if (!session)
        return;
    // The selector replaces this popup on screen; the popup lives on to receive the choice.
    session->showSocialFeaturesFriendList(
        [this, keep = sharedDisplayObject()](const rt::Value& chosen) {
            // The selector hands back the chosen friend's social-network data.
            auto friendData = std::make_shared<FacebookFriend>();
            friendData->fillWithFbData(chosen);
            onFacebookFriendSelected(friendData);
        },
        closeCallback);
}

// Posts the song to a friend's wall, or to the player's own when friendData is null, in which case
// no recipient id is passed. The reply handler holds a shared reference, so the popup stays alive
// until the answer arrives, even if it has left the screen by then.
void SocialFeaturePopUp::onFacebookFriendSelected(const std::shared_ptr<FacebookFriend>& friendData)
{
    Logger::debug(TAG, "Entering onFacebookFriendSelected");
    if (!hasSong())
        return;
    const std::string title = song->getTitle().value_or("");
    if (ShareController* share = ShareController::instance()) {
        // A song "Night Bus" by "The Larks" is posted as "Night Bus by The Larks"; a missing
        // title, artist or picture address becomes an empty string.
        share->postOnFacebook(title + " by " + song->getArtist().value_or(""), song->getPictureUrl().value_or(""),
            song->getYoutubePopUpUrl(), " ", TranslationManager::getText("FACEBOOK_POST_MESSAGE"),
            friendData ? friendData->getFacebookId() : std::nullopt,
            [this, keep = sharedDisplayObject()](const rt::Value& reply) { onMessagePostedOnFacebook(reply); });
    }
    // Logged without looking at the reply, so the event records that a share was started and for
    // whom, not that it was published.
    if (IGame* game = IGame::instance())
        game->logEvent("Share Song Via Facebook",
            rt::Value::object({{"songName", title}, {"recipient", friendData ? "friend" : "self"}}));
    Logger::debug(TAG, "Exiting onFacebookFriendSelected");
}

// A reply with a "cancel" key changes nothing, so the player can choose again. Any other reply
// counts as the end of the sharing.
void SocialFeaturePopUp::onMessagePostedOnFacebook(const rt::Value& reply)
{
    // The player cancelled in the social network's dialog.
    if (reply.isObject() && reply.hasOwn("cancel"))
        return;
    // Called before the manager is looked up, so the owner is told even when there is no screen
    // manager.
    if (closeCallback)
        closeCallback();
    auto manager = screenManager();
    if (!manager)
        return;
    // Only the friend route replaced the screen with a selector, so only that route has to go
    // back.
    if (_type == FACEBOOK_POPUP_SELECT_FRIEND_TYPE)
        manager->showPreviousScreen();
    // The reply can come long after the player moved on: whatever popup stands now is not ours.
    removeIfCurrent();
}

void SocialFeaturePopUp::onShowVenueOnMappingApp()
{
    playClickSound();
    IGame* game = IGame::instance();
    // Counts the click itself, before it is known whether the data holds a venue or the map can
    // open.
    if (game && game->serverCallManager())
        game->serverCallManager()->incrementCounter(std::string(SHOW_VENUE_COUNTER));
    // Data that is not an object gives an empty value, so both a wrong kind of data and a missing
    // venue end in the error below, with the sheet still open.
    rt::Value venue = data.isObject() ? data.get("venue") : rt::Value();
    if (!venue.isObject()) {
        Logger::error(TAG, "data object should be of type BandsInTownEventData");
        return;
    }
    std::string query = venueQuery(
        text(venue.get("name")), text(venue.get("city")), text(venue.get("region")), text(venue.get("country")));
    // For the venue query "Blue+Hall+Paris++France" the address ends in
    // "/?q=Blue+Hall+Paris++France&num=1&z=15". When it opens, the sheet stays as it is.
    if (!rt::navigateToURL(
            rt::URLRequest(GameConfig::MAP_SEARCH_ROOT + "/?q=" + query + "&num=" + "1" + "&z=" + "15"))) {
        // Nothing left the game: the player hears why, and the sheet goes as by its no button.
        tellCannotOpen();
        // No second click sound, since one was played on entry.
        dismiss(false);
    }
}

} // namespace brimble
