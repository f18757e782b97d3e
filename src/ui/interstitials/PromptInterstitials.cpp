/*
 * Builds the one-button prompt screens and the ad placeholder. When a prompt goes on stage, the
 * shared set-up places its symbol, fits the translated texts, wires the button and, where the
 * layout asks, reports the display to the manager. A click then runs the class's own step,
 * followed by tracking, so the subclasses differ mainly in their layout table and action. The ad
 * placeholder skips that set-up and waits on a tap, the ad's result and a timer that brings the
 * close button.
 */
#include "ui/interstitials/PromptInterstitials.h"

#include "async/Future.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/ShareController.h"
#include "logic/controller/ShopController.h"
#include "logic/interstitials/AdManager.h"
#include "logic/interstitials/InterstitialManager.h"
#include "platform/native/AirCapabilities.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"

namespace brimble {

using Fit = PromptInterstitial::Fit;

// The layout keeps its paths and keys as bare char pointers, so those strings must outlive the
// screen. The literals in the constructors below do.
PromptInterstitial::PromptInterstitial(std::shared_ptr<Interstitial> interstitial, Layout layout)
    : InterstitialScreen(std::move(interstitial))
    , _layout(std::move(layout))
{
}

// _content has to exist before a text or the button is looked up in it. The display is reported
// last, when the texts are in and the button works.
void PromptInterstitial::onAddedToStage()
{
    InterstitialScreen::onAddedToStage();
    _content = addCentred(_layout.symbol);
    for (const Text& text : _layout.texts) {
        // Every layout's table names only texts its art has.
        auto field = requirePart<rt::TextField>(_content, text.path);
        // The two flags passed to setText are resizing and centring, in that order: ResizeOnly
        // gives true, false and the line-limited fits give false, false.
        switch (text.fit) {
        case Fit::Default:
            TranslationManager::setText(field, text.key);
            break;
        case Fit::ResizeOnly:
            TranslationManager::setText(field, text.key, rt::Value::null(), true, false);
            break;
        case Fit::Lines1:
        case Fit::Lines2:
            TranslationManager::setText(field, text.key, rt::Value::null(), false, false);
            // The limit works on the text already in the field, so it follows setText. Lines2, as
            // on the shuffle tip's description, gives a limit of 2.
            UIUtils::limitTextFieldLineCount(field, text.fit == Fit::Lines1 ? 1 : 2);
            break;
        }
    }
    onClick(requirePart(_content, _layout.button), [this] { onAction(); });
    // The follow, like, invite and Twitter layouts set this flag; the other prompts keep the
    // default false and report no display here.
    if (_layout.reportDisplay)
        if (InterstitialManager* manager = InterstitialManager::instance())
            manager->onDisplayed(id());
}

// The button and clickAction both come through here, so an action is tracked whichever way it
// starts. The class's step may already have closed the screen when trackAction is called.
void PromptInterstitial::onAction()
{
    action();
    trackAction();
}

// Static, so that RateAppCustomInterstitial can use it without being a prompt. One flag picks both
// ids, which keeps the two stores on the same edition.
void PromptInterstitial::redirectToRating()
{
    AirCapabilities::instance().redirecToRating(GameConstants::isPremium ? premiumAppStoreId : appStoreId,
        GameConstants::isPremium ? premiumAndroidAppId : androidAppId);
}

// The class name becomes the declared screen name, so renaming a class also changes that name. The
// static local makes declareScreen run once per class, on the first call of classRecord.
#define BRIMBLE_PROMPT_CLASS(Name)                                                                                     \
    const rt::ClassInfo& Name::classRecord()                                                                           \
    {                                                                                                                  \
        static const rt::ClassInfo& info                                                                               \
            = declareScreen(#Name, [](const std::shared_ptr<Interstitial>& entry) { return make<Name>(entry); });      \
        return info;                                                                                                   \
    }                                                                                                                  \
    const rt::ClassInfo& Name::classInfo() const                                                                       \
    {                                                                                                                  \
        return classRecord();                                                                                          \
    }

// AdInterstitial is not a PromptInterstitial, yet it fits: the macro needs only the two
// declarations and a constructor that takes the entry.
BRIMBLE_PROMPT_CLASS(FollowUsInterstitial)
BRIMBLE_PROMPT_CLASS(RateAppInterstitial)
BRIMBLE_PROMPT_CLASS(BuyPowerUpInterstitial)
BRIMBLE_PROMPT_CLASS(TipRemoveTwoInterstitial)
BRIMBLE_PROMPT_CLASS(LikeUsInterstitial)
BRIMBLE_PROMPT_CLASS(TipShuffleInterstitial)
BRIMBLE_PROMPT_CLASS(ConnectFacebookInterstitial)
BRIMBLE_PROMPT_CLASS(InviteFriendInterstitial)
BRIMBLE_PROMPT_CLASS(TwitterInterstitial)
BRIMBLE_PROMPT_CLASS(AdInterstitial)

#undef BRIMBLE_PROMPT_CLASS

FollowUsInterstitial::FollowUsInterstitial(std::shared_ptr<Interstitial> interstitial)
    : PromptInterstitial(std::move(interstitial),
        {"InterstitialFollowUs2",
            {{"title", "FOLLOW_US_MOBILE_INTERSTITIAL_TITLE"}, {"description", "FOLLOW_US_INTERSTITIAL_DESCRIPTION"}},
            "followButton", true})
{
}
// A false result from the redirect brings up a message for the player; the screen closes either
// way.
void FollowUsInterstitial::action()
{
    playClick();
    if (!AirCapabilities::instance().redirectToTwitterAccount(InterstitialManager::twitterAccount))
        FeaturePopUp::tellCannotOpen();
    onClose();
}

RateAppInterstitial::RateAppInterstitial(std::shared_ptr<Interstitial> interstitial)
    : PromptInterstitial(std::move(interstitial),
        {"InterstitialRateUs",
            {{"title", "RATE_APP_INTERSTITIAL_TITLE"}, {"description", "RATE_APP_INTERSTITIAL_DESCRIPTION"},
                {"button.textfield", "RATE_APP_INTERSTITIAL_BUTTON"}},
            "button"})
{
    // Asking counts from the moment the screen is chosen, seen or not.
    if (InterstitialManager* manager = InterstitialManager::instance())
        manager->onAskRateApp();
}
// The constructor has counted the asking; this counts the answer, so the two differ by the prompts
// the player turned down.
void RateAppInterstitial::action()
{
    playClick();
    redirectToRating();
    if (InterstitialManager* manager = InterstitialManager::instance())
        manager->onRateApp();
    closeInterstitial(false);
}

BuyPowerUpInterstitial::BuyPowerUpInterstitial(std::shared_ptr<Interstitial> interstitial)
    : PromptInterstitial(std::move(interstitial),
        {"InterstitialBuyPowerup",
            {{"title", "GET_MORE_POWER_UPS_TITLE", Fit::Lines1}, {"description", "GET_MORE_POWER_UPS_DESCRIPTION"},
                {"button.textfield", "BUY_TEXT"}},
            "button"})
{
}
// Closes before the shop opens, so the shop does not come up under this prompt's flow. With no
// ShopController the prompt still closes.
void BuyPowerUpInterstitial::action()
{
    playClick();
    closeInterstitial(true);
    if (ShopController* shop = ShopController::instance())
        shop->openPlaylistShop();
}

TipRemoveTwoInterstitial::TipRemoveTwoInterstitial(std::shared_ptr<Interstitial> interstitial)
    : PromptInterstitial(std::move(interstitial),
        {"InterstitialUsePowerupRemoveTwo",
            {{"title", "TIP_REMOVE_TWO_INTERSTITIAL_TITLE"}, {"description", "TIP_REMOVE_TWO_INTERSTITIAL_DESCRIPTION"},
                {"removeText", "DELETE_SONGS"}, {"button.textfield", "OK_BTN"}},
            "button"})
{
}
// The two tips lead nowhere else, so their button goes straight to onClose, without the playClick
// call the other prompts make here.
void TipRemoveTwoInterstitial::action()
{
    onClose();
}

LikeUsInterstitial::LikeUsInterstitial(std::shared_ptr<Interstitial> interstitial)
    : PromptInterstitial(std::move(interstitial),
        {"InterstitialLikeUs3",
            {{"title", "LIKE_US_MOBILE_INTERSTITIAL_TITLE"}, {"description", "LIKE_US_INTERSTITIAL_DESCRIPTION"},
                {"likeUsButton.textfield", "LIKE_US"}},
            "likeUsButton", true})
{
}
// Works as the follow prompt does, with a page id in place of the account.
void LikeUsInterstitial::action()
{
    playClick();
    if (!AirCapabilities::instance().redirectToPageId(GameConstants::FB_PAGE_ID))
        FeaturePopUp::tellCannotOpen();
    onClose();
}

// Only the title and the description are cut, to one and two lines; the other four labels keep the
// default fit.
TipShuffleInterstitial::TipShuffleInterstitial(std::shared_ptr<Interstitial> interstitial)
    : PromptInterstitial(std::move(interstitial),
        {"InterstitialUsePowerupShuffle",
            {{"title", "TIP_SHUFFLE_INTERSTITIAL_TITLE", Fit::Lines1},
                {"description", "TIP_SHUFFLE_INTERSTITIAL_DESCRIPTION", Fit::Lines2}, {"button.textfield", "OK_BTN"},
                {"pickAPlaylist", "PLAYLIST_TITLE"}, {"morePlaylist", "MORE_PLAYLISTS"},
                {"shufflePlaylists", "SHUFFLE_PLAYLIST"}},
            "button"})
{
}
void TipShuffleInterstitial::action()
{
    onClose();
}

ConnectFacebookInterstitial::ConnectFacebookInterstitial(std::shared_ptr<Interstitial> interstitial)
    : PromptInterstitial(std::move(interstitial),
        {"InterstitialFacebook",
            {{"title", "FACEBOOK_INTERSTITIAL_TITLE"}, {"description", "FACEBOOK_INTERSTITIAL_DESCRIPTION"}}, "button"})
{
}
// Calls neither onClose nor closeInterstitial, because showMainScreen does the replacing. The null
// checks are separate, so pairing is still tried when there is no game.
void ConnectFacebookInterstitial::action()
{
    playClick();
    // The home screen replaces this one without a close announcement: the flow is let go here.
    leaveFlow();
    if (IGame* game = IGame::instance())
        game->showMainScreen();
    if (MobileAuthController* auth = MobileAuthController::instance())
        auth->pairWithFacebook("Pair Facebok Account", "Connect Facebook Interstitial");
}

InviteFriendInterstitial::InviteFriendInterstitial(std::shared_ptr<Interstitial> interstitial)
    : PromptInterstitial(std::move(interstitial),
        {"InterstitialInviteFriends",
            {{"title", "INVITE_FRIEND_INTERSTITIAL_TITLE"},
                {"description", "INVITE_FRIEND_INTERSTITIAL_DESCRIPTION", Fit::ResizeOnly},
                {"button.textfield", "INVITE_FRIEND_INTERSTITIAL_BUTTON"}},
            "button", true})
{
}
// Makes no close call of its own, unlike the other prompt actions, so each further click on the
// button asks for the pop-up again and is tracked again.
void InviteFriendInterstitial::action()
{
    playClick();
    if (ShareController* share = ShareController::instance())
        share->showInviteFriendPopUp();
}

// The table leaves out the description, since its text comes from ShareController and not from a
// translation key.
TwitterInterstitial::TwitterInterstitial(std::shared_ptr<Interstitial> interstitial)
    : PromptInterstitial(std::move(interstitial),
        {"InterstitialTwitter",
            {{"title", "TWITTER_INTERSTITIAL_TITLE"}, {"button.textfield", "TWITTER_INTERSTITIAL_BUTTON"}}, "button",
            true})
{
}
void TwitterInterstitial::onAddedToStage()
{
    PromptInterstitial::onAddedToStage();
    // Kept in _message so that action() sends the whole text, even where the field shows only
    // three lines of it. With no ShareController it stays empty.
    if (ShareController* share = ShareController::instance())
        _message = share->getShareInfoTwitterMessage();
    auto description = requirePart<rt::TextField>(content(), "description");
    FontManager::setFormatedText(description, _message);
    UIUtils::limitTextFieldLineCount(description, 3);
    // Goes through clickAction, so a tap on the text is tracked just like one on the button.
    onClick(description, [this] { clickAction(); });
}
void TwitterInterstitial::action()
{
    playClick();
    AirCapabilities::instance().sendMsgWithTwitter(_message);
    logEvent("Invite Friend Tweet");
    closeInterstitial(false);
}

AdInterstitial::AdInterstitial(std::shared_ptr<Interstitial> interstitial)
    : InterstitialScreen(std::move(interstitial))
{
    // The close button is held back at first; the timer's tick brings it through
    // displayTheCloseButton.
    displayCloseButton = false;
}

// Covers a screen destroyed without leaving the stage first.
AdInterstitial::~AdInterstitial()
{
    stopTimer();
}

void AdInterstitial::onAddedToStage()
{
    InterstitialScreen::onAddedToStage();
    stopListeningForStage();
    // A repeat count of 1 gives a single tick, 5000 ms after start.
    _timer = rt::Timer::create(REQUEST_TIME_OUT, 1);
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    // The handler uses a plain this, so it locks the weak pointer first: a tick after the screen's
    // end does nothing, and the lock keeps the screen alive through both calls. A strong capture
    // would let the timer hold the screen that owns it.
    _timer->addEventListener(rt::TimerEvent::TIMER, weak, [this, weak] {
        if (auto alive = weak.lock()) {
            stopTimer();
            displayTheCloseButton();
        }
    });
    _timer->start();
    if (IGame* game = IGame::instance())
        if (AdManager* ads = game->adService()) {
            auto weakScreen = std::weak_ptr<rt::DisplayObject>(weak);
            // The result may arrive after the screen has gone; the lock then fails and nothing is
            // closed. With no game or ad service no ad is requested, and the tap and the timed
            // close button remain.
            ads->showInterstitial()->onResult([this, weakScreen] {
                if (weakScreen.lock())
                    closePlaceholder();
            });
        }
    onClick(sharedDisplayObject(), [this] { closePlaceholder(); });
}

// The placeholder has gone: a close button added later would land on a screen no one sees.
void AdInterstitial::removedFromStage()
{
    stopTimer();
}

// Leaves the timer running; removedFromStage stops it.
void AdInterstitial::closePlaceholder()
{
    closeInterstitial(false);
}

// Clearing the pointer makes repeated calls harmless: the tick, the removal and the destructor may
// each come here for the same timer.
void AdInterstitial::stopTimer()
{
    if (_timer)
        _timer->stop();
    _timer = nullptr;
}

} // namespace brimble
