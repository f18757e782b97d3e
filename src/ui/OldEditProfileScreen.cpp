#include "ui/OldEditProfileScreen.h"

#include "app/seams/IGame.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/KivTextField.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "logic/Errors.h"
#include "logic/User.h"
#include "logic/controller/ProfileController.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"
#include "ui/MobileUIUtils.h"
#include "ui/NativeText.h"
#include "ui/PictureManager.h"
#include "ui/TranslationManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/popups/IScreenManager.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/screens/ScreenArt.h"

#include <algorithm>

namespace brimble {

namespace {

template <typename T = rt::MovieClip>
std::shared_ptr<T> child(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    return ScreenArt::child<T>(from, name);
}

std::shared_ptr<rt::TextField> inputText(const std::shared_ptr<rt::DisplayObject>& view, std::string_view name)
{
    return child<rt::TextField>(child(view, name), "text");
}

} // namespace

std::shared_ptr<OldEditProfileScreen> OldEditProfileScreen::create(const std::shared_ptr<ProfileDetails>& profileDetails,
    const std::shared_ptr<User>& user, const std::shared_ptr<brim::BrimMe>& brimUser)
{
    std::shared_ptr<OldEditProfileScreen> screen(new OldEditProfileScreen(profileDetails, user, brimUser));
    std::weak_ptr<OldEditProfileScreen> weak = screen;
    screen->addEventListener(rt::Event::ADDED_TO_STAGE, weak, [weak] {
        if (auto self = weak.lock())
            self->addedToStage();
    });
    return screen;
}

OldEditProfileScreen::OldEditProfileScreen(const std::shared_ptr<ProfileDetails>& profileDetails,
    const std::shared_ptr<User>& user, const std::shared_ptr<brim::BrimMe>& brimUser)
    : _profileDetails(profileDetails)
    , _user(user)
    , _brimUser(brimUser)
{
}

const rt::ClassInfo& OldEditProfileScreen::classInfo() const
{
    static const rt::ClassInfo& info = AbstractScreen::registerScreenClass(
        ScreenRegistry::instance().OldEditProfileScreen.qualifiedName, [] { return create(nullptr, nullptr, nullptr); });
    return info;
}

void OldEditProfileScreen::registerScreen(ScreenRegistry& registry)
{
    AbstractScreen::registerScreenClass(
        registry.OldEditProfileScreen.qualifiedName, [] { return create(nullptr, nullptr, nullptr); });
    registry.OldEditProfileScreen.factory = [](const std::shared_ptr<ProfileDetails>& details,
                                                const std::shared_ptr<User>& user,
                                                const std::shared_ptr<brim::BrimMe>& me) { return create(details, user, me); };
}

void OldEditProfileScreen::addedToStage()
{
    std::weak_ptr<OldEditProfileScreen> weak = std::static_pointer_cast<OldEditProfileScreen>(sharedDisplayObject());
    if (!_isAlreadyDrawn) {
        _isAlreadyDrawn = true;
        _scrollableContent = rt::Sprite::create();
        _header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
        if (auto title = child<rt::TextField>(_header, "headerText"))
            TranslationManager::setText(title, "PROFILE_TITLE");
        addChild(UIUtils::createDefaultBackground());
        const double scale = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
        _header->setScaleX(scale);
        _header->setScaleY(scale);
        _scrollableContent->setScaleX(scale);
        _scrollableContent->setScaleY(scale);
        _scrollableContent->setY(_header->height());
        addChild(_scrollableContent);
        addChild(_header);
        _view = SymbolLibrary::instance().createAs<rt::MovieClip>("OldEditProfileView");
        _scrollableContent->addChild(_view);
        setupContent();
        _view->setX(320);
        _view->setY(10);
        renderTopNavigationButtonsForEdit();
    }
    MobileUIUtils::registerBackButtonForAndroid([weak](rt::KeyboardEvent&) {
        if (auto self = weak.lock())
            self->cancelEditProfile();
    });
    removeEventListener(_removedListener);
    _removedListener = addEventListener(rt::Event::REMOVED_FROM_STAGE, weak, [weak] {
        if (auto self = weak.lock())
            self->removedFromStage();
    });
}

void OldEditProfileScreen::setupContent()
{
    std::weak_ptr<OldEditProfileScreen> weak = std::static_pointer_cast<OldEditProfileScreen>(sharedDisplayObject());
    auto profile = _brimUser ? _brimUser->profile() : nullptr;
    if (auto label = child<rt::TextField>(_view, "userName"))
        TranslationManager::setText(label, "USERNAME_LABEL");
    auto username = inputText(_view, "usernameTextfield");
    if (username)
        username->setText(profile ? profile->userName().value_or("") : "");
    bool locked = _brimUser && _brimUser->account() && !_brimUser->account()->canEditUserName();
    if (username && locked) {
        username->setType("dynamic");
        username->setSelectable(false);
        username->setMouseEnabled(false);
        username->setAlpha(0.5);
    } else if (username) {
        if (auto clip = std::dynamic_pointer_cast<KivTextField>(child(_view, "usernameTextfield")))
            clip->setNormalTextColor();
        rt::Value properties = rt::Value::object({{"softKeyboardType", "default"}, {"returnKeyLabel", "next"}});
        // Devices whose input mishandles a restriction get none.
        if (!NativeText::isBuggy())
            properties.set("restrict", "a-zA-Z0-9_.");
        if (auto input = NativeText::replaceInstance(username, USERNAME_FIELD, nullptr, properties, std::nullopt, 1)) {
            input->setMaxChars(MAX_CHARACTERS_FOR_USERNAME);
            input->setForceLowerCase(true);
        }
    }
    if (auto label = child<rt::TextField>(_view, "location"))
        TranslationManager::setText(label, "LOCATION_LABEL");
    if (auto location = inputText(_view, "locationTextfield"); location && _profileDetails)
        _profileDetails->registerLocationTextField(location);
    if (auto label = child<rt::TextField>(_view, "description"))
        TranslationManager::setText(label, "PROFILE_DESCRIPTION_LABEL");
    auto description = inputText(_view, "descriptionTextfield");
    if (description) {
        description->setMaxChars(MAX_CHARACTERS_FOR_DESCRIPTION);
        std::string text = _profileDetails ? _profileDetails->getDescription() : "";
        description->setText(rt::utf16Substring(text, 0, MAX_CHARACTERS_FOR_DESCRIPTION));
        description->addEventListener(rt::Event::CHANGE, weak, [weak] {
            if (auto self = weak.lock())
                self->onTextChanged();
        });
    }
    onTextChanged();
    auto frame = child(_view, "profileIMG");
    std::string facebookId = _profileDetails ? _profileDetails->getFacebookId().value_or("") : "";
    if (auto picture = child(frame, "picture"); picture && !facebookId.empty()) {
        PictureManager::loadOtherUserPicture(facebookId, {},
            [weak](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
                if (auto self = weak.lock())
                    self->onPictureLoaded(data, container);
            },
            picture, true);
    }
    for (const char* name : {"profileIMG", "locationTextfield"}) {
        if (auto target = child(_view, name))
            target->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
                if (auto self = weak.lock())
                    self->showComingSoon();
            });
    }
}

void OldEditProfileScreen::onTextChanged()
{
    auto description = inputText(_view, "descriptionTextfield");
    if (auto counter = child<rt::TextField>(_view, "characterCount"))
        counter->setText(rt::numberToString(static_cast<double>(rt::utf16Length(description ? description->text() : "")))
            + "/" + std::to_string(MAX_CHARACTERS_FOR_DESCRIPTION));
}

void OldEditProfileScreen::onPictureLoaded(
    const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container)
{
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
    if (!clip || !data)
        return;
    auto bitmap = rt::Bitmap::create(data, "auto", true);
    double shorter = std::min(bitmap->width(), bitmap->height());
    if (shorter > 0) {
        bitmap->setScaleX(150 / (2.15 * shorter));
        bitmap->setScaleY(150 / (2.15 * shorter));
    }
    clip->addChild(bitmap);
}

void OldEditProfileScreen::renderTopNavigationButtonsForEdit()
{
    std::weak_ptr<OldEditProfileScreen> weak = std::static_pointer_cast<OldEditProfileScreen>(sharedDisplayObject());
    if (auto back = child(_header, "backButton"))
        back->setVisible(false);
    _cancelButton = SymbolLibrary::instance().createAs<rt::MovieClip>("AccountSaveButton");
    _cancelButton->setX(10);
    _cancelButton->setY(18);
    _saveButton = SymbolLibrary::instance().createAs<rt::MovieClip>("AccountSaveButton");
    _saveButton->setX(471);
    _saveButton->setY(18);
    _header->addChild(_cancelButton);
    _header->addChild(_saveButton);
    if (auto label = child<rt::TextField>(_cancelButton, "textfield"))
        TranslationManager::setText(label, "YOUTUBE_CANCEL_BTN");
    if (auto label = child<rt::TextField>(_saveButton, "textfield"))
        TranslationManager::setText(label, "SAVE_BTN");
    _cancelButton->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto self = weak.lock())
            self->cancelEditProfile();
    });
    _saveButton->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto self = weak.lock())
            self->saveEditProfile();
    });
    if (auto title = child<rt::TextField>(_header, "headerText")) {
        title->setX(_cancelButton->x() + _cancelButton->width());
        title->setWidth(_saveButton->x() - title->x());
    }
}

void OldEditProfileScreen::cancelEditProfile()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void OldEditProfileScreen::saveEditProfile()
{
    ScreenArt::playClick();
    ProfileController* profiles = ProfileController::instance();
    if (!profiles)
        return;
    auto input = NativeText::getById(USERNAME_FIELD);
    auto profile = _brimUser ? _brimUser->profile() : nullptr;
    std::string username = input ? rt::toLowerCase(input->text()) : (profile ? profile->userName().value_or("") : "");
    auto description = inputText(_view, "descriptionTextfield");
    std::weak_ptr<OldEditProfileScreen> weak = std::static_pointer_cast<OldEditProfileScreen>(sharedDisplayObject());
    profiles->updateProfile(_profileDetails, username, description ? description->text() : "")
        ->onResult([weak](const Either<Failure, rt::Value>& result) {
            auto self = weak.lock();
            if (!self)
                return;
            auto grouped = Errors::groupUsernameErrors(result);
            if (grouped.isRight()) {
                if (IGame* game = IGame::instance(); game && game->screenManager())
                    game->screenManager()->showPreviousScreen();
            } else if (grouped.left().toString() == "INVALID_USERNAME") {
                if (auto field = std::dynamic_pointer_cast<KivTextField>(child(self->_view, "usernameTextfield")))
                    field->setWrongState();
            }
        });
}

void OldEditProfileScreen::showComingSoon()
{
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showEditPicturePopup();
}

void OldEditProfileScreen::removedFromStage()
{
    if (NativeText::getById(USERNAME_FIELD))
        NativeText::dispose(USERNAME_FIELD);
    MobileUIUtils::unRegisterBackButtonForAndroid();
    removeEventListener(_removedListener);
    _removedListener = 0;
}

} // namespace brimble
