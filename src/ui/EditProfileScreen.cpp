/*
 * Shows the user's profile as an editable page and sends the edited values to the profile
 * controller. The page is built on the first arrival, while scrolling and the back key are set up
 * on every one. Names are typed into native inputs laid over the drawn fields, so scrolling has to
 * move and freeze them, and leaving has to dispose of them by id. Location and picture are not
 * edited here: a tap on either opens a popup. Callbacks hold the screen weakly and do nothing once
 * it is gone.
 */
#include "ui/EditProfileScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/KivTextField.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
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
#include "ui/MovingNativeText.h"
#include "ui/NativeText.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/profile/ProfilePageParts.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>

namespace brimble {

std::shared_ptr<EditProfileScreen> EditProfileScreen::create(const std::shared_ptr<ProfileDetails>& profileDetails,
    const std::shared_ptr<User>& user, const std::shared_ptr<brim::BrimMe>& brimUser)
{
    return std::shared_ptr<EditProfileScreen>(new EditProfileScreen(profileDetails, user, brimUser));
}

EditProfileScreen::EditProfileScreen(const std::shared_ptr<ProfileDetails>& profileDetails,
    const std::shared_ptr<User>& user, const std::shared_ptr<brim::BrimMe>& brimUser)
    : _profileDetails(profileDetails)
    , _user(user)
    , _brimUser(brimUser)
{
}

const rt::ClassInfo& EditProfileScreen::classInfo() const
{
    // The class can be created without arguments, so profile details, user and account holder may
    // all be null, and the code below checks each before use.
    static const rt::ClassInfo& info = declareScreenClass(ScreenRegistry::instance().EditProfileScreen.qualifiedName,
        nullptr, [] { return create(nullptr, nullptr, nullptr); });
    return info;
}

void EditProfileScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(
        registry.EditProfileScreen.qualifiedName, nullptr, [] { return create(nullptr, nullptr, nullptr); });
    // The typed factory passes on the real profile objects, unlike the argument-free one declared
    // above.
    registry.EditProfileScreen.factory
        = [](const std::shared_ptr<ProfileDetails>& details, const std::shared_ptr<User>& user,
              const std::shared_ptr<brim::BrimMe>& me) { return create(details, user, me); };
}

void EditProfileScreen::onArrive()
{
    std::weak_ptr<EditProfileScreen> weak = weakSelf(this);
    if (!_isAlreadyDrawn) {
        _isAlreadyDrawn = true;
        auto page = ProfilePageParts::addPage(*this, "PROFILE_TITLE");
        _header = page.header;
        _scrollableContent = page.scrollableContent;
        _view = SymbolLibrary::instance().createAs<rt::MovieClip>("EditProfileView");
        _scrollableContent->addChild(_view);
        setupContent();
        _view->setX(320);
        _view->setY(10);
        renderTopNavigationButtonsForEdit();
    }
    // Needed on every arrival, because onLeave drops the controller. It reads the header and the
    // scrollable content, so the page must be built first.
    setupScrollController();
    // The inputs took their places on the stage before the view was moved to its own: set them
    // over their fields again, or they stay off the left edge until the page first scrolls.
    for (const auto& input : {_usernameNt, _firstnameNt, _lastnameNt})
        if (input)
            input->render();
    // The back key acts as the cancel button does: it leaves without saving.
    _subscriptions.backKey([weak](rt::KeyboardEvent&) {
        if (auto self = weak.lock())
            self->cancelEditProfile();
    });
}

void EditProfileScreen::setupContent()
{
    std::weak_ptr<EditProfileScreen> weak = weakSelf(this);
    auto profile = _brimUser ? _brimUser->profile() : nullptr;
    TranslationManager::setText(requirePart<rt::TextField>(_view, "userName"), "USERNAME_LABEL");
    auto username = requirePart<rt::TextField>(_view, "usernameTextfield.text");
    auto first = requirePart<rt::TextField>(_view, "firstnameTextfield.text");
    auto last = requirePart<rt::TextField>(_view, "lastnameTextfield.text");
    username->setText(profile ? profile->userName().value_or("") : "");
    first->setText(profile ? profile->firstName().value_or("") : "");
    last->setText(profile ? profile->lastName().value_or("") : "");
    // Locked only when an account is present and forbids the change; with no user or no account
    // the name stays editable. A locked name gets no native input, so _usernameNt stays null and
    // the later code has to allow for that.
    bool locked = _brimUser && _brimUser->account() && !_brimUser->account()->canEditUserName();
    if (locked) {
        username->setType("dynamic");
        username->setSelectable(false);
        username->setMouseEnabled(false);
    } else {
        rt::Value properties = rt::Value::object({{"softKeyboardType", "default"}, {"returnKeyLabel", "next"}});
        // Devices whose input mishandles a restriction get none.
        if (!NativeText::isBuggy())
            properties.set("restrict", "a-zA-Z0-9_.");
        _usernameNt = MovingNativeText::replaceInstance(username, USERNAME_FIELD, nullptr, properties);
        if (_usernameNt) {
            // Capitals are lowered as part of the input, and saveEditProfile lowers the text again
            // before sending it.
            _usernameNt->setForceLowerCase(true);
            ProfilePageParts::tellUserNameRules(_usernameNt->stageText(), requirePart<rt::TextField>(_view, "userName"),
                requirePart<KivTextField>(_view, "usernameTextfield"));
        }
    }
    _firstnameNt = MovingNativeText::replaceInstance(first, FIRSTNAME_FIELD);
    _lastnameNt = MovingNativeText::replaceInstance(last, LASTNAME_FIELD);

    TranslationManager::setText(requirePart<rt::TextField>(_view, "location"), "LOCATION_LABEL");
    auto locationClip = requirePart(_view, "locationTextfield");
    auto location = requirePart<rt::TextField>(locationClip, "text");
    // The location is the messaging app's to edit, through the popup a tap opens: the field shows it
    // and never takes the focus, so it takes no typing, which the editor could not save. Its box
    // takes the tap.
    location->setMouseEnabled(false);
    location->setSelectable(false);
    if (_profileDetails)
        _profileDetails->registerLocationTextField(location);
    locationClip->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto self = weak.lock())
            self->onNatterlyFeatureClick();
    });

    TranslationManager::setText(requirePart<rt::TextField>(_view, "description"), "PROFILE_DESCRIPTION_LABEL");
    auto description = requirePart<rt::TextField>(_view, "descriptionTextfield.text");
    std::string text = _profileDetails ? _profileDetails->getDescription() : "";
    description->setMaxChars(MAX_CHARACTERS_FOR_DESCRIPTION);
    // A stored description may be longer than the limit, so it is cut here as well, counted in
    // UTF-16 units: a character outside the basic plane, such as most emoji, uses two.
    description->setText(rt::utf16Substring(text, 0, MAX_CHARACTERS_FOR_DESCRIPTION));
    description->addEventListener(rt::Event::CHANGE, weak, [weak] {
        if (auto self = weak.lock())
            self->onTextChanged();
    });
    // The username entry is null when the name is locked.
    ProfilePageParts::oneFocus({_usernameNt, _firstnameNt, _lastnameNt}, description);
    // Called once by hand so that the counter matches the loaded text before the first edit.
    onTextChanged();

    auto frame = requirePart<rt::MovieClip>(_view, "profileIMG");
    auto picture = requirePart<rt::MovieClip>(frame, "picture");
    std::string facebookId = _profileDetails ? _profileDetails->getFacebookId().value_or("") : "";
    // The picture can arrive after the screen is gone, hence the weak reference. Missing ids are
    // passed as empty strings.
    PictureManager::loadOtherUserPicture(
        facebookId, _brimUser ? _brimUser->id() : "",
        [weak](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
            if (auto self = weak.lock())
                self->onPictureLoaded(data, container);
        },
        picture, true);
    picture->gotoAndStop("noHeadphones");
    frame->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto self = weak.lock())
            self->onNatterlyFeatureClick();
    });
}

void EditProfileScreen::onTextChanged()
{
    auto description = requirePart<rt::TextField>(_view, "descriptionTextfield.text");
    requirePart<rt::TextField>(_view, "characterCount")
        ->setText(ProfilePageParts::descriptionCounter(description->text(), MAX_CHARACTERS_FOR_DESCRIPTION));
}

void EditProfileScreen::onPictureLoaded(
    const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container)
{
    ProfilePageParts::addProfilePicture(data, container);
}

void EditProfileScreen::renderTopNavigationButtonsForEdit()
{
    std::weak_ptr<EditProfileScreen> weak = weakSelf(this);
    std::tie(_cancelButton, _saveButton) = ProfilePageParts::addCancelAndSave(
        _header,
        [weak] {
            if (auto self = weak.lock())
                self->cancelEditProfile();
        },
        [weak] {
            if (auto self = weak.lock())
                self->saveEditProfile();
        });
}

void EditProfileScreen::setupScrollController()
{
    // An earlier controller is removed first, so that two never move the same content.
    if (_scrollController)
        _scrollController->removeScrollControll();
    _scrollController = ScrollController::create();
    MobileUIUtils::setupVerticalScrollController(_scrollController, _scrollableContent,
        std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), _header->height());
    std::weak_ptr<EditProfileScreen> weak = weakSelf(this);
    _subscriptions.listen(_scrollController, ScrollController::SCROLL_POSITION_CHANGE, [weak] {
        if (auto self = weak.lock())
            self->onScrollPositionChange();
    });
}

// The inputs are native views over the page: while it moves they follow it as pictures.
void EditProfileScreen::onScrollPositionChange()
{
    // The entries refer to the members themselves and live only for this call. The clip name leads
    // to the drawn field whose position the input copies.
    struct Input {
        const std::shared_ptr<MovingNativeText>& field;
        const char* clip;
    } inputs[] {
        {_usernameNt, "usernameTextfield"}, {_firstnameNt, "firstnameTextfield"}, {_lastnameNt, "lastnameTextfield"}};
    for (const auto& input : inputs) {
        if (!input.field)
            continue;
        // The input stands beside the field it replaced, inside the same clip.
        input.field->setY(requirePart<rt::TextField>(_view, std::string(input.clip) + ".text")->y());
    }
    // All three must hold. A finger resting on the page gives a speed of 0 but still counts as
    // touching, so the inputs stay frozen until it lifts and the movement has ended.
    bool atRest = _scrollController && _scrollController->speed().y == 0 && !_scrollController->touchingScreen()
        && _scrollController->movementStopped();
    // A second pass, so every input has its new position before any is rendered or frozen.
    for (const auto& input : inputs) {
        if (!input.field)
            continue;
        if (atRest) {
            // Rendered before unfreezing, so the live input is already over its field when it
            // replaces the picture.
            input.field->render();
            input.field->unfreeze();
        } else {
            input.field->freeze(true);
        }
    }
}

void EditProfileScreen::onNatterlyFeatureClick()
{
    IGame* game = IGame::instance();
    auto factory = ScreenRegistry::instance().EditProfileInNatterlyPopUp;
    // Does nothing when there is no game, no screen manager or no registered popup.
    if (game && game->screenManager() && factory)
        game->screenManager()->showPopUpWithFuture(factory);
}

// Typed text is simply not read, so nothing has to be undone.
void EditProfileScreen::cancelEditProfile()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void EditProfileScreen::saveEditProfile()
{
    ScreenArt::playClick();
    ProfileController* profiles = ProfileController::instance();
    if (!profiles)
        return;
    // The native input wins when there is one: "Ann_B" is sent as "ann_b". With a locked name the
    // user's login goes out unchanged, or an empty string when there is no user.
    std::string username = _usernameNt ? rt::toLowerCase(_usernameNt->text()) : (_user ? _user->getLogin() : "");
    auto description = requirePart<rt::TextField>(_view, "descriptionTextfield.text");
    // Left unset when the input does not exist, which differs from an input the user has emptied:
    // that one sends an empty string.
    std::optional<std::string> first;
    std::optional<std::string> last;
    if (_firstnameNt)
        first = _firstnameNt->text();
    if (_lastnameNt)
        last = _lastnameNt->text();
    std::weak_ptr<EditProfileScreen> weak = weakSelf(this);
    // The request may outlast the screen; its result is then dropped. Otherwise it is shown on the
    // view, and this method itself does not leave the page.
    profiles->updateProfile(_profileDetails, username, description->text(), first, last)
        ->onResult([weak](const Either<Failure, rt::Value>& result) {
            if (auto self = weak.lock())
                ProfilePageParts::onSaveResult(result, self->_view);
        });
}

void EditProfileScreen::onLeave()
{
    if (_scrollController) {
        _scrollController->removeScrollControll();
        _scrollController = nullptr;
    }
    // Native inputs are looked up by id rather than through the members, and the check skips those
    // that were never made, such as a locked username.
    for (const char* id : {USERNAME_FIELD, FIRSTNAME_FIELD, LASTNAME_FIELD}) {
        if (MovingNativeText::getById(id))
            MovingNativeText::dispose(id);
    }
}

} // namespace brimble
