/*
 * Shows a player's profile, first with what is already known and again when the full details come.
 * onArrive builds the view once, draws the own profile or the PvP status at once, then uses the
 * details it holds or fetches them. Fetched details go to ProfileController, and update, which the
 * registry's slot also reaches, fills the page with them. ProfileIdentity draws the top and
 * returns the y at which ProfileSummary's area begins, so the identity has to be laid out first.
 * Both parts draw from the subject that tellParts hands them, which must be renewed after the
 * screen's data changes and before they draw.
 */
#include "ui/screens/profile/ProfileScreen.h"

#include "art/SymbolLibrary.h"
#include "brimsdk/core/BrimMe.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/ProfileId.h"
#include "logic/controller/ProfileController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "ui/MobileUIUtils.h"
#include "ui/SendingMessageTootlipUtil.h"
#include "ui/UIUtils.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/profile/ProfileHistoryValue.h"
#include "ui/screens/profile/ProfileIdentity.h"
#include "ui/screens/profile/ProfileScreenArt.h"
#include "ui/screens/profile/ProfileSubject.h"
#include "ui/screens/profile/ProfileSummary.h"
#include "ui/scroll/ScrollController.h"

#include <cmath>

namespace brimble {

using namespace profilepage;

std::shared_ptr<ProfileScreen> ProfileScreen::create(const std::shared_ptr<PvPStatus>& pvpStatus)
{
    return std::shared_ptr<ProfileScreen>(new ProfileScreen(pvpStatus));
}

ProfileScreen::ProfileScreen(const std::shared_ptr<PvPStatus>& pvpStatus)
    : _pvpStatus(pvpStatus)
{
    // Read once here; update later compares incoming details with it and drops those of other
    // players.
    if (pvpStatus)
        _opponentId = pvpStatus->getOpponentId();
}

const rt::ClassInfo& ProfileScreen::classInfo() const
{
    // The static runs the declaration once, on the first call. The creator given to it passes no
    // PvP status, so a screen made this way gets its state afterwards, through setProfileId or
    // renderWithData.
    static const rt::ClassInfo& info
        = declareScreenClass(ScreenRegistry::instance().ProfileScreen.qualifiedName, nullptr, [] { return create(); });
    return info;
}

const rt::ClassInfo& ProfileScreen::getClass()
{
    return classInfo();
}

void ProfileScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.ProfileScreen.qualifiedName, nullptr, [] { return create(); });
    auto& slot = registry.ProfileScreen;
    slot.factory = [](const std::shared_ptr<PvPStatus>& pvpStatus) { return create(pvpStatus); };
    // The slots get a plain display object, so each one casts first; a call that comes while
    // another kind of screen shows is ignored.
    slot.setProfileId = [](rt::DisplayObject& screen, const std::shared_ptr<ProfileId>& profileId) {
        if (auto* self = dynamic_cast<ProfileScreen*>(&screen))
            self->setProfileId(profileId);
    };
    slot.update = [](rt::DisplayObject& screen, const std::shared_ptr<ProfileDetails>& details) {
        if (auto* self = dynamic_cast<ProfileScreen*>(&screen))
            self->update(details);
    };
    slot.showSendMessageSuccess = [](rt::DisplayObject& screen) {
        if (auto* self = dynamic_cast<ProfileScreen*>(&screen))
            self->showSendMessageSuccess();
    };
    slot.showSendMessageError = [](rt::DisplayObject& screen) {
        if (auto* self = dynamic_cast<ProfileScreen*>(&screen))
            self->showSendMessageError();
    };
}

std::string ProfileScreen::getDisplayedTimeFromTimestamp(double timestamp)
{
    return ProfileIdentity::getDisplayedTimeFromTimestamp(timestamp);
}

std::shared_ptr<rt::Sprite> ProfileScreen::turnToPlay() const
{
    // The parts are made on the first arrival. Before that the getters answer null, and
    // highScoreMode answers its all-time default.
    return _identity ? _identity->turnToPlay() : nullptr;
}

std::shared_ptr<rt::TextField> ProfileScreen::acceptanceTextfield() const
{
    return _identity ? _identity->acceptanceTextfield() : nullptr;
}

std::shared_ptr<rt::MovieClip> ProfileScreen::noLikesButton() const
{
    return _summary ? _summary->noLikesButton() : nullptr;
}

std::string ProfileScreen::highScoreMode() const
{
    return _summary ? _summary->highScoreMode() : ProfileSummary::HIGH_SCORE_ALL_TIME;
}

void ProfileScreen::tellParts()
{
    // A snapshot, not a link: a later change to the details or the status reaches the parts only
    // through another call. Neither part is checked for null, so this may run only after onArrive
    // has made them.
    const ProfileSubject subject {_pvpStatus, _profileId, _profileDetails, _isOwnProfile};
    _identity->setSubject(subject);
    _summary->setSubject(subject);
}

// The summary stands under the identity's actions; it shows once there are details, or will be.
void ProfileScreen::layOutActivity(double y)
{
    auto activity = requirePart<rt::MovieClip>(_profile, "activity");
    activity->setVisible(_profileDetails != nullptr || (_profileId && _profileId->getOpponentId()));
    activity->setY(y);
}

// --- History and pushes ---

void ProfileScreen::setProfileId(const std::shared_ptr<ProfileId>& profileId)
{
    // A null id becomes an empty one, so after this call the pointer can be followed without a
    // check. The own-profile flag is derived here alone, and it must be right before the first
    // arrival because the Edit button is built only then.
    _profileId = profileId ? profileId : std::make_shared<ProfileId>();
    _isOwnProfile = _profileId->getIsUserProfile();
}

rt::Value ProfileScreen::getData()
{
    // The keys must match those that renderWithData reads, or a page reached again through the
    // history comes back without its player.
    rt::Value data = rt::Value::newObject();
    data.set("profile", ProfileHistoryValue::of(_profileDetails));
    data.set("_profileId", _profileId ? _profileId->toObject() : rt::Value::null());
    data.set("pvpStatus", ProfileHistoryValue::of(_pvpStatus));
    return data;
}

void ProfileScreen::renderWithData(const rt::Value& data)
{
    _profileDetails = ProfileHistoryValue::detailsIn(data.get("profile"));
    rt::Value id = data.get("_profileId");
    // Goes through setProfileId so that the own-profile flag is worked out again with the id.
    // Anything but an object is passed on as null.
    setProfileId(std::make_shared<ProfileId>(id.isObject() ? id : rt::Value::null()));
    _pvpStatus = ProfileHistoryValue::pvpStatusIn(data.get("pvpStatus"));
}

// --- Life cycle ---

void ProfileScreen::onArrive()
{
    // The fetch below dereferences the id, so a screen that was given none gets an empty one.
    if (!_profileId)
        setProfileId(nullptr);
    // The view is built once and kept; later arrivals skip to the refresh below.
    if (!_isAlreadyDrawn) {
        _scrollableContent = rt::Sprite::create();
        _profile = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfileView");
        _header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
        auto backButton = requirePart<rt::MovieClip>(_header, "backButton");
        backButton->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::back);
        setTranslated(requirePart<rt::TextField>(_header, "headerText"), "PROFILE_TITLE");
        show(requirePart<rt::MovieClip>(_profile, "natterlyButton"), false);
        addChild(UIUtils::createDefaultBackground());
        const double scale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
        _header->setScaleX(scale);
        _header->setScaleY(scale);
        _scrollableContent->setScaleX(scale);
        _scrollableContent->setScaleY(scale);
        _scrollableContent->addChild(_profile);
        _scrollableContent->setY(_header->height());
        // Half the default width, not of the stage: the layer around the view is already scaled.
        _profile->setX(UIUtils::DEFAULT_WIDTH * 0.5);
        _profile->setY(10);
        if (_isOwnProfile) {
            _editButton = SymbolLibrary::instance().createAs<rt::MovieClip>("AccountSaveButton");
            _editButton->setX(471);
            _editButton->setY(18);
            _editButton->setCacheAsBitmap(true);
            _header->addChild(_editButton);
            setTranslated(requirePart<rt::TextField>(_editButton, "textfield"), "EDIT_BTN");
            auto title = requirePart<rt::TextField>(_header, "headerText");
            // The title is narrowed to the space between the back button and Edit, so that a long
            // translation does not run under either.
            title->setX(backButton->x() + backButton->width());
            title->setWidth(_editButton->x() - title->x());
        }
        addChild(_header);
        addChild(_scrollableContent);
        // Hidden until there is something to show; each of the paths below, and update, turns it
        // on again.
        _profile->setVisible(false);
        // The view's height is measured before the parts are added to it, so their plates do not
        // count in the padding.
        _profile->addChild(UIUtils::createPaddingShape(_profile->height() + 10));
        // The view holds the part strongly while the part holds the view weakly, which avoids an
        // ownership cycle.
        _identity = ProfileIdentity::create(_profile);
        _profile->addChild(_identity);
        _summary = ProfileSummary::create(_profile);
        _profile->addChild(_summary);
        _isAlreadyDrawn = true;
        _header->setCacheAsBitmap(true);
    }
    if (_isOwnProfile) {
        updateFromOwnProfile();
        if (_editButton) {
            // Editing waits for the details: the button is dimmed and deaf until update enables
            // it.
            _editButton->setAlpha(0.5);
            _editButton->setMouseEnabled(false);
        }
        _profile->setVisible(true);
        if (auto me = ScreenArt::platformUser())
            _identity->setBrimId(me->id());
    } else if (_pvpStatus) {
        updateFromPvpStatus();
        _profile->setVisible(true);
        _identity->setBrimId(textOf(_pvpStatus->getOpponentBrimId()));
    }
    IGame* game = IGame::instance();
    // Details held from an earlier stay or from the history are drawn over the first pass at once
    // and no fetch is made. Their platform id replaces the one set above.
    if (_profileDetails) {
        update(_profileDetails);
        _profile->setVisible(true);
        _identity->setBrimId(textOf(_profileDetails->getBrimId()));
    } else {
        // The loading screen covers the page only when nothing could be drawn yet. The own page
        // and the PvP page show their top part and a wheel instead.
        if (!_isOwnProfile && !_pvpStatus && game)
            game->showLoadingScreen();
        if (ProfileController* profiles = ProfileController::instance()) {
            // The answer may come after the screen is gone, so the callbacks hold it weakly and
            // then do nothing.
            std::weak_ptr<ProfileScreen> weak = weakSelf(this);
            profiles->fetchProfileDetails(*_profileId)
                ->onSuccess([weak](const std::shared_ptr<ProfileDetails>& details) {
                    if (auto self = weak.lock())
                        self->onFetchProfileDetails(details);
                })
                ->onError([weak](const Failure& failure) {
                    if (auto self = weak.lock())
                        self->onFetchProfileDetailsFailed(failure.value());
                });
        }
    }
    // Made anew on each arrival, since onLeave takes the controller down.
    setupScrollController();
    _subscriptions.backKey([this](rt::KeyboardEvent&) { back(); });
}

void ProfileScreen::onFetchProfileDetails(const std::shared_ptr<ProfileDetails>& details)
{
    if (IGame* game = IGame::instance())
        game->removeLoadingScreen();
    // The details are not drawn here; the controller decides where they are displayed.
    if (ProfileController* profiles = ProfileController::instance())
        profiles->displayProfileDetails(details);
}

// Without details nothing more can come: the page must not wait behind the loading screen for ever.
// A transport failure has had its own popup already; an error reply gets the server-error one.
void ProfileScreen::onFetchProfileDetailsFailed(const rt::Value& error)
{
    Logger::error("ProfileScreen: the profile details could not be fetched: " + error.toString());
    IGame* game = IGame::instance();
    if (game)
        game->removeLoadingScreen();
    // The own page and the PvP page wait with the wheel, so it has to stop as well as the loading
    // screen.
    removeLoadingWheel();
    if (game && error.toString() != "IO_ERROR")
        game->showErrorPopup("SERVER_ERROR_POPUP_TITLE", std::string("SERVER_ERROR_POPUP_BODY"), nullptr, false);
}

void ProfileScreen::updateFromOwnProfile()
{
    tellParts();
    _identity->setupUserBasicInfo();
    layOutActivity(_identity->setupUserReachibility(false));
    // Must follow layOutActivity, which may turn the area visible. It stays hidden while its place
    // is taken by the wheel, which reads the y just set.
    show(requirePart<rt::MovieClip>(_profile, "activity"), false);
    showLoadingWheel();
}

void ProfileScreen::updateFromPvpStatus()
{
    // The drawing is the same as for the own page; the difference comes from the PvP status in the
    // subject.
    updateFromOwnProfile();
}

void ProfileScreen::showLoadingWheel()
{
    // One wheel at most: while it is a child of the view, another call adds nothing.
    if (!_loadingWheelContainer || !_profile->contains(_loadingWheelContainer.get())) {
        _loadingWheelContainer = SymbolLibrary::instance().createAs<rt::MovieClip>("RotatingLoadingWheelCentered");
        _loadingWheelContainer->setX(0);
        auto activity = requirePart<rt::MovieClip>(_profile, "activity");
        // Placed from the activity's y, so the layout has to come first: an activity at 420 puts
        // the wheel at 520.
        _loadingWheelContainer->setY(activity->y() + 100);
        // The offsets darken the symbol and leave its alpha: white (255, 255, 255) becomes (124,
        // 130, 141).
        _loadingWheelContainer->setColorTransform(rt::ColorTransform(1, 1, 1, 1, -131, -125, -114, 0));
        _profile->addChild(_loadingWheelContainer);
    }
}

void ProfileScreen::removeLoadingWheel()
{
    if (_loadingWheelContainer && _profile && _loadingWheelContainer->parent().get() == _profile.get()) {
        // The wheel is hidden and stopped but remains a child of the view.
        _loadingWheelContainer->setVisible(false);
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(_loadingWheelContainer))
            clip->stop();
    }
}

void ProfileScreen::update(const std::shared_ptr<ProfileDetails>& details)
{
    if (!details)
        return;
    // On a page opened from a PvP status, only that opponent's details are accepted.
    if (_opponentId && _opponentId != details->getId())
        return;
    // Once a player is shown, the page stays with that player. Holding the details of "12", a new
    // object for "12" replaces them and one for "15" is dropped. The held object itself passes,
    // which onArrive relies on to redraw.
    if (_profileDetails && _profileDetails != details && _profileDetails->getId() != details->getId())
        return;
    _profileDetails = details;
    if (!_profile)
        return; // drawn when the screen reaches the stage
    _profile->setVisible(true);
    // Hidden while the identity is laid out and shown again below, after its new y is set.
    show(requirePart<rt::MovieClip>(_profile, "activity"), false);
    removeLoadingWheel();
    tellParts();
    _identity->setupUserBasicInfo();
    // With a PvP status, onArrive has already filled the action blocks, so they are only placed
    // again; the description that came with the details may have moved them. Otherwise they are
    // filled here.
    layOutActivity(_identity->setupUserReachibility(_pvpStatus != nullptr));
    show(requirePart<rt::MovieClip>(_profile, "activity"), true);
    _summary->fill();
    _identity->setupBrimData();
    if (_isOwnProfile && _editButton) {
        _editButton->setAlpha(1);
        _editButton->setMouseEnabled(true);
        _editButton->addEventListener(rt::MouseEvent::CLICK, this, &ProfileScreen::editProfileScreen);
    }
}

void ProfileScreen::setupScrollController()
{
    _scrollController = ScrollController::create();
    // The header's height is passed because the scrolled layer begins below it. This must run
    // after the view is built.
    MobileUIUtils::setupVerticalScrollController(_scrollController, _scrollableContent,
        std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), _header->height());
}

void ProfileScreen::onLeave()
{
    if (_scrollController) {
        _scrollController->removeScrollControll();
        _scrollController = nullptr;
    }
    if (_timer) {
        _timer->stop();
        // The listener goes with the timer, so a tooltip timeout cannot fire for a screen that has
        // left the stage.
        _timer->removeEventListener(_timerListener);
        _timer = nullptr;
    }
    if (IGame* game = IGame::instance())
        game->logEndTimedEvent(_isOwnProfile ? "Show Own Profile Screen" : "Show Profile Screen");
}

// --- Header ---

void ProfileScreen::back()
{
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void ProfileScreen::editProfileScreen()
{
    ScreenArt::playClick();
    // Without an opponent id the controller is given an empty string.
    if (ProfileController* profiles = ProfileController::instance())
        profiles->editProfile(_profileId ? textOf(_profileId->getOpponentId()) : "");
}

// --- Message tooltips ---

void ProfileScreen::showSendMessageSuccess()
{
    showMessage(true);
}
void ProfileScreen::showSendMessageError()
{
    showMessage(false);
}

void ProfileScreen::showMessage(bool success)
{
    // One tooltip at a time: a second message takes the place of the first.
    removeMessage();
    _infoMessageDelivery = success ? SendingMessageTootlipUtil::createSuccessMessage("CHAT_SENDING_MESSAGE_SUCCESS")
                                   : SendingMessageTootlipUtil::createErrorMessage("CHAT_SENDING_MESSAGE_ERROR");
    // A ratio that is not a number would spoil the scale and the centring below, so it counts as
    // 1.
    const double ratio = std::isnan(UIUtils::scaleRatio) ? 1 : UIUtils::scaleRatio;
    _infoMessageDelivery->setScaleX(ratio);
    _infoMessageDelivery->setScaleY(ratio);
    // The width is read after the scaling. On a stage 640 wide, a tooltip of 400 goes to 120.
    _infoMessageDelivery->setX((UIUtils::stageWidth - _infoMessageDelivery->width()) * 0.5);
    addChild(_infoMessageDelivery);
    _infoMessageDelivery->setY(TOOLTIP_MESSAGE_POSITION_Y);
    // The timer of the message before is stopped first, or it would take the new tooltip down too
    // early.
    if (_timer) {
        _timer->stop();
        _timer->removeEventListener(_timerListener);
    }
    _timer = rt::Timer::create(TOOLTIP_MESSAGE_DELAY, 1);
    std::weak_ptr<ProfileScreen> weak = weakSelf(this);
    // The listener's handle is kept so that onLeave, the next message or the callback itself can
    // remove it.
    _timerListener = _timer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, weak, [weak] {
        if (auto self = weak.lock()) {
            if (self->_timer)
                self->_timer->removeEventListener(self->_timerListener);
            self->removeMessage();
        }
    });
    _timer->start();
}

void ProfileScreen::removeMessage()
{
    // Nothing happens without a tooltip or when it is not a child of this screen, so this can be
    // called at any time.
    if (_infoMessageDelivery && _infoMessageDelivery->parent().get() == this) {
        removeChild(_infoMessageDelivery);
        _infoMessageDelivery = nullptr;
    }
}

} // namespace brimble
