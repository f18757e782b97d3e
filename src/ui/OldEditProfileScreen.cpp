/*
 * Lets the player edit a profile's username and description. The first arrival builds the page and
 * fills it from the platform user and the profile details, and the username placeholder becomes a
 * native input registered under USERNAME_FIELD. The screen keeps no pointer to that input: moving,
 * saving and leaving look it up by identifier, and a null answer means there is none, as when the
 * name is locked. Saving reads both texts back and hands them to the profile controller.
 */
#include "ui/OldEditProfileScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/KivTextField.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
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
#include "ui/NativeText.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/profile/ProfilePageParts.h"

#include <algorithm>

namespace brimble {

// Any argument may be null: the class declaration creates the screen with none of them. Setup
// therefore tests the platform user and the details before reading from them.
std::shared_ptr<OldEditProfileScreen> OldEditProfileScreen::create(
    const std::shared_ptr<ProfileDetails>& profileDetails, const std::shared_ptr<User>& user,
    const std::shared_ptr<brim::BrimMe>& brimUser)
{
    return std::shared_ptr<OldEditProfileScreen>(new OldEditProfileScreen(profileDetails, user, brimUser));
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
    // A local static, so this declaration runs once, at the first call.
    static const rt::ClassInfo& info = declareScreenClass(ScreenRegistry::instance().OldEditProfileScreen.qualifiedName,
        nullptr, [] { return create(nullptr, nullptr, nullptr); });
    return info;
}

// Declares the class without needing an instance, then installs the factory through which a screen
// is made with its real data.
void OldEditProfileScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(
        registry.OldEditProfileScreen.qualifiedName, nullptr, [] { return create(nullptr, nullptr, nullptr); });
    registry.OldEditProfileScreen.factory
        = [](const std::shared_ptr<ProfileDetails>& details, const std::shared_ptr<User>& user,
              const std::shared_ptr<brim::BrimMe>& me) { return create(details, user, me); };
}

void OldEditProfileScreen::onArrive()
{
    // The callbacks hold the screen weakly, so they neither keep it alive nor touch it once it is
    // gone.
    std::weak_ptr<OldEditProfileScreen> weak = weakSelf(this);
    // The page is built once, while the back key below is subscribed on each arrival.
    if (!_isAlreadyDrawn) {
        _isAlreadyDrawn = true;
        auto page = ProfilePageParts::addPage(*this, "PROFILE_TITLE");
        _header = page.header;
        _scrollableContent = page.scrollableContent;
        _view = SymbolLibrary::instance().createAs<rt::MovieClip>("OldEditProfileView");
        _scrollableContent->addChild(_view);
        setupContent();
        _view->setX(320);
        _view->setY(10);
        // The input took its place on the stage before the view was moved to its own.
        if (auto input = NativeText::getById(USERNAME_FIELD))
            input->render();
        renderTopNavigationButtonsForEdit();
    }
    _subscriptions.backKey([weak](rt::KeyboardEvent&) {
        if (auto self = weak.lock())
            self->cancelEditProfile();
    });
}

void OldEditProfileScreen::setupContent()
{
    std::weak_ptr<OldEditProfileScreen> weak = weakSelf(this);
    auto profile = _brimUser ? _brimUser->profile() : nullptr;
    TranslationManager::setText(requirePart<rt::TextField>(_view, "userName"), "USERNAME_LABEL");
    auto usernameClip = requirePart<KivTextField>(_view, "usernameTextfield");
    auto username = requirePart<rt::TextField>(usernameClip, "text");
    // Must precede replaceInstance, which copies the placeholder's text into the native input.
    // Without a profile the name starts empty.
    username->setText(profile ? profile->userName().value_or("") : "");
    // Locked only when an account exists and refuses the change. Without a user or an account the
    // name stays editable.
    bool locked = _brimUser && _brimUser->account() && !_brimUser->account()->canEditUserName();
    if (locked) {
        // A "dynamic" field shows text but takes no typing. The plain, dimmed text field stays in
        // view and no native input is registered.
        username->setType("dynamic");
        username->setSelectable(false);
        username->setMouseEnabled(false);
        username->setAlpha(0.5);
    } else {
        usernameClip->setNormalTextColor();
        rt::Value properties = rt::Value::object({{"softKeyboardType", "default"}, {"returnKeyLabel", "next"}});
        // Devices whose input mishandles a restriction get none.
        if (!NativeText::isBuggy())
            properties.set("restrict", "a-zA-Z0-9_.");
        if (auto input = NativeText::replaceInstance(username, USERNAME_FIELD, nullptr, properties, std::nullopt, 1)) {
            input->setMaxChars(MAX_CHARACTERS_FOR_USERNAME);
            // The restriction lets capitals through and this folds them, so typing "Ann_1" leaves
            // "ann_1" instead of losing its first letter.
            input->setForceLowerCase(true);
            ProfilePageParts::tellUserNameRules(
                input->stageText(), requirePart<rt::TextField>(_view, "userName"), usernameClip);
        }
    }
    TranslationManager::setText(requirePart<rt::TextField>(_view, "location"), "LOCATION_LABEL");
    auto location = requirePart<rt::TextField>(_view, "locationTextfield.text");
    // Shown, never focused nor typed into: the editor saves no location.
    location->setMouseEnabled(false);
    location->setSelectable(false);
    // The screen sets no location text itself: it hands the field to the profile details.
    if (_profileDetails)
        _profileDetails->registerLocationTextField(location);
    TranslationManager::setText(requirePart<rt::TextField>(_view, "description"), "PROFILE_DESCRIPTION_LABEL");
    auto description = requirePart<rt::TextField>(_view, "descriptionTextfield.text");
    description->setMaxChars(MAX_CHARACTERS_FOR_DESCRIPTION);
    std::string text = _profileDetails ? _profileDetails->getDescription() : "";
    // The limit above holds for typing, not for text set by code, so a long stored description is
    // cut here. The cut counts UTF-16 units, in which an emoji usually takes two or more.
    description->setText(rt::utf16Substring(text, 0, MAX_CHARACTERS_FOR_DESCRIPTION));
    description->addEventListener(rt::Event::CHANGE, weak, [weak] {
        if (auto self = weak.lock())
            self->onTextChanged();
    });
    // The entry is null when the name is locked, since no input was registered.
    ProfilePageParts::oneFocus({NativeText::getById(USERNAME_FIELD)}, description);
    // The text was set before the listener was added, so the counter needs this first call to show
    // the starting length.
    onTextChanged();
    auto picture = requirePart<rt::MovieClip>(_view, "profileIMG.picture");
    std::string facebookId = _profileDetails ? _profileDetails->getFacebookId().value_or("") : "";
    // Without an id nothing is loaded and the picture clip stays as the symbol has it.
    if (!facebookId.empty()) {
        PictureManager::loadOtherUserPicture(
            facebookId, {},
            [weak](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
                if (auto self = weak.lock())
                    self->onPictureLoaded(data, container);
            },
            picture, true);
    }
    // Neither the picture nor the location is edited in place: a click on either opens the same
    // popup.
    for (const char* name : {"profileIMG", "locationTextfield"}) {
        requirePart(_view, name)->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto self = weak.lock())
                self->showComingSoon();
        });
    }
}

// Counts the whole text afresh, so the same call serves both the first display and each later
// change.
void OldEditProfileScreen::onTextChanged()
{
    auto description = requirePart<rt::TextField>(_view, "descriptionTextfield.text");
    requirePart<rt::TextField>(_view, "characterCount")
        ->setText(ProfilePageParts::descriptionCounter(description->text(), MAX_CHARACTERS_FOR_DESCRIPTION));
}

// Uses the container that comes with the data, without looking the picture clip up again.
void OldEditProfileScreen::onPictureLoaded(
    const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container)
{
    ProfilePageParts::addProfilePicture(data, container);
}

void OldEditProfileScreen::renderTopNavigationButtonsForEdit()
{
    std::weak_ptr<OldEditProfileScreen> weak = weakSelf(this);
    // Needs the header, so it runs after the page is built. The screen holds both buttons, and
    // callbacks owning the screen in turn could keep it alive for good.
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

// Shared by the cancel button and the back key. Edits are dropped simply by not being saved, and
// without a game or a screen manager only the click is heard.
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
    // Typed text is lower-cased once more, so the name sent does not depend on the input having
    // done it. With no input the profile's name goes out exactly as stored, "Ann_1" staying
    // "Ann_1", or empty without a profile.
    std::string username = input ? rt::toLowerCase(input->text()) : (profile ? profile->userName().value_or("") : "");
    auto description = requirePart<rt::TextField>(_view, "descriptionTextfield.text");
    std::weak_ptr<OldEditProfileScreen> weak = weakSelf(this);
    // Success and failure both arrive in this callback, which shows them on the view. If the
    // screen is gone by then the outcome is not shown, though the update was already requested.
    profiles->updateProfile(_profileDetails, username, description->text())
        ->onResult([weak](const Either<Failure, rt::Value>& result) {
            if (auto self = weak.lock())
                ProfilePageParts::onSaveResult(result, self->_view);
        });
}

void OldEditProfileScreen::showComingSoon()
{
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showEditPicturePopup();
}

// The native input floats above the display list and its identifier is registered globally. Left
// registered, it would be returned unchanged, old text included, to the next screen asking for
// that identifier. A locked name has no input to dispose, hence the test.
void OldEditProfileScreen::onLeave()
{
    if (NativeText::getById(USERNAME_FIELD))
        NativeText::dispose(USERNAME_FIELD);
}

} // namespace brimble
