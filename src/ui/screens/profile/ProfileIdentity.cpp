/*
 * Fills the identity part of a profile page: name, texts, online state, picture, the block through
 * which the player can reach the subject, and what taps on them do. What appears depends on which
 * parts of _subject are set: a pairing, the mark for the player's own profile, or details. The
 * view is held weakly, so the setup steps lock it and stop when it is gone. Setup can run again on
 * a refresh, and blocks already built or wired are kept in members and reused. The picture and the
 * platform user arrive later, through weak pointers.
 */
#include "ui/screens/profile/ProfileIdentity.h"

#include "art/SymbolLibrary.h"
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
#include "core/translations/TranslationManager.h"
#include "logic/ProfileId.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/ShareController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/BitmapFilter.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Number.h"
#include "ui/PictureManager.h"
#include "ui/ScreenLayout.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/profile/ProfilePageParts.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace brimble {

using namespace profilepage;

// --- Identity ---

std::shared_ptr<ProfileIdentity> ProfileIdentity::create(const std::shared_ptr<rt::MovieClip>& view)
{
    // Under shared ownership from the start, since later answers reach the object through weak
    // pointers.
    return std::shared_ptr<ProfileIdentity>(new ProfileIdentity(view));
}

ProfileIdentity::ProfileIdentity(const std::shared_ptr<rt::MovieClip>& view)
    : _view(view)
{
    setName("identity");
}

void ProfileIdentity::onArrive()
{
    // Taps are taken up again before the count, which is enrolled only if the challenge block was
    // showing.
    _taps.arrive(*this);
    // A return from the history enrols the count again: the last stay's end let it go.
    if (_challengeShown)
        enrolPowerUpCount();
}

void ProfileIdentity::onLeave()
{
    // The header lets the count go with the stay's other registrations; the next stay enrols anew.
    _powerUpCount = nullptr;
}

// Collects name, online state and the two picture ids from one source, then writes them to the
// view. With neither a pairing, an own profile nor details, the texts come out empty and the
// status is hidden.
void ProfileIdentity::setupUserBasicInfo()
{
    auto view = _view.lock();
    if (!view)
        return;
    IGame* game = IGame::instance();
    std::string name;
    bool online = false;
    std::string facebookId;
    std::string brimId;
    // The pairing comes before the other sources, so a subject with both pairing and details takes
    // its name from the pairing, while description and location below still come from the details.
    if (_subject.pvpStatus) {
        name = _subject.pvpStatus->getOpponentName();
        online = _subject.pvpStatus->getIsOpponentOnline();
        facebookId = textOf(_subject.pvpStatus->getOpponentFacebookId());
        brimId = textOf(_subject.pvpStatus->getOpponentBrimId());
    } else if (_subject.own) {
        // The game may be absent, in which case the player's own name stays empty and they count
        // as offline.
        name = game ? textOf(game->getUserName()) : "";
        online = game && game->isCurrentUserOnline();
        facebookId = game ? textOf(game->getUserFacebookId()) : "";
        if (auto me = ScreenArt::platformUser())
            brimId = me->id();
    } else if (_subject.details) {
        name = _subject.details->getName();
        online = _subject.details->getIsOnline();
        facebookId = textOf(_subject.details->getFacebookId());
        brimId = textOf(_subject.details->getBrimId());
    }
    {
        auto field = Screen::requirePart<rt::TextField>(view, "userName");
        setPlain(field, name);
        UIUtils::truncate(field);
    }
    auto description = Screen::requirePart<rt::TextField>(view, "description");
    auto location = Screen::requirePart<rt::TextField>(view, "location");
    if (_subject.details) {
        setPlain(description, _subject.details->getDescription());
        // The details are given the field itself instead of a text being read from them, so
        // filling in the location is left to them.
        _subject.details->registerLocationTextField(location);
        // The height follows the text just set, with 5 to spare, so this has to come after
        // setPlain.
        description->setHeight(description->textHeight() + 5);
    } else {
        setPlain(description, "");
        setPlain(location, "");
    }
    auto onlineStatus = Screen::requirePart<rt::MovieClip>(view, "onlineStatus");
    auto onlineDescription = Screen::requirePart<rt::TextField>(view, "onlineDescription");
    if (online) {
        setTranslated(onlineDescription, "PROFILE_ONLINE_STATUS");
        // Being online wins over any last-online time; the time is read only in the offline case
        // with details.
        onlineStatus->gotoAndStop("online");
    } else if (_subject.details) {
        show(onlineStatus, true);
        double last = _subject.details->getLastOnlineTimestamp();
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
    // Kept for onBigPictureClicked, which needs it long after this method has returned.
    _fbId = facebookId;
    auto frame = Screen::requirePart<rt::MovieClip>(view, "picture");
    auto picture = Screen::requirePart<rt::MovieClip>(frame, "picture");
    // The picture may finish loading after the page is gone; a strong pointer in the callback
    // would keep the identity alive until then.
    std::weak_ptr<ProfileIdentity> weak = weakSelf(this);
    PictureManager::loadOtherUserPicture(
        facebookId, brimId,
        [weak](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
            if (auto self = weak.lock())
                self->onPictureLoaded(data, container);
        },
        picture, true);
    picture->gotoAndStop(7);
    _taps.hear(*this, frame, rt::MouseEvent::CLICK, [this](rt::Event& event) { onBigPictureClicked(event); });
}

// Turns a time in seconds into a phrase such as a number of minutes, hours or days ago. rt::now()
// is in milliseconds, hence the division by 1000 before the two are compared.
std::string ProfileIdentity::getDisplayedTimeFromTimestamp(double timestamp)
{
    double elapsed = std::trunc(rt::now() / 1000 - timestamp);
    // A difference that is no number is treated as one week, 604800 seconds, and so ends in the
    // MORE_THAN_WEEK phrase.
    if (std::isnan(elapsed))
        elapsed = 604800;
    if (elapsed < 0)
        elapsed = std::trunc(elapsed + 604800);
    const char* key = "NB_MIN";
    double n = 1;
    // The limits are tested from the longest down, and each plural starts where rounding gives at
    // least 2, so a plural phrase never gets a 1. For example, 5401 seconds gives trunc(1.5003 +
    // 0.5) = 2 hours, while 5400 still reads as one hour. Likewise 91 seconds gives 2 minutes, and
    // 129600 gives exactly 2 days.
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
    // The singular phrases keep n at 1, and anything under 91 seconds falls through to one minute.
    return replaceFirst(TranslationManager::getText(key), "{nb}", rt::numberToString(n));
}

void ProfileIdentity::onPictureLoaded(
    const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container)
{
    ProfilePageParts::addProfilePicture(data, container);
}

// --- Reachability ---

double ProfileIdentity::setupUserReachibility(bool layoutOnly)
{
    // Places the block that fits the subject below the description and returns the y at which the
    // content after it can start. With layoutOnly, texts and taps are left as they are and only
    // positions are worked out, for when the description's height has changed.
    auto view = _view.lock();
    if (!view)
        return 0;
    auto description = Screen::requirePart<rt::TextField>(view, "description");
    auto share = Screen::requirePart<rt::MovieClip>(view, "shareInteraction");
    auto challengeBlock = Screen::requirePart<rt::MovieClip>(view, "challengeInteraction");
    auto chatStats = Screen::requirePart<rt::MovieClip>(view, "chatStatsInteraction");
    // The block starts 20 below the description but never above 200. A description at 100 with 40
    // of text ends at 145, which is raised to 180 and gives 200; with 120 of text it ends at 225
    // and gives 245.
    double y = std::max(description->y() + description->textHeight() + 5, 180.0) + 20;
    // Here the own profile is asked first, before the pairing, unlike in setupUserBasicInfo.
    if (_subject.own) {
        share->setY(y);
        if (!layoutOnly) {
            show(chatStats, false);
            show(challengeBlock, false);
            show(share, true);
            auto shareButton = Screen::requirePart<rt::MovieClip>(share, "shareButton");
            // Asked again on each refresh, each tap stays one.
            _taps.hear(*this, shareButton, rt::MouseEvent::CLICK, [this](rt::Event& event) { shareInfo(event); });
            _taps.hear(
                *this, shareButton, rt::MouseEvent::MOUSE_DOWN, [this](rt::Event& event) { onMouseDown(event); });
            setTranslated(Screen::requirePart<rt::TextField>(share, "description"), "SHARE_INFO_EXPLANATION");
            setTranslated(Screen::requirePart<rt::TextField>(shareButton, "text"), "SHARE_INFO_BTN");
        }
        auto compatibility = Screen::requirePart<rt::MovieClip>(view, "activity.musicCompatibility");
        // Takes the height of the compatibility block off again, so the content below moves up by
        // that much. From 200, a share block of 100 and a compatibility block of 60 give 200 + 100
        // + 15 - 60 = 255.
        y += share->height() + 15 - compatibility->height();
    } else if (_subject.pvpStatus) {
        show(share, false);
        bool applied = false;
        if (_subject.pvpStatus->hasBeenDeleted()) {
            // _turnToPlay holds whichever block was built first, be it a plate or the play button;
            // later calls only move it, so a refresh does not stack a second one on the view.
            if (!_turnToPlay)
                setupGameOver();
            applied = true;
        } else if (_subject.pvpStatus->getIsUserTurn()) {
            if (!_turnToPlay)
                setupTurnToPlay();
            applied = true;
        }
        // Room is made only when the game is over or it is the player's turn. A block 59 high at
        // 200 puts the chat buttons at 289; otherwise they take the 200 themselves.
        if (applied && _turnToPlay) {
            _turnToPlay->setY(y);
            y += _turnToPlay->height() + 30;
        }
        chatStats->setY(y);
        if (!layoutOnly)
            setupUserReachibilityForChat();
        y = chatStats->y() + chatStats->height() + 15;
    } else {
        show(share, false);
        challengeBlock->setY(y);
        // Runs after the block has its y, because the acceptance text is stacked from that
        // position.
        if (!layoutOnly)
            setupUserReachibilityForChallenge();
        // In this branch the block is the notice that the opponent cannot be challenged, and it
        // takes the place of the challenge block.
        if (_turnToPlay) {
            _turnToPlay->setY(y);
            y += _turnToPlay->height() + 30;
        }
        // When there is an acceptance text, its bottom edge decides and replaces the sum above.
        if (_acceptanceTextfield)
            y = _acceptanceTextfield->y() + _acceptanceTextfield->height() + 15;
    }
    return y;
}

namespace {

// Draws a rounded bar with a translated label, the form used for states that offer nothing to tap.
// It is not added to a parent here; the caller does that.
std::shared_ptr<rt::Sprite> plate(double width, const char* key)
{
    auto block = rt::Sprite::create();
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0x8FB7D0, 1);
    shape->graphics().drawRoundRect(0, 0, width, 59, 12, 12);
    shape->graphics().endFill();
    block->addChild(shape);
    // The label is 20 narrower than the bar and starts at 10, leaving 10 free on either side: a
    // bar of 212 has a label of 192.
    auto text = codeText(width - 20, 42, "Futura-Bold", 25, 0xFFFFFF);
    text->setX(10);
    text->setY(15);
    setTranslated(text, key);
    block->addChild(text);
    block->setX(-108);
    return block;
}

} // namespace

void ProfileIdentity::setupGameOver()
{
    auto view = _view.lock();
    if (!view)
        return;
    // Stored before it is added, so that setupUserReachibility can place it and knows not to build
    // another.
    _turnToPlay = plate(212, "GAME_OVER_BTN");
    view->addChild(_turnToPlay);
}

void ProfileIdentity::setupNotAvailable()
{
    auto view = _view.lock();
    if (!view)
        return;
    // Wider than the game-over plate, 280 against 212, but with the same left edge, since plate()
    // fixes x.
    _turnToPlay = plate(280, "UNAVAILABLE_LABEL");
    view->addChild(_turnToPlay);
}

// Builds the play button with its explanation below. Both sit in one sprite, so the caller moves
// them together and measures their joint height.
void ProfileIdentity::setupTurnToPlay()
{
    auto view = _view.lock();
    if (!view)
        return;
    _turnToPlay = rt::Sprite::create();
    auto button = SymbolLibrary::instance().createAs<rt::MovieClip>("GreenButton");
    button->setX(-278);
    setTranslated(Screen::requirePart<rt::TextField>(button, "textfield"), "PLAY_BTN");
    button->setCacheAsBitmap(true);
    // The click goes straight to startUserTurn without the event, so no press test is made on this
    // path.
    _taps.hear(*this, button, rt::MouseEvent::CLICK, [this](rt::Event&) { startUserTurn(); });
    _taps.hear(*this, button, rt::MouseEvent::MOUSE_DOWN, [this](rt::Event& event) { onMouseDown(event); });
    _turnToPlay->addChild(button);
    auto text = codeText(575, 47, "Futura Medium", 28, 0x7C828D);
    text->setX(-286);
    // Starts the text at the button's lower edge, so it follows the height of the symbol.
    text->setY(button->height());
    setTranslated(text, "TURN_TO_PLAY_LABEL");
    _turnToPlay->addChild(text);
    _turnToPlay->setX(0);
    view->addChild(_turnToPlay);
}

// Shows either the challenge button with its acceptance text or the notice that no challenge is
// possible. It is called on each full refresh, so the text, the notice and the taps are each made
// once.
void ProfileIdentity::setupUserReachibilityForChallenge()
{
    auto view = _view.lock();
    if (!view)
        return;
    auto block = Screen::requirePart<rt::MovieClip>(view, "challengeInteraction");
    show(Screen::requirePart<rt::MovieClip>(view, "chatStatsInteraction"), false);
    auto itemOwned = Screen::requirePart<rt::MovieClip>(block, "numberItemOwned");
    auto itemNote = Screen::requirePart<rt::TextField>(block, "itemNote");
    // Missing details count as not challengeable. Clearing _challengeShown also keeps the next
    // arrival from enrolling a power-up count for a hidden block.
    if (!_subject.details || !_subject.details->canBeChallenged()) {
        show(block, false);
        show(itemOwned, false);
        show(itemNote, false);
        _challengeShown = false;
        if (!_turnToPlay)
            setupNotAvailable();
        return;
    }
    show(block, true);
    // The wording and colour come from the rate at the first call: 2 gives the blue text for
    // often, 1 the normal one, and any other value the one for low. Later calls keep the field.
    if (!_acceptanceTextfield) {
        int rate = _subject.details->getAcceptanceRate();
        _acceptanceTextfield = codeText(584, 34, "Futura-Bold", 26, rate == 2 ? 0x159BCA : 0x7C828D);
        setTranslated(_acceptanceTextfield,
            rate == 2       ? "ACCEPT_CHALLENGE_OFTEN"
                : rate == 1 ? "ACCEPT_CHALLENGE_NORMAL"
                            : "ACCEPT_CHALLENGE_LOW");
        view->addChild(_acceptanceTextfield);
    }
    _acceptanceTextfield->setX(-295.4);
    // The text is placed relative to the block's present y, so this is repeated on each call even
    // when the field already exists.
    ScreenLayout::stackDown({block.get(), _acceptanceTextfield.get()}, block->y(), 10, ScreenLayout::StackBy::Origin);
    PvPController* pvp = PvPController::instance();
    // Without a PvP controller the challenge does not count as free, so the number of items owned
    // and its note are shown.
    bool free = pvp
        && pvp->canChallengeWithoutPowerup(
            _subject.profileId ? _subject.profileId->getOpponentFacebookId() : std::nullopt);
    show(itemOwned, !free);
    show(itemNote, !free);
    // Set before enrolling: if the page has not arrived yet, enrolPowerUpCount does nothing and
    // onArrive makes up for it by looking at this flag.
    _challengeShown = true;
    enrolPowerUpCount();
    if (!_challengeWired) {
        _challengeWired = true;
        auto button = Screen::requirePart<rt::MovieClip>(block, "challengeButton");
        _taps.hear(*this, button, rt::MouseEvent::CLICK, [this](rt::Event& event) { challenge(event); });
        _taps.hear(*this, button, rt::MouseEvent::MOUSE_DOWN, [this](rt::Event& event) { onMouseDown(event); });
        setTranslated(Screen::requirePart<rt::TextField>(button, "textfield"), "CHALLENGE_BTN");
    }
    block->setCacheAsBitmap(true);
}

// Shows the statistics and chat buttons for a pairing and hides the challenge block. The taps,
// labels and badge are made on the first call only, so the badge keeps the unread count of that
// moment.
void ProfileIdentity::setupUserReachibilityForChat()
{
    auto view = _view.lock();
    if (!view)
        return;
    auto block = Screen::requirePart<rt::MovieClip>(view, "chatStatsInteraction");
    show(Screen::requirePart<rt::MovieClip>(view, "challengeInteraction"), false);
    show(block, true);
    if (_chatStatsWired)
        return;
    _chatStatsWired = true;
    auto stats = Screen::requirePart<rt::MovieClip>(block, "statsButton");
    auto chat = Screen::requirePart<rt::MovieClip>(block, "chatButton");
    _taps.hear(*this, stats, rt::MouseEvent::CLICK, [this](rt::Event& event) { showStats(event); });
    _taps.hear(*this, chat, rt::MouseEvent::CLICK, [this](rt::Event& event) { showChat(event); });
    _taps.hear(*this, stats, rt::MouseEvent::MOUSE_DOWN, [this](rt::Event& event) { onMouseDown(event); });
    _taps.hear(*this, chat, rt::MouseEvent::MOUSE_DOWN, [this](rt::Event& event) { onMouseDown(event); });
    setTranslated(Screen::requirePart<rt::TextField>(stats, "textfield"), "STATS_BTN");
    setTranslated(Screen::requirePart<rt::TextField>(chat, "textfield"), "STRANGER_CHAT_BTN");
    if (_subject.pvpStatus) {
        std::shared_ptr<rt::MovieClip> badge;
        // Unread messages come before the plain sign of an earlier chat: 3 unread shows 3, 100 or
        // more shows 99+, and none shows the plain sign only if the two have chatted.
        int unread = _subject.pvpStatus->getUnreadMessageCount();
        if (unread >= 1) {
            badge = SymbolLibrary::instance().createAs<rt::MovieClip>("UnreadMessageIndicator");
            setPlain(Screen::requirePart<rt::TextField>(badge, "messageAmount"),
                unread >= 100 ? "99+" : rt::numberToString(unread));
        } else if (_subject.pvpStatus->hasAlreadyChatAgainstOpponent()) {
            badge = SymbolLibrary::instance().createAs<rt::MovieClip>("ChatMessageIndicator");
        }
        if (badge) {
            badge->setName("chatBadge");
            // Set off from the chat button's corner by 10 each way, and added to the block last so
            // that it lies over the button.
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
            block->addChild(badge);
        }
    }
    block->setCacheAsBitmap(true);
}

// Ties the number shown on the challenge block to the header's count of power-ups. Both setup and
// arrival call it, in whichever order they happen.
void ProfileIdentity::enrolPowerUpCount()
{
    auto view = _view.lock();
    // One enrolment per stay: a count already held, a page not yet arrived or a view that is gone
    // ends it here. onLeave clears the pointer, which lets the next stay through.
    if (_powerUpCount || !arrived() || !view)
        return;
    // The callback holds the display part weakly, so being enrolled does not keep the view alive.
    std::weak_ptr<PowerUpCount> weakCount
        = Screen::requirePart<PowerUpCount>(view, "challengeInteraction.numberItemOwned");
    _powerUpCount = std::make_shared<PowerUpUIManager::SetCount>([weakCount](unsigned int n) {
        if (auto c = weakCount.lock())
            c->setCount(n);
    });
    // The functions to add and to remove go in together with the same object, so the registration
    // can be undone without this class keeping track of it.
    _subscriptions.enrol(
        _powerUpCount, &PowerUpUIManager::addSetCountInstance, &PowerUpUIManager::removeSetCountInstance);
}

// Asks the platform for the subject's user, which later supplies _brimId and decides whether the
// Natterly button shows. Details must be set before the call; without a platform id in them
// nothing is asked.
void ProfileIdentity::setupBrimData()
{
    std::string brimId = textOf(_subject.details->getBrimId());
    if (brimId.empty())
        return;
    std::weak_ptr<ProfileIdentity> weak = weakSelf(this);
    try {
        brim::Brim::userService().getUser(brimId)->onSuccess([weak](const std::shared_ptr<brim::BrimUser>& user) {
            // The answer may come after the page has closed or without a user; either way nothing
            // is changed.
            auto self = weak.lock();
            if (!self || !user)
                return;
            self->_brimData = user;
            bool usesApp = false;
            if (auto profile = user->profile()) {
                for (const auto& app : profile->apps())
                    usesApp = usesApp || (app && app->id() == "Grandwell");
            }
            // From here on onBigPictureClicked can also find a picture through the platform id,
            // even for a subject without a Facebook id.
            self->_brimId = user->id();
            auto view = self->_view.lock();
            if (GameConstants::isNatterlyOut && view) {
                auto button = Screen::requirePart<rt::MovieClip>(view, "natterlyButton");
                Screen::requirePart(button, "hitArea")->setAlpha(0);
                // The button is shown or hidden by the answer, so a user whose profile lists no
                // matching app gets neither the button nor a tap handler.
                show(button, usesApp);
                // The handler takes a plain pointer, as the others take this; a shared one would
                // keep the identity alive for as long as the handler exists.
                if (usesApp)
                    self->_taps.hear(*self, button, rt::MouseEvent::CLICK,
                        [part = self.get()](rt::Event&) { part->onNatterlyButtonClick(); });
            }
        });
    } catch (const std::exception& error) {
        // The platform library is not configured (a game without a platform session).
        Logger::warn(std::string("ProfileScreen: no platform user: ") + error.what());
    }
}

// --- Taps ---

void ProfileIdentity::onMouseDown(rt::Event& event)
{
    // Notes where the press began, which isTap compares with the click in the handlers below.
    _press.press(event);
}

// The id in the profile id goes first, as it can be known before the details have loaded; the
// details' own id is the fallback.
std::optional<std::string> ProfileIdentity::targetId() const
{
    if (_subject.profileId && _subject.profileId->getOpponentId())
        return _subject.profileId->getOpponentId();
    if (_subject.details && _subject.details->getId())
        return _subject.details->getId();
    return std::nullopt;
}

void ProfileIdentity::onBigPictureClicked(rt::Event& event)
{
    if (!_press.isTap(event))
        return;
    SessionController* session = SessionController::instance();
    // A Facebook id is enough by itself. Otherwise the session must know a picture address for the
    // platform id, and without either the tap is ignored, with no sound.
    bool hasPicture = !_fbId.empty() || (session && !session->getGrandoPictureUrl(_brimId).empty());
    if (!hasPicture)
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showBigPicture(_fbId, _brimId);
}

void ProfileIdentity::shareInfo(rt::Event& event)
{
    if (!_press.isTap(event))
        return;
    ScreenArt::playClick();
    if (ShareController* share = ShareController::instance())
        share->showInviteFriendPopUp();
}

void ProfileIdentity::challenge(rt::Event& event)
{
    if (!_press.isTap(event))
        return;
    // The click sounds for any real tap, before it is known whether an id and details are there to
    // start a challenge with.
    ScreenArt::playClick();
    auto id = targetId();
    if (!id || !_subject.details)
        return;
    if (PvPController* pvp = PvPController::instance())
        pvp->challengeFromProfile(
            *id, _subject.details->getBestPlaylistInCommon(), _subject.profileId->getOpponentFacebookId());
}

// Takes the opponent from the pairing alone, not from targetId(), since a turn exists only within
// a pairing.
void ProfileIdentity::startUserTurn()
{
    ScreenArt::playClick();
    if (!_subject.pvpStatus || !_subject.pvpStatus->getOpponentId())
        return;
    if (QuizController* quiz = QuizController::instance())
        quiz->playChallengeWithBrimbleId(*_subject.pvpStatus->getOpponentId());
}

void ProfileIdentity::showStats(rt::Event& event)
{
    // Looked up first so that a tap with nobody to show stays silent, unlike in challenge().
    auto id = targetId();
    if (!_press.isTap(event) || !id)
        return;
    ScreenArt::playClick();
    if (ChatController* chat = ChatController::instance())
        chat->showStats(*id);
}

void ProfileIdentity::showChat(rt::Event& event)
{
    // Follows the same rule as showStats: the sound is heard only when there is an id to chat
    // with.
    auto id = targetId();
    if (!_press.isTap(event) || !id)
        return;
    ScreenArt::playClick();
    if (ChatController* chat = ChatController::instance())
        chat->showChat(*id);
}

void ProfileIdentity::onNatterlyButtonClick()
{
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    if (!game || !game->screenManager() || !_subject.details)
        return;
    // The pop-up comes from the registry, not from a class named here, and when no factory is
    // registered the tap ends with its sound.
    auto factory = ScreenRegistry::instance().OpenProfileNatterlyPopUp;
    if (factory)
        game->screenManager()->showPopUpWithFuture(
            factory, {rt::Value(_subject.details->getName()), rt::Value(textOf(_subject.details->getBrimId()))});
}

} // namespace brimble
