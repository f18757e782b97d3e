/*
 * Declares a screen that is built through create() and shares its view, inputs, buttons and scroll
 * controller through read-only accessors. The work of showing and clearing the page hangs on the
 * private onArrive() and onLeave() overrides, while onScrollPositionChange() is public so that it
 * can be called from outside as the page moves.
 */
#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <memory>

namespace rt {
class BitmapData;
class MovieClip;
class TextField;
} // namespace rt

namespace brim {
class BrimMe;
}

namespace brimble {

class MovingNativeText;
class ProfileDetails;
class ScrollController;
class User;
struct ScreenRegistry;

// The signed-in player's profile editor while the messaging app is out: user name (when the account
// may change it), first and last name, the location and picture (both edited in the messaging app,
// whose popup a tap opens) and the description with its counter, in a page that scrolls.
class EditProfileScreen : public Screen {
public:
    // A longer description is cut to this length: 180 characters come in as 150 and the counter
    // reads "150/150".
    static constexpr int MAX_CHARACTERS_FOR_DESCRIPTION = 150;
    // The ids under which MovingNativeText::getById() finds the name inputs; an id finds nothing
    // once the screen has left the stage.
    static constexpr const char* USERNAME_FIELD = "EditProfileScreen.usernameTextField";
    static constexpr const char* FIRSTNAME_FIELD = "EditProfileScreen.firstnameTextField";
    static constexpr const char* LASTNAME_FIELD = "EditProfileScreen.lastnameTextField";

    // `profileDetails` may be null: the editor then opens with an empty description.
    static std::shared_ptr<EditProfileScreen> create(const std::shared_ptr<ProfileDetails>& profileDetails,
        const std::shared_ptr<User>& user, const std::shared_ptr<brim::BrimMe>& brimUser);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    // The accessors return references to the members, so copy the pointer if it has to outlive the
    // screen.
    const std::shared_ptr<rt::MovieClip>& view() const { return _view; }
    // Null when the account may not change its user name, so check it before use.
    const std::shared_ptr<MovingNativeText>& usernameInput() const { return _usernameNt; }
    const std::shared_ptr<MovingNativeText>& firstnameInput() const { return _firstnameNt; }
    const std::shared_ptr<MovingNativeText>& lastnameInput() const { return _lastnameNt; }
    const std::shared_ptr<rt::MovieClip>& saveButton() const { return _saveButton; }
    const std::shared_ptr<rt::MovieClip>& cancelButton() const { return _cancelButton; }
    const std::shared_ptr<ScrollController>& scrollController() const { return _scrollController; }
    // Freezes the name inputs into pictures while the page is moving and makes them live again
    // when it finds the page at rest.
    void onScrollPositionChange();

private:
    EditProfileScreen(const std::shared_ptr<ProfileDetails>& profileDetails, const std::shared_ptr<User>& user,
        const std::shared_ptr<brim::BrimMe>& brimUser);
    void onArrive() override;
    void onLeave() override;
    void setupScrollController();
    void setupContent();
    void onNatterlyFeatureClick();
    void onTextChanged();
    void onPictureLoaded(
        const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container);
    void renderTopNavigationButtonsForEdit();
    void cancelEditProfile();
    void saveEditProfile();

    std::shared_ptr<MovingNativeText> _usernameNt;
    std::shared_ptr<MovingNativeText> _firstnameNt;
    std::shared_ptr<MovingNativeText> _lastnameNt;
    std::shared_ptr<ProfileDetails> _profileDetails;
    std::shared_ptr<User> _user;
    std::shared_ptr<brim::BrimMe> _brimUser;
    std::shared_ptr<rt::MovieClip> _cancelButton;
    std::shared_ptr<rt::MovieClip> _saveButton;
    std::shared_ptr<rt::MovieClip> _view;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::shared_ptr<ScrollController> _scrollController;
    bool _isAlreadyDrawn {false};
};

} // namespace brimble
