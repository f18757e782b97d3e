#include "ui/screens/profile/ProfileScreen.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/MusicCompatibilityButton.h"
#include "art/widgets/PowerUpCount.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/UserService.h"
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
#include "core/translations/FontManager.h"
#include "ui/MobileUIUtils.h"
#include "ui/MusicCompatibilityManager.h"
#include "ui/PictureManager.h"
#include "ui/ScreenLayout.h"
#include "ui/SendingMessageTootlipUtil.h"
#include "core/translations/TranslationManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "core/seams/IScreenManager.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/profile/ProfileHistoryValue.h"
#include "ui/screens/profile/ProfilePageParts.h"
#include "ui/screens/profile/ProfileSorting.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

std::string textOf(const std::optional<std::string>& value) { return value.value_or(""); }

void setTranslated(const std::shared_ptr<rt::TextField>& field, std::string_view key)
{
    if (field)
        TranslationManager::setText(field, key, rt::Value::null(), false, false);
}

void setPlain(const std::shared_ptr<rt::TextField>& field, const std::string& text)
{
    if (field)
        FontManager::setFormatedText(field, text);
}

std::shared_ptr<rt::TextField> textChild(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    return ScreenArt::child<rt::TextField>(from, name);
}

void show(const std::shared_ptr<rt::DisplayObject>& object, bool visible)
{
    if (object)
        object->setVisible(visible);
}

std::shared_ptr<rt::TextField> codeText(double width, double height, const char* font, double size, std::uint32_t color)
{
    auto field = rt::TextField::create();
    field->setDefaultTextFormat(rt::TextFormat(std::string(font), size, color, {}, {}, {}, {}, {}, std::string("center")));
    field->setEmbedFonts(true);
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setWidth(width);
    field->setHeight(height);
    return field;
}

// "{key}" replaced at its first occurrence only.
std::string replaceFirst(std::string text, std::string_view key, std::string_view value)
{
    auto at = text.find(key);
    if (at != std::string::npos)
        text.replace(at, key.size(), value);
    return text;
}

// The pictures an earlier push of the details left in `item`: each push draws its own set.
void removeNamed(const std::shared_ptr<rt::MovieClip>& item, std::string_view prefix)
{
    for (int i = item->numChildren() - 1; i >= 0; --i)
        if (item->getChildAt(i)->name().starts_with(prefix))
            item->removeChildAt(i);
}

double stageY(const rt::DisplayObject& item)
{
    return item.localToGlobal(rt::Point(0, item.y())).y;
}

} // namespace

std::shared_ptr<ProfileScreen> ProfileScreen::create(const std::shared_ptr<PvPStatus>& pvpStatus)
{
    std::shared_ptr<ProfileScreen> screen(new ProfileScreen(pvpStatus));
    std::weak_ptr<ProfileScreen> weak = screen;
    screen->addEventListener(rt::Event::ADDED_TO_STAGE, weak, [weak] {
        if (auto self = weak.lock())
            self->addedToStage();
    });
    return screen;
}

ProfileScreen::ProfileScreen(const std::shared_ptr<PvPStatus>& pvpStatus)
    : _pvpStatus(pvpStatus)
{
    if (pvpStatus)
        _opponentId = pvpStatus->getOpponentId();
}

const rt::ClassInfo& ProfileScreen::classInfo() const
{
    static const rt::ClassInfo& info = AbstractScreen::registerScreenClass(
        ScreenRegistry::instance().ProfileScreen.qualifiedName, [] { return create(); });
    return info;
}

const rt::ClassInfo& ProfileScreen::getClass() { return classInfo(); }

void ProfileScreen::registerScreen(ScreenRegistry& registry)
{
    AbstractScreen::registerScreenClass(registry.ProfileScreen.qualifiedName, [] { return create(); });
    auto& slot = registry.ProfileScreen;
    slot.factory = [](const std::shared_ptr<PvPStatus>& pvpStatus) { return create(pvpStatus); };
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

template <typename Member>
void ProfileScreen::listen(const std::shared_ptr<rt::DisplayObject>& target, std::string_view type, Member member)
{
    auto dispatcher = std::dynamic_pointer_cast<rt::EventDispatcher>(target);
    if (!dispatcher)
        return;
    std::weak_ptr<ProfileScreen> weak = std::static_pointer_cast<ProfileScreen>(sharedDisplayObject());
    addEventListenerSafe(dispatcher, type, [weak, member](rt::Event& event) {
        if (auto self = weak.lock()) {
            if constexpr (std::is_invocable_v<Member, ProfileScreen*, rt::Event&>)
                ((*self).*member)(event);
            else
                ((*self).*member)();
        }
    });
}

void ProfileScreen::listenPress(const std::shared_ptr<rt::DisplayObject>& target)
{
    listen(target, rt::MouseEvent::MOUSE_DOWN, &ProfileScreen::onMouseDown);
}

std::shared_ptr<rt::MovieClip> ProfileScreen::child(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name) const
{
    return ScreenArt::child<rt::MovieClip>(from, name);
}

std::shared_ptr<rt::MovieClip> ProfileScreen::activityItem(std::string_view name) const
{
    return child(child(_profile, "activity"), name);
}

// --- History and pushes ---

void ProfileScreen::setProfileId(const std::shared_ptr<ProfileId>& profileId)
{
    _profileId = profileId ? profileId : std::make_shared<ProfileId>();
    _isOwnProfile = _profileId->getIsUserProfile();
}

rt::Value ProfileScreen::getData()
{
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
    setProfileId(std::make_shared<ProfileId>(id.isObject() ? id : rt::Value::null()));
    _pvpStatus = ProfileHistoryValue::pvpStatusIn(data.get("pvpStatus"));
}

// --- Life cycle ---

void ProfileScreen::addedToStage()
{
    if (!_profileId)
        setProfileId(nullptr);
    if (!_isAlreadyDrawn) {
        _scrollableContent = rt::Sprite::create();
        _profile = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfileView");
        _header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
        auto backButton = child(_header, "backButton");
        listen(backButton, rt::MouseEvent::CLICK, &ProfileScreen::back);
        setTranslated(textChild(_header, "headerText"), "PROFILE_TITLE");
        show(child(_profile, "natterlyButton"), false);
        addChild(UIUtils::createDefaultBackground());
        const double scale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
        _header->setScaleX(scale);
        _header->setScaleY(scale);
        _scrollableContent->setScaleX(scale);
        _scrollableContent->setScaleY(scale);
        _scrollableContent->addChild(_profile);
        _scrollableContent->setY(_header->height());
        _profile->setX(UIUtils::DEFAULT_WIDTH * 0.5);
        _profile->setY(10);
        if (_isOwnProfile) {
            _editButton = SymbolLibrary::instance().createAs<rt::MovieClip>("AccountSaveButton");
            _editButton->setX(471);
            _editButton->setY(18);
            _editButton->setCacheAsBitmap(true);
            _header->addChild(_editButton);
            setTranslated(textChild(_editButton, "textfield"), "EDIT_BTN");
            if (auto title = textChild(_header, "headerText")) {
                title->setX(backButton ? backButton->x() + backButton->width() : 0);
                title->setWidth(_editButton->x() - title->x());
            }
        }
        addChild(_header);
        addChild(_scrollableContent);
        _profile->setVisible(false);
        _profile->addChild(UIUtils::createPaddingShape(_profile->height() + 10));
        _isAlreadyDrawn = true;
        _header->setCacheAsBitmap(true);
    }
    if (_isOwnProfile) {
        updateFromOwnProfile();
        if (_editButton) {
            _editButton->setAlpha(0.5);
            _editButton->setMouseEnabled(false);
        }
        _profile->setVisible(true);
        if (auto me = ScreenArt::platformUser())
            _brimId = me->id();
    } else if (_pvpStatus) {
        updateFromPvpStatus();
        _profile->setVisible(true);
        _brimId = textOf(_pvpStatus->getOpponentBrimId());
    }
    IGame* game = IGame::instance();
    if (_profileDetails) {
        update(_profileDetails);
        _profile->setVisible(true);
        _brimId = textOf(_profileDetails->getBrimId());
    } else {
        if (!_isOwnProfile && !_pvpStatus && game)
            game->showLoadingScreen();
        if (ProfileController* profiles = ProfileController::instance()) {
            std::weak_ptr<ProfileScreen> weak = std::static_pointer_cast<ProfileScreen>(sharedDisplayObject());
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
    setupScrollController();
    std::weak_ptr<ProfileScreen> weak = std::static_pointer_cast<ProfileScreen>(sharedDisplayObject());
    removeEventListener(_removedListener);
    _removedListener = addEventListener(rt::Event::REMOVED_FROM_STAGE, weak, [weak] {
        if (auto self = weak.lock())
            self->removedFromStage();
    });
    MobileUIUtils::registerBackButtonForAndroid([weak](rt::KeyboardEvent&) {
        if (auto self = weak.lock())
            self->back();
    });
}

void ProfileScreen::onFetchProfileDetails(const std::shared_ptr<ProfileDetails>& details)
{
    if (IGame* game = IGame::instance())
        game->removeLoadingScreen();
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
    removeLoadingWheel();
    if (game && error.toString() != "IO_ERROR")
        game->showErrorPopup("SERVER_ERROR_POPUP_TITLE", std::string("SERVER_ERROR_POPUP_BODY"), nullptr, false);
}

void ProfileScreen::updateFromOwnProfile()
{
    setupUserBasicInfo();
    setupUserReachibility(false);
    show(child(_profile, "activity"), false);
    showLoadingWheel();
}

void ProfileScreen::updateFromPvpStatus() { updateFromOwnProfile(); }

void ProfileScreen::showLoadingWheel()
{
    if (!_loadingWheelContainer || !_profile->contains(_loadingWheelContainer.get())) {
        _loadingWheelContainer = SymbolLibrary::instance().createAs<rt::MovieClip>("RotatingLoadingWheelCentered");
        _loadingWheelContainer->setX(0);
        auto activity = child(_profile, "activity");
        _loadingWheelContainer->setY((activity ? activity->y() : 0) + 100);
        _loadingWheelContainer->setColorTransform(rt::ColorTransform(1, 1, 1, 1, -131, -125, -114, 0));
        _profile->addChild(_loadingWheelContainer);
    }
}

void ProfileScreen::removeLoadingWheel()
{
    if (_loadingWheelContainer && _profile && _loadingWheelContainer->parent().get() == _profile.get()) {
        _loadingWheelContainer->setVisible(false);
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(_loadingWheelContainer))
            clip->stop();
    }
}

void ProfileScreen::update(const std::shared_ptr<ProfileDetails>& details)
{
    if (!details)
        return;
    if (_opponentId && _opponentId != details->getId())
        return;
    if (_profileDetails && _profileDetails != details && _profileDetails->getId() != details->getId())
        return;
    _profileDetails = details;
    if (!_profile)
        return; // drawn when the screen reaches the stage
    _profile->setVisible(true);
    show(child(_profile, "activity"), false);
    removeLoadingWheel();
    setupUserBasicInfo();
    setupUserReachibility(_pvpStatus != nullptr);
    show(child(_profile, "activity"), true);
    setupUserMusicCompatibility();
    setupUserCurrentOpponents();
    setupUserLikedSongs();
    setupUserPlaylistsOwned();
    setupUserAchievements();
    setupUserHighScore();
    setupBrimData();
    if (_isOwnProfile && _editButton) {
        _editButton->setAlpha(1);
        _editButton->setMouseEnabled(true);
        removeEventListenerSafe(_editButton, rt::MouseEvent::CLICK);
        listen(_editButton, rt::MouseEvent::CLICK, &ProfileScreen::editProfileScreen);
    }
}

void ProfileScreen::setupScrollController()
{
    _scrollController = ScrollController::create();
    MobileUIUtils::setupVerticalScrollController(_scrollController, _scrollableContent,
        std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), _header->height());
}

void ProfileScreen::removedFromStage()
{
    if (_scrollController) {
        _scrollController->removeScrollControll();
        _scrollController = nullptr;
    }
    MobileUIUtils::unRegisterBackButtonForAndroid();
    if (_powerUpCount) {
        PowerUpUIManager::removeSetCountInstance(_powerUpCount);
        _powerUpCount = nullptr;
    }
    if (_timer) {
        _timer->stop();
        _timer->removeEventListener(_timerListener);
        _timer = nullptr;
    }
    removeEventListener(_removedListener);
    _removedListener = 0;
    if (IGame* game = IGame::instance())
        game->logEndTimedEvent(_isOwnProfile ? "Show Own Profile Screen" : "Show Profile Screen");
}

// --- Message tooltips ---

void ProfileScreen::showSendMessageSuccess() { showMessage(true); }
void ProfileScreen::showSendMessageError() { showMessage(false); }

void ProfileScreen::showMessage(bool success)
{
    removeMessage();
    _infoMessageDelivery = success ? SendingMessageTootlipUtil::createSuccessMessage("CHAT_SENDING_MESSAGE_SUCCESS")
                                   : SendingMessageTootlipUtil::createErrorMessage("CHAT_SENDING_MESSAGE_ERROR");
    const double ratio = std::isnan(UIUtils::scaleRatio) ? 1 : UIUtils::scaleRatio;
    _infoMessageDelivery->setScaleX(ratio);
    _infoMessageDelivery->setScaleY(ratio);
    _infoMessageDelivery->setX((UIUtils::stageWidth - _infoMessageDelivery->width()) * 0.5);
    addChild(_infoMessageDelivery);
    _infoMessageDelivery->setY(TOOLTIP_MESSAGE_POSITION_Y);
    if (_timer) {
        _timer->stop();
        _timer->removeEventListener(_timerListener);
    }
    _timer = rt::Timer::create(TOOLTIP_MESSAGE_DELAY, 1);
    std::weak_ptr<ProfileScreen> weak = std::static_pointer_cast<ProfileScreen>(sharedDisplayObject());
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
    if (_infoMessageDelivery && _infoMessageDelivery->parent().get() == this) {
        removeChild(_infoMessageDelivery);
        _infoMessageDelivery = nullptr;
    }
}

// --- Identity ---

void ProfileScreen::setupUserBasicInfo()
{
    IGame* game = IGame::instance();
    std::string name;
    bool online = false;
    std::string facebookId;
    std::string brimId;
    if (_pvpStatus) {
        name = _pvpStatus->getOpponentName();
        online = _pvpStatus->getIsOpponentOnline();
        facebookId = textOf(_pvpStatus->getOpponentFacebookId());
        brimId = textOf(_pvpStatus->getOpponentBrimId());
    } else if (_isOwnProfile) {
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
    setPlain(textChild(_profile, "userName"), name);
    auto description = textChild(_profile, "description");
    auto location = textChild(_profile, "location");
    if (_profileDetails) {
        setPlain(description, _profileDetails->getDescription());
        if (location)
            _profileDetails->registerLocationTextField(location);
        if (description)
            description->setHeight(description->textHeight() + 5);
    } else {
        setPlain(description, "");
        setPlain(location, "");
    }
    auto onlineStatus = child(_profile, "onlineStatus");
    auto onlineDescription = textChild(_profile, "onlineDescription");
    if (online) {
        setTranslated(onlineDescription, "PROFILE_ONLINE_STATUS");
        if (onlineStatus)
            onlineStatus->gotoAndStop("online");
    } else if (_profileDetails) {
        show(onlineStatus, true);
        double last = _profileDetails->getLastOnlineTimestamp();
        // A last-online time that is no number has no duration to show.
        std::string text = std::isnan(last)
            ? TranslationManager::getText("PROFILE_OFFLINE_LABEL")
            : replaceFirst(TranslationManager::getText("PROFILE_OFFLINE_STATUS"), "{duration}",
                getDisplayedTimeFromTimestamp(last));
        setPlain(onlineDescription, text);
        if (onlineStatus)
            onlineStatus->gotoAndStop("offline");
    } else {
        show(onlineStatus, false);
        setPlain(onlineDescription, "");
        if (onlineStatus)
            onlineStatus->gotoAndStop("offline");
    }
    _fbId = facebookId;
    auto frame = child(_profile, "picture");
    auto picture = child(frame, "picture");
    if (picture) {
        std::weak_ptr<ProfileScreen> weak = std::static_pointer_cast<ProfileScreen>(sharedDisplayObject());
        PictureManager::loadOtherUserPicture(facebookId, brimId,
            [weak](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
                if (auto self = weak.lock())
                    self->onPictureLoaded(data, container);
            },
            picture, true);
        picture->gotoAndStop(7);
    }
    if (frame) {
        removeEventListenerSafe(frame, rt::MouseEvent::CLICK);
        listen(frame, rt::MouseEvent::CLICK, &ProfileScreen::onBigPictureClicked);
    }
}

std::string ProfileScreen::getDisplayedTimeFromTimestamp(double timestamp)
{
    double elapsed = std::trunc(rt::now() / 1000 - timestamp);
    if (std::isnan(elapsed))
        elapsed = 604800;
    if (elapsed < 0)
        elapsed = std::trunc(elapsed + 604800);
    const char* key = "NB_MIN";
    double n = 1;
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
    auto description = textChild(_profile, "description");
    auto share = child(_profile, "shareInteraction");
    auto challengeBlock = child(_profile, "challengeInteraction");
    auto chatStats = child(_profile, "chatStatsInteraction");
    auto activity = child(_profile, "activity");
    double y = std::max(description ? description->y() + description->textHeight() + 5 : 0, 180.0) + 20;
    if (_isOwnProfile) {
        if (share)
            share->setY(y);
        if (!layoutOnly) {
            show(chatStats, false);
            show(challengeBlock, false);
            show(share, true);
            auto shareButton = child(share, "shareButton");
            if (!_shareWired) {
                listen(shareButton, rt::MouseEvent::CLICK, &ProfileScreen::shareInfo);
                listenPress(shareButton);
                _shareWired = true;
            }
            setTranslated(textChild(share, "description"), "SHARE_INFO_EXPLANATION");
            setTranslated(textChild(shareButton, "text"), "SHARE_INFO_BTN");
        }
        auto compatibility = activityItem("musicCompatibility");
        y += (share ? share->height() : 0) + 15 - (compatibility ? compatibility->height() : 0);
    } else if (_pvpStatus) {
        show(share, false);
        bool applied = false;
        if (_pvpStatus->hasBeenDeleted()) {
            if (!_turnToPlay)
                setupGameOver();
            applied = true;
        } else if (_pvpStatus->getIsUserTurn()) {
            if (!_turnToPlay)
                setupTurnToPlay();
            applied = true;
        }
        if (applied && _turnToPlay) {
            _turnToPlay->setY(y);
            y += _turnToPlay->height() + 30;
        }
        if (chatStats) {
            chatStats->setY(y);
            if (!layoutOnly)
                setupUserReachibilityForChat();
            y = chatStats->y() + chatStats->height() + 15;
        }
    } else {
        show(share, false);
        if (challengeBlock) {
            challengeBlock->setY(y);
            if (!layoutOnly)
                setupUserReachibilityForChallenge();
        }
        if (_turnToPlay) {
            _turnToPlay->setY(y);
            y += _turnToPlay->height() + 30;
        }
        if (_acceptanceTextfield)
            y = _acceptanceTextfield->y() + _acceptanceTextfield->height() + 15;
    }
    if (activity) {
        activity->setVisible(_profileDetails != nullptr || (_profileId && _profileId->getOpponentId()));
        activity->setY(y);
    }
}

namespace {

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

void ProfileScreen::setupTurnToPlay()
{
    _turnToPlay = rt::Sprite::create();
    auto button = SymbolLibrary::instance().createAs<rt::MovieClip>("GreenButton");
    button->setX(-278);
    auto label = textChild(button, "text");
    setTranslated(label ? label : textChild(button, "textfield"), "PLAY_BTN");
    button->setCacheAsBitmap(true);
    listen(button, rt::MouseEvent::CLICK, &ProfileScreen::startUserTurn);
    listenPress(button);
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
    auto block = child(_profile, "challengeInteraction");
    show(child(_profile, "chatStatsInteraction"), false);
    auto itemOwned = child(block, "numberItemOwned");
    auto itemNote = textChild(block, "itemNote");
    if (!_profileDetails || !_profileDetails->canBeChallenged()) {
        show(block, false);
        show(itemOwned, false);
        show(itemNote, false);
        if (!_turnToPlay)
            setupNotAvailable();
        return;
    }
    show(block, true);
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
    bool free = pvp && pvp->canChallengeWithoutPowerup(_profileId ? _profileId->getOpponentFacebookId() : std::nullopt);
    show(itemOwned, !free);
    show(itemNote, !free);
    if (!_challengeWired) {
        _challengeWired = true;
        if (auto count = std::dynamic_pointer_cast<PowerUpCount>(itemOwned)) {
            std::weak_ptr<PowerUpCount> weakCount = count;
            _powerUpCount = std::make_shared<PowerUpUIManager::SetCount>([weakCount](unsigned int n) {
                if (auto c = weakCount.lock())
                    c->setCount(n);
            });
            PowerUpUIManager::addSetCountInstance(_powerUpCount);
        }
        auto button = child(block, "challengeButton");
        listen(button, rt::MouseEvent::CLICK, &ProfileScreen::challenge);
        listenPress(button);
        setTranslated(textChild(button, "textfield"), "CHALLENGE_BTN");
    }
    block->setCacheAsBitmap(true);
}

void ProfileScreen::setupUserReachibilityForChat()
{
    auto block = child(_profile, "chatStatsInteraction");
    show(child(_profile, "challengeInteraction"), false);
    show(block, true);
    if (_chatStatsWired)
        return;
    _chatStatsWired = true;
    auto stats = child(block, "statsButton");
    auto chat = child(block, "chatButton");
    listen(stats, rt::MouseEvent::CLICK, &ProfileScreen::showStats);
    listen(chat, rt::MouseEvent::CLICK, &ProfileScreen::showChat);
    listenPress(stats);
    listenPress(chat);
    setTranslated(textChild(stats, "textfield"), "STATS_BTN");
    setTranslated(textChild(chat, "textfield"), "STRANGER_CHAT_BTN");
    if (_pvpStatus && chat) {
        std::shared_ptr<rt::MovieClip> badge;
        int unread = _pvpStatus->getUnreadMessageCount();
        if (unread >= 1) {
            badge = SymbolLibrary::instance().createAs<rt::MovieClip>("UnreadMessageIndicator");
            setPlain(textChild(badge, "messageAmount"), unread >= 100 ? "99+" : rt::numberToString(unread));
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
            block->addChild(badge);
        }
    }
    block->setCacheAsBitmap(true);
}

void ProfileScreen::setupBrimData()
{
    std::string brimId = textOf(_profileDetails->getBrimId());
    if (brimId.empty())
        return;
    std::weak_ptr<ProfileScreen> weak = std::static_pointer_cast<ProfileScreen>(sharedDisplayObject());
    try {
        brim::Brim::userService().getUser(brimId)->onSuccess([weak](const std::shared_ptr<brim::BrimUser>& user) {
            auto self = weak.lock();
            if (!self || !user)
                return;
            self->_brimData = user;
            bool usesApp = false;
            if (auto profile = user->profile()) {
                for (const auto& app : profile->apps())
                    usesApp = usesApp || (app && app->id() == "Grandwell");
            }
            self->_brimId = user->id();
            if (GameConstants::isNatterlyOut) {
                auto button = self->child(self->_profile, "natterlyButton");
                if (auto hit = ScreenArt::child(button, "hitArea"))
                    hit->setAlpha(0);
                show(button, usesApp);
                if (button && usesApp) {
                    self->removeEventListenerSafe(button, rt::MouseEvent::CLICK);
                    self->listen(button, rt::MouseEvent::CLICK, &ProfileScreen::onNatterlyButtonClick);
                }
            }
        });
    } catch (const std::exception& error) {
        // The platform library is not configured (a game without a platform session).
        Logger::warn(std::string("ProfileScreen: no platform user: ") + error.what());
    }
}

// --- Summary ---

void ProfileScreen::setupUserMusicCompatibility()
{
    auto item = activityItem("musicCompatibility");
    if (!item)
        return;
    if (_isOwnProfile) {
        item->setVisible(false);
        return;
    }
    int n = _profileDetails->getMusicCompatibilityNumber();
    auto meter = child(item, "compatibility");
    if (meter)
        MusicCompatibilityManager::setCompatibilityNumber(n, meter, textChild(meter, "amount"));
    if (auto button = std::dynamic_pointer_cast<MusicCompatibilityButton>(item))
        button->setIsHighRange(MusicCompatibilityManager::isHighRange(n));
    setTranslated(textChild(item, "textfield"), "MUSIC_COMPATIBILITY_LABEL");
    item->setMouseChildren(false);
    removeEventListenerSafe(item, rt::MouseEvent::CLICK);
    removeEventListenerSafe(item, rt::MouseEvent::MOUSE_DOWN);
    listen(item, rt::MouseEvent::CLICK, &ProfileScreen::showMusicCompatibility);
    listenPress(item);
    item->setCacheAsBitmap(true);
}

void ProfileScreen::setupUserCurrentOpponents()
{
    auto item = activityItem("opponents");
    if (!item)
        return;
    auto& opponents = _profileDetails->opponents();
    const int n = static_cast<int>(opponents.size());
    ProfileSorting::sortByFacebookId(opponents);
    removeNamed(item, "opponentPhoto");
    for (int i = 0; i < std::min(n, MAX_CURRENT_OPPONENTS_DISPLAYED); ++i) {
        const auto& opponent = opponents[static_cast<std::size_t>(i)];
        auto photo = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfileScreenProfilePhoto");
        photo->stop();
        photo->setName("opponentPhoto" + std::to_string(i));
        photo->setX(18 + 83 * i);
        photo->setY(66);
        photo->gotoAndStop(8);
        item->addChild(photo);
        auto picture = child(photo, "picture");
        if (opponent && picture) {
            PictureManager::loadOtherUserPicture(textOf(opponent->getFacebookId()), textOf(opponent->getOpponentBrimId()),
                [](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
                    ProfilePageParts::addPhoto(data, container, 70);
                },
                picture, false);
        }
    }
    setTranslated(textChild(item, "textfield"), "CURRENT_OPPONENTS_LABEL");
    setPlain(textChild(item, "amount"), rt::numberToString(n));
    item->setMouseChildren(false);
    removeEventListenerSafe(item, rt::MouseEvent::CLICK);
    removeEventListenerSafe(item, rt::MouseEvent::MOUSE_DOWN);
    listen(item, rt::MouseEvent::CLICK, &ProfileScreen::showCurrentOpponents);
    listenPress(item);
}

void ProfileScreen::setupUserLikedSongs()
{
    auto item = activityItem("likes");
    auto activity = child(_profile, "activity");
    if (!item || !activity)
        return;
    const auto& songs = _profileDetails->getLikes();
    const int n = _profileDetails->getNumberOfLikes();
    removeNamed(item, "likedCover");
    if (n != 0) {
        const int shown = std::min({n, MAX_LIKED_SONGS_DISPLAYED, static_cast<int>(songs.size())});
        for (int i = 0; i < shown; ++i) {
            auto cover = SymbolLibrary::instance().createAs<rt::MovieClip>("AlbumCover");
            cover->stop();
            cover->setName("likedCover" + std::to_string(i));
            cover->setX(18 + 120 * i);
            cover->setY(63);
            if (const auto& song = songs[static_cast<std::size_t>(i)]) {
                PictureManager::loadArtwork(song.get(),
                    [](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
                        auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
                        if (!clip || !data)
                            return;
                        auto mask = SymbolLibrary::instance().createAs<rt::MovieClip>("AlbumCover");
                        mask->stop();
                        mask->setWidth(clip->width());
                        mask->setHeight(clip->height());
                        clip->addChild(mask);
                        auto bitmap = rt::Bitmap::create(data, "auto", true);
                        bitmap->setWidth(93);
                        bitmap->setHeight(93);
                        bitmap->setX((clip->width() - 93) * 0.5);
                        bitmap->setY((clip->height() - 93) * 0.5);
                        clip->addChild(bitmap);
                        bitmap->setMask(mask);
                    },
                    cover);
            }
            item->addChild(cover);
        }
        setTranslated(textChild(item, "textfield"), "LIKED_SONGS_LABEL");
        setPlain(textChild(item, "amount"), rt::numberToString(n));
        item->setMouseChildren(false);
        removeEventListenerSafe(item, rt::MouseEvent::CLICK);
        removeEventListenerSafe(item, rt::MouseEvent::MOUSE_DOWN);
        listen(item, rt::MouseEvent::CLICK, &ProfileScreen::showLikes);
        listenPress(item);
        return;
    }
    item->setVisible(false);
    if (_noLikesButton)
        return; // already in place, the items below already moved
    _noLikesButton = SymbolLibrary::instance().createAs<rt::MovieClip>("ProfilePlaylistsButton");
    _noLikesButton->setName("noLikes");
    _noLikesButton->setX(item->x());
    _noLikesButton->setY(item->y());
    setTranslated(textChild(_noLikesButton, "textfield"), "LIKED_SONGS_LABEL");
    setPlain(textChild(_noLikesButton, "amount"), "0");
    _noLikesButton->setMouseChildren(false);
    listen(_noLikesButton, rt::MouseEvent::CLICK, &ProfileScreen::askForLikesPopup);
    listenPress(_noLikesButton);
    activity->addChild(_noLikesButton);
    for (const char* name : {"playlists", "achievements", "highScore"}) {
        if (auto below = activityItem(name))
            below->setY(below->y() - 85);
    }
}

void ProfileScreen::setupUserPlaylistsOwned()
{
    auto item = activityItem("playlists");
    if (!item)
        return;
    setTranslated(textChild(item, "textfield"), "PLAYLISTS_OWNED_LABEL");
    setPlain(textChild(item, "amount"), rt::numberToString(_profileDetails->getPlaylistsNumber()));
    item->setMouseChildren(false);
    removeEventListenerSafe(item, rt::MouseEvent::CLICK);
    listen(item, rt::MouseEvent::CLICK, &ProfileScreen::showPlaylists);
}

void ProfileScreen::setupUserAchievements()
{
    auto item = activityItem("achievements");
    if (!item)
        return;
    setTranslated(textChild(item, "textfield"), "ACHIEVEMENTS_TITLE");
    setPlain(textChild(item, "amount"),
        rt::numberToString(_profileDetails->getAchievementsEarned()) + "/"
            + rt::numberToString(_profileDetails->getAchievementsNumber()));
    item->setMouseChildren(false);
    removeEventListenerSafe(item, rt::MouseEvent::CLICK);
    listen(item, rt::MouseEvent::CLICK, &ProfileScreen::showAchievements);
}

void ProfileScreen::setupUserHighScore()
{
    auto item = activityItem("highScore");
    if (!item)
        return;
    setTranslated(textChild(item, "allTimeTextfield"), "ALL_TIME_HIGH_SCORE_LABEL");
    setTranslated(textChild(item, "weeklyTextfield"), "WEEKLY_HIGH_SCORE_LABEL");
    item->setMouseChildren(false);
    removeEventListenerSafe(item, rt::MouseEvent::CLICK);
    removeEventListenerSafe(item, rt::MouseEvent::MOUSE_DOWN);
    listen(item, rt::MouseEvent::CLICK, &ProfileScreen::switchHighScore);
    listenPress(item);
    renderHighScore();
    item->setCacheAsBitmap(true);
}

void ProfileScreen::renderHighScore()
{
    if (!_profileDetails)
        return;
    int score = _highScoreMode == HIGH_SCORE_ALL_TIME ? _profileDetails->getHighScore()
                                                      : _profileDetails->getWeeklyHighScore();
    setPlain(textChild(activityItem("highScore"), "scoreTextfield"), rt::numberToString(score));
}

// --- Taps ---

void ProfileScreen::onMouseDown(rt::Event& event)
{
    auto* item = dynamic_cast<rt::DisplayObject*>(event.currentTarget());
    if (!item)
        return;
    _currentSelectedSlot = item->sharedDisplayObject();
    _currentMouseDownItemPositionOnMouseDown = rt::toInt32(stageY(*item));
}

bool ProfileScreen::checkClick(rt::Event& event)
{
    auto* item = dynamic_cast<rt::DisplayObject*>(event.currentTarget());
    bool result = true;
    if (item && item == _currentSelectedSlot.get()) {
        double moved = std::abs(stageY(*item) - _currentMouseDownItemPositionOnMouseDown);
        result = rt::toInt32(moved) < 11;
    }
    _currentSelectedSlot = nullptr;
    return result;
}

std::optional<std::string> ProfileScreen::targetId() const
{
    if (_profileId && _profileId->getOpponentId())
        return _profileId->getOpponentId();
    if (_profileDetails && _profileDetails->getId())
        return _profileDetails->getId();
    return std::nullopt;
}

void ProfileScreen::back()
{
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void ProfileScreen::editProfileScreen()
{
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->editProfile(_profileId ? textOf(_profileId->getOpponentId()) : "");
}

void ProfileScreen::onBigPictureClicked(rt::Event& event)
{
    if (!checkClick(event))
        return;
    SessionController* session = SessionController::instance();
    bool hasPicture = !_fbId.empty() || (session && !session->getGrandoPictureUrl(_brimId).empty());
    if (!hasPicture)
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showBigPicture(_fbId, _brimId);
}

void ProfileScreen::shareInfo(rt::Event& event)
{
    if (!checkClick(event))
        return;
    ScreenArt::playClick();
    if (ShareController* share = ShareController::instance())
        share->showInviteFriendPopUp();
}

void ProfileScreen::challenge(rt::Event& event)
{
    if (!checkClick(event))
        return;
    ScreenArt::playClick();
    auto id = targetId();
    if (!id || !_profileDetails)
        return;
    if (PvPController* pvp = PvPController::instance())
        pvp->challengeFromProfile(*id, _profileDetails->getBestPlaylistInCommon(), _profileId->getOpponentFacebookId());
}

void ProfileScreen::startUserTurn()
{
    ScreenArt::playClick();
    if (!_pvpStatus || !_pvpStatus->getOpponentId())
        return;
    if (QuizController* quiz = QuizController::instance())
        quiz->playChallengeWithBrimbleId(*_pvpStatus->getOpponentId());
}

void ProfileScreen::showStats(rt::Event& event)
{
    auto id = targetId();
    if (!checkClick(event) || !id)
        return;
    ScreenArt::playClick();
    if (ChatController* chat = ChatController::instance())
        chat->showStats(*id);
}

void ProfileScreen::showChat(rt::Event& event)
{
    auto id = targetId();
    if (!checkClick(event) || !id)
        return;
    ScreenArt::playClick();
    if (ChatController* chat = ChatController::instance())
        chat->showChat(*id);
}

void ProfileScreen::onNatterlyButtonClick()
{
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    if (!game || !game->screenManager() || !_profileDetails)
        return;
    auto factory = ScreenRegistry::instance().OpenProfileNatterlyPopUp;
    if (factory)
        game->screenManager()->showPopUpWithFuture(
            factory, {rt::Value(_profileDetails->getName()), rt::Value(textOf(_profileDetails->getBrimId()))});
}

void ProfileScreen::showMusicCompatibility(rt::Event& event)
{
    if (!checkClick(event) || !_profileDetails)
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showMusicCompatibility(textOf(_profileDetails->getId()));
}

void ProfileScreen::showCurrentOpponents(rt::Event& event)
{
    if (!checkClick(event) || !_profileDetails)
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showCurrentOpponents(textOf(_profileDetails->getId()));
}

void ProfileScreen::showLikes(rt::Event& event)
{
    if (!checkClick(event) || !_profileDetails)
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showLikes(textOf(_profileDetails->getId()));
}

void ProfileScreen::askForLikesPopup(rt::Event& event)
{
    if (!checkClick(event))
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showPopupWhenProfileHasNoLike(_pvpStatus);
}

void ProfileScreen::showPlaylists(rt::Event& event)
{
    if (!checkClick(event) || !_profileDetails)
        return;
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showPlaylists(textOf(_profileDetails->getId()));
}

void ProfileScreen::showAchievements(rt::Event& event)
{
    if (!checkClick(event) || !_profileDetails)
        return;
    ScreenArt::playClick();
    if (AchievementController* achievements = AchievementController::instance())
        achievements->showFriendAchievements(_profileDetails->getAchievements());
}

void ProfileScreen::switchHighScore(rt::Event& event)
{
    if (!checkClick(event))
        return;
    ScreenArt::playClick();
    _highScoreMode = _highScoreMode == HIGH_SCORE_ALL_TIME ? HIGH_SCORE_WEEKLY : HIGH_SCORE_ALL_TIME;
    renderHighScore();
}

} // namespace brimble
