/*
 * Declares a profile editing screen that is built from a profile, a user and a player account and
 * keeps shared ownership of all three. The constructor is private, so outside code gets an
 * instance through create(). Arrival and leaving are private overrides, reached through the Screen
 * base by virtual dispatch and not by a direct call on this type.
 */
#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <memory>

namespace rt {
// Forward declarations are enough here because these types appear only inside shared_ptr and
// references; code that uses their members must include the full headers.
class BitmapData;
class MovieClip;
} // namespace rt

namespace brim {
class BrimMe;
}

namespace brimble {

class NativeText;
class ProfileDetails;
class User;
struct ScreenRegistry;

// The profile editor from before the messaging app: user name (when the account may change it) and
// the description with its counter, on one page; the picture and the location are not edited here.
class OldEditProfileScreen : public Screen {
public:
    static constexpr int MAX_CHARACTERS_FOR_DESCRIPTION = 150;
    static constexpr int MAX_CHARACTERS_FOR_USERNAME = 25;
    static constexpr const char* USERNAME_FIELD = "EditProfileView.usernameTextField";

    static std::shared_ptr<OldEditProfileScreen> create(const std::shared_ptr<ProfileDetails>& profileDetails,
        const std::shared_ptr<User>& user, const std::shared_ptr<brim::BrimMe>& brimUser);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    // Both accessors return a reference to the member itself, so copy the pointer to keep the clip
    // beyond the screen's lifetime. It is null while nothing has been assigned.
    const std::shared_ptr<rt::MovieClip>& view() const { return _view; }
    const std::shared_ptr<rt::MovieClip>& saveButton() const { return _saveButton; }

private:
    OldEditProfileScreen(const std::shared_ptr<ProfileDetails>& profileDetails, const std::shared_ptr<User>& user,
        const std::shared_ptr<brim::BrimMe>& brimUser);
    void onArrive() override;
    void onLeave() override;
    void setupContent();
    void onTextChanged();
    void onPictureLoaded(
        const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container);
    void renderTopNavigationButtonsForEdit();
    void cancelEditProfile();
    void saveEditProfile();
    void showComingSoon();

    std::shared_ptr<ProfileDetails> _profileDetails;
    std::shared_ptr<User> _user;
    std::shared_ptr<brim::BrimMe> _brimUser;
    std::shared_ptr<rt::MovieClip> _cancelButton;
    std::shared_ptr<rt::MovieClip> _saveButton;
    std::shared_ptr<rt::MovieClip> _view;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::Sprite> _scrollableContent;
    bool _isAlreadyDrawn {false};
};

} // namespace brimble
