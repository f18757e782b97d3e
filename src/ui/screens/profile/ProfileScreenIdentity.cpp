/*
 * Fills the top of a player's page and places the actions under it. setupUserBasicInfo writes the
 * texts, the online state and the picture; setupUserReachibility measures the description and
 * stacks what fits the case below it: sharing on the player's own page, chat and stats within a
 * game, a challenge otherwise. It ends by placing the activity block beneath them. Both can run
 * again as data comes, so _turnToPlay, _acceptanceTextfield and the wired flags record what is
 * already built and keep it from being made twice. The picture and the platform user arrive later,
 * through callbacks that hold the screen weakly.
 */
#include "ui/screens/profile/ProfileScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MusicCompatibilityButton.h"
#include "art/widgets/PowerUpCount.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/UserService.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/ProfileId.h"
#include "logic/controller/AchievementController.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/ShareController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/ProfileDetails.h"
#include "media/Song.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/BitmapFilter.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Point.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/values/Number.h"
#include "ui/MobileUIUtils.h"
#include "ui/MusicCompatibilityManager.h"
#include "ui/PictureManager.h"
#include "ui/ScreenLayout.h"
#include "ui/SendingMessageTootlipUtil.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/profile/ProfileHistoryValue.h"
#include "ui/screens/profile/ProfilePageParts.h"
#include "ui/screens/profile/ProfileScreenArt.h"
#include "ui/screens/profile/ProfileSorting.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>

// The profile page's top: who the player is, and what can be done with them now (share,
// challenge, play, chat, stats).
namespace brimble {

using namespace profilepage;

// --- Identity ---

void ProfileScreen::setupUserBasicInfo()
{
    IGame* game = IGame::instance();
    std::string name;
    bool online = false;
    std::string facebookId;
    std::string brimId;
    // The first source that exists wins: the game against the opponent, then the signed-in
    // player's session, then the fetched details. With none of them the name and ids stay empty
    // and the player counts as not online, so the page can be drawn before anything has come.
    if (_pvpStatus) {
        name = _pvpStatus->getOpponentName();
        online = _pvpStatus->getIsOpponentOnline();
        facebookId = textOf(_pvpStatus->getOpponentFacebookId());
        brimId = textOf(_pvpStatus->getOpponentBrimId());
    } else if (_isOwnProfile) {
        // Without a game instance the values fall back to empty and offline instead of being read
        // through a null pointer.
        name = game ? textOf(game->getUserName()) : "";
        online = game && game->isCurrentUserOnline();
        facebookId = game ? textOf(game->getUserFacebookId()) : "";
        if (auto me = ScreenArt::platformUser())
            brimId = me->id();
    } else if (_profileDetails) {
        name = _profileDetails->getName();
        online = _profileDetails->getIsOnline();
        facebookId = textOf(_profileDetails->getFacebookId());
        brimId = textOf(_profileDetails->getBrimId());
    }
    {
        auto field = requirePart<rt::TextField>(_profile, "userName");
        setPlain(field, name);
        UIUtils::truncate(field);
    }
    auto description = requirePart<rt::TextField>(_profile, "description");
    auto location = requirePart<rt::TextField>(_profile, "location");
    if (_profileDetails) {
        setPlain(description, _profileDetails->getDescription());
        _profileDetails->registerLocationTextField(location);
        // The field can only be fitted once its text is in. setupUserReachibility reads the same
        // text height to place the actions, so a new description calls for a new layout after it.
        description->setHeight(description->textHeight() + 5);
    } else {
        setPlain(description, "");
        setPlain(location, "");
    }
    auto onlineStatus = requirePart<rt::MovieClip>(_profile, "onlineStatus");
    auto onlineDescription = requirePart<rt::TextField>(_profile, "onlineDescription");
    // Not being online splits in two. With details the player is shown as offline, with the time
    // since they were last seen; without details nothing is known yet, so the indicator is hidden
    // and the text left empty rather than claim the player is away.
    if (online) {
        setTranslated(onlineDescription, "PROFILE_ONLINE_STATUS");
        onlineStatus->gotoAndStop("online");
    } else if (_profileDetails) {
        show(onlineStatus, true);
        // In seconds since the epoch. A player last seen 7200 seconds ago gets the offline phrase
        // with the NB_HOURS text for 2 put in place of {duration}.
        double last = _profileDetails->getLastOnlineTimestamp();
        // A last-online time that is no number has no duration to show.
        std::string text = std::isnan(last) ? TranslationManager::getText("PROFILE_OFFLINE_LABEL")
                                            : replaceFirst(TranslationManager::getText("PROFILE_OFFLINE_STATUS"),
                                                "{duration}", getDisplayedTimeFromTimestamp(last));
        setPlain(onlineDescription, text);
        // The phrase and its duration together may run past the field in a longer language.
        TranslationManager::adjustLocalizedTextfield(onlineDescription, false);
        onlineStatus->gotoAndStop("offline");
    } else {
        show(onlineStatus, false);
        setPlain(onlineDescription, "");
        onlineStatus->gotoAndStop("offline");
    }
    _fbId = facebookId;
    // Two nested pieces share the name: the outer one takes the tap, the inner one is handed to
    // the loader for the image.
    auto frame = requirePart<rt::MovieClip>(_profile, "picture");
    auto picture = requirePart<rt::MovieClip>(frame, "picture");
    // The load may finish after the page is gone. The callback holds the screen weakly, so it
    // neither keeps the page alive nor calls into a destroyed one.
    std::weak_ptr<ProfileScreen> weak = weakSelf(this);
    PictureManager::loadOtherUserPicture(
        facebookId, brimId,
        [weak](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
            if (auto self = weak.lock())
                self->onPictureLoaded(data, container);
        },
        picture, true);
    picture->gotoAndStop(7);
    frame->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::onBigPictureClicked);
}

// Turns the age of a timestamp into one translated phrase by picking a key and a count. The
// singular keys NB_MIN, NB_HOUR and NB_DAY keep the default count of 1; the plural ones round to
// the nearest whole unit by adding 0.5 before truncating.
std::string ProfileScreen::getDisplayedTimeFromTimestamp(double timestamp)
{
    double elapsed = std::trunc(rt::now() / 1000 - timestamp);
    // A timestamp that is no number would fail each comparison below and read as one minute; a
    // full week, 604800 seconds, sends it to MORE_THAN_WEEK instead.
    if (std::isnan(elapsed))
        elapsed = 604800;
    if (elapsed < 0)
        elapsed = std::trunc(elapsed + 604800);
    const char* key = "NB_MIN";
    double n = 1;
    // The bounds sit where rounding would change the unit, so a plural never gets 1 and minutes
    // never reach 60. At 90 seconds it is still one minute, while 91 gives trunc(1.52 + 0.5) = 2
    // minutes; 3539 gives 59 minutes and 3540 one hour; 5400 is one hour and 5401 gives 2 hours;
    // 82799 gives 23 hours and 82800 one day; 129600 gives 2 days. The tests must stay in falling
    // order, as the first match wins.
    if (elapsed >= 604800) {
        key = "MORE_THAN_WEEK";
        n = 0;
    } else if (elapsed >= 129600) {
        key = "NB_DAYS";
        n = std::trunc(elapsed / 86400 + 0.5);
    } else if (elapsed >= 82800) {
        key = "NB_DAY";
    } else if (elapsed >= 5401) {
        key = "NB_HOURS";
        n = std::trunc(elapsed / 3600 + 0.5);
    } else if (elapsed >= 3540) {
        key = "NB_HOUR";
    } else if (elapsed >= 91) {
        key = "NB_MINS";
        n = std::trunc(elapsed / 60 + 0.5);
    }
    // A phrase without {nb} passes through unchanged.
    return replaceFirst(TranslationManager::getText(key), "{nb}", rt::numberToString(n));
}

void ProfileScreen::onPictureLoaded(
    const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container)
{
    ProfilePageParts::addProfilePicture(data, container);
}

// --- Reachability ---

void ProfileScreen::setupUserReachibility(bool layoutOnly)
{
    auto description = requirePart<rt::TextField>(_profile, "description");
    auto share = requirePart<rt::MovieClip>(_profile, "shareInteraction");
    auto challengeBlock = requirePart<rt::MovieClip>(_profile, "challengeInteraction");
    auto chatStats = requirePart<rt::MovieClip>(_profile, "chatStatsInteraction");
    auto activity = requirePart<rt::MovieClip>(_profile, "activity");
    // The actions start 20 below the description, but never above 200, so a short text does not
    // pull them up. A description at y 100 with 40 of text gives max(145, 180) + 20 = 200; with
    // 120 of text it gives 225 + 20 = 245.
    double y = std::max(description->y() + description->textHeight() + 5, 180.0) + 20;
    if (_isOwnProfile) {
        share->setY(y);
        // With layoutOnly the pieces are only moved; their visibility, texts and listeners stay as
        // the last full pass left them.
        if (!layoutOnly) {
            show(chatStats, false);
            show(challengeBlock, false);
            show(share, true);
            auto shareButton = requirePart<rt::MovieClip>(share, "shareButton");
            // Added again on each refresh, a handler stays one: the runtime keeps a screen's method once.
            shareButton->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::shareInfo);
            shareButton->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ProfileScreen::onMouseDown);
            setTranslated(requirePart<rt::TextField>(share, "description"), "SHARE_INFO_EXPLANATION");
            setTranslated(requirePart<rt::TextField>(shareButton, "text"), "SHARE_INFO_BTN");
        }
        // On the player's own page the activity block is raised by the height of its
        // musicCompatibility piece, so the upper part of that block may reach into the share area.
        auto compatibility = requirePart<rt::MovieClip>(_profile, "activity.musicCompatibility");
        y += share->height() + 15 - compatibility->height();
    } else if (_pvpStatus) {
        show(share, false);
        bool applied = false;
        // Deletion is tested before the turn, so a deleted game shows the game-over plate even
        // when it is still the user's turn.
        if (_pvpStatus->hasBeenDeleted()) {
            if (!_turnToPlay)
                setupGameOver();
            applied = true;
        } else if (_pvpStatus->getIsUserTurn()) {
            if (!_turnToPlay)
                setupTurnToPlay();
            applied = true;
        }
        // The plate or play button takes its own height plus 30, and the chat and stats block
        // moves down by as much.
        if (applied && _turnToPlay) {
            _turnToPlay->setY(y);
            y += _turnToPlay->height() + 30;
        }
        chatStats->setY(y);
        if (!layoutOnly)
            setupUserReachibilityForChat();
        // Read after the set-up, since the badge it may add sticks out of the block's buttons and
        // can change the block's height.
        y = chatStats->y() + chatStats->height() + 15;
    } else {
        show(share, false);
        // The block must have its y before the set-up, which stacks the acceptance text from
        // there. The bottom of that text then decides where the activity starts.
        challengeBlock->setY(y);
        if (!layoutOnly)
            setupUserReachibilityForChallenge();
        if (_turnToPlay) {
            _turnToPlay->setY(y);
            y += _turnToPlay->height() + 30;
        }
        if (_acceptanceTextfield)
            y = _acceptanceTextfield->y() + _acceptanceTextfield->height() + 15;
    }
    // An opponent id alone is enough to show the activity before the details have come.
    activity->setVisible(_profileDetails != nullptr || (_profileId && _profileId->getOpponentId()));
    activity->setY(y);
}

namespace {

// A coloured label with no listeners of its own, for states in which there is nothing to tap. The
// text is inset by 10 on both sides: a plate 212 wide holds a field of 192. The caller adds the
// plate to the page and keeps it.
std::shared_ptr<rt::Sprite> plate(double width, const char* key)
{
    auto block = rt::Sprite::create();
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0x8FB7D0, 1);
    shape->graphics().drawRoundRect(0, 0, width, 59, 12, 12);
    shape->graphics().endFill();
    block->addChild(shape);
    auto text = codeText(width - 20, 42, "Futura-Bold", 25, 0xFFFFFF);
    text->setX(10);
    text->setY(15);
    setTranslated(text, key);
    block->addChild(text);
    block->setX(-108);
    return block;
}

} // namespace

// _turnToPlay holds whichever of the game-over plate, the unavailable plate or the play button was
// built. Callers test it for null first; replacing one that is set would leave the old sprite on
// the page with no handle to move it.
void ProfileScreen::setupGameOver()
{
    _turnToPlay = plate(212, "GAME_OVER_BTN");
    _profile->addChild(_turnToPlay);
}

void ProfileScreen::setupNotAvailable()
{
    _turnToPlay = plate(280, "UNAVAILABLE_LABEL");
    _profile->addChild(_turnToPlay);
}

// Builds the play button with its explanation underneath. Both sit in one sprite, so the layout
// can move them together and count their joint height.
void ProfileScreen::setupTurnToPlay()
{
    _turnToPlay = rt::Sprite::create();
    auto button = SymbolLibrary::instance().createAs<rt::MovieClip>("GreenButton");
    button->setX(-278);
    setTranslated(requirePart<rt::TextField>(button, "textfield"), "PLAY_BTN");
    button->setCacheAsBitmap(true);
    button->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::startUserTurn);
    button->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ProfileScreen::onMouseDown);
    _turnToPlay->addChild(button);
    auto text = codeText(575, 47, "Futura Medium", 28, 0x7C828D);
    text->setX(-286);
    text->setY(button->height());
    setTranslated(text, "TURN_TO_PLAY_LABEL");
    _turnToPlay->addChild(text);
    _turnToPlay->setX(0);
    _profile->addChild(_turnToPlay);
}

void ProfileScreen::setupUserReachibilityForChallenge()
{
    auto block = requirePart<rt::MovieClip>(_profile, "challengeInteraction");
    show(requirePart<rt::MovieClip>(_profile, "chatStatsInteraction"), false);
    auto itemOwned = requirePart<rt::MovieClip>(block, "numberItemOwned");
    auto itemNote = requirePart<rt::TextField>(block, "itemNote");
    // Missing details count as not challengeable too. The plate takes the place of the challenge
    // block, and returning here means no acceptance text is made, so the layout goes by the plate
    // alone.
    if (!_profileDetails || !_profileDetails->canBeChallenged()) {
        show(block, false);
        show(itemOwned, false);
        show(itemNote, false);
        if (!_turnToPlay)
            setupNotAvailable();
        return;
    }
    show(block, true);
    // Built once; later passes only place it again. Rate 2 gets the "often" phrase and the blue
    // colour, 1 the normal phrase, and any other value the low one.
    if (!_acceptanceTextfield) {
        int rate = _profileDetails->getAcceptanceRate();
        _acceptanceTextfield = codeText(584, 34, "Futura-Bold", 26, rate == 2 ? 0x159BCA : 0x7C828D);
        setTranslated(_acceptanceTextfield,
            rate == 2       ? "ACCEPT_CHALLENGE_OFTEN"
                : rate == 1 ? "ACCEPT_CHALLENGE_NORMAL"
                            : "ACCEPT_CHALLENGE_LOW");
        _profile->addChild(_acceptanceTextfield);
    }
    _acceptanceTextfield->setX(-295.4);
    ScreenLayout::stackDown({block.get(), _acceptanceTextfield.get()}, block->y(), 10, ScreenLayout::StackBy::Origin);
    PvPController* pvp = PvPController::instance();
    // Without a controller the challenge is taken to need a power-up, so the owned count and its
    // note are shown.
    bool free = pvp && pvp->canChallengeWithoutPowerup(_profileId ? _profileId->getOpponentFacebookId() : std::nullopt);
    show(itemOwned, !free);
    show(itemNote, !free);
    // A return from the history enrols the count again: the last stay's end let it go.
    if (!_powerUpCount && arrived()) {
        // The registered setter holds the count piece weakly, so being enrolled does not keep the
        // piece alive; an update after it is gone does nothing.
        std::weak_ptr<PowerUpCount> weakCount = requirePart<PowerUpCount>(block, "numberItemOwned");
        _powerUpCount = std::make_shared<PowerUpUIManager::SetCount>([weakCount](unsigned int n) {
            if (auto c = weakCount.lock())
                c->setCount(n);
        });
        _subscriptions.enrol(
            _powerUpCount, &PowerUpUIManager::addSetCountInstance, &PowerUpUIManager::removeSetCountInstance);
    }
    if (!_challengeWired) {
        _challengeWired = true;
        auto button = requirePart<rt::MovieClip>(block, "challengeButton");
        button->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::challenge);
        button->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ProfileScreen::onMouseDown);
        setTranslated(requirePart<rt::TextField>(button, "textfield"), "CHALLENGE_BTN");
    }
    block->setCacheAsBitmap(true);
}

void ProfileScreen::setupUserReachibilityForChat()
{
    auto block = requirePart<rt::MovieClip>(_profile, "chatStatsInteraction");
    show(requirePart<rt::MovieClip>(_profile, "challengeInteraction"), false);
    show(block, true);
    // Visibility is set on each call, but what follows runs once. That also keeps a second badge
    // from being stacked on the first.
    if (_chatStatsWired)
        return;
    _chatStatsWired = true;
    auto stats = requirePart<rt::MovieClip>(block, "statsButton");
    auto chat = requirePart<rt::MovieClip>(block, "chatButton");
    stats->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::showStats);
    chat->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::showChat);
    stats->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ProfileScreen::onMouseDown);
    chat->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &ProfileScreen::onMouseDown);
    setTranslated(requirePart<rt::TextField>(stats, "textfield"), "STATS_BTN");
    setTranslated(requirePart<rt::TextField>(chat, "textfield"), "STRANGER_CHAT_BTN");
    if (_pvpStatus) {
        std::shared_ptr<rt::MovieClip> badge;
        int unread = _pvpStatus->getUnreadMessageCount();
        // Unread messages win over the plain chat mark: 99 shows as 99, and 100 or more as 99+.
        // With none unread, the plain mark appears if the two have chatted before; otherwise there
        // is no badge.
        if (unread >= 1) {
            badge = SymbolLibrary::instance().createAs<rt::MovieClip>("UnreadMessageIndicator");
            setPlain(
                requirePart<rt::TextField>(badge, "messageAmount"), unread >= 100 ? "99+" : rt::numberToString(unread));
        } else if (_pvpStatus->hasAlreadyChatAgainstOpponent()) {
            badge = SymbolLibrary::instance().createAs<rt::MovieClip>("ChatMessageIndicator");
        }
        if (badge) {
            badge->setName("chatBadge");
            badge->setX(chat->x() - 10);
            badge->setY(chat->y() - 10);
            rt::DropShadowFilter shadow;
            shadow.distance = 4;
            shadow.angle = 45;
            shadow.color = 0;
            shadow.alpha = 0.5;
            shadow.blurX = 4;
            shadow.blurY = 4;
            badge->setFilters({shadow});
            // Added last, so the badge is drawn over the button whose corner it overlaps.
            block->addChild(badge);
        }
    }
    block->setCacheAsBitmap(true);
}

// Looks up the player's platform account and decides from its apps whether the natterlyButton is
// shown. _profileDetails is read without a test, so it must be set before the call. A player
// without a platform id is left alone.
void ProfileScreen::setupBrimData()
{
    std::string brimId = textOf(_profileDetails->getBrimId());
    if (brimId.empty())
        return;
    std::weak_ptr<ProfileScreen> weak = weakSelf(this);
    try {
        brim::Brim::userService().getUser(brimId)->onSuccess([weak](const std::shared_ptr<brim::BrimUser>& user) {
            auto self = weak.lock();
            if (!self || !user)
                return;
            self->_brimData = user;
            // One matching app is enough, and null entries are skipped. A user without a profile
            // counts as not using the app, which hides the button.
            bool usesApp = false;
            if (auto profile = user->profile()) {
                for (const auto& app : profile->apps())
                    usesApp = usesApp || (app && app->id() == "Grandwell");
            }
            self->_brimId = user->id();
            // While the flag is off the button is not touched at all, though the user and id are
            // still kept.
            if (GameConstants::isNatterlyOut) {
                auto button = self->requirePart<rt::MovieClip>(self->_profile, "natterlyButton");
                requirePart(button, "hitArea")->setAlpha(0);
                show(button, usesApp);
                if (usesApp)
                    button->addEventListener(rt::MouseEvent::CLICK, self.get(), &ProfileScreen::onNatterlyButtonClick);
            }
        });
    } catch (const std::exception& error) {
        // The platform library is not configured (a game without a platform session).
        Logger::warn(std::string("ProfileScreen: no platform user: ") + error.what());
    }
}

} // namespace brimble
