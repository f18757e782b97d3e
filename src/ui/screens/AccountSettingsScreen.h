#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <string_view>

namespace rt {
class MovieClip;
class TextField;
} // namespace rt

namespace brimble {

class MovingNativeText;
class ScrollController;
class User;
struct ScreenRegistry;

// The account page of a player not using a social-network session: name, picture, VIP state, the
// e-mail address (shown when the account has one, else a form that pairs one), the social-network
// connection and log-out.
class AccountSettingsScreen : public Screen {
public:
    static constexpr std::string_view ACCOUNT_SETTINGS_EMAIL_EDITABLE = "ACCOUNT_SETTINGS_EMAIL_EDITABLE";

    static std::shared_ptr<AccountSettingsScreen> create(const std::shared_ptr<User>& user);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    const std::shared_ptr<rt::MovieClip>& accountSettings() const { return _accountSettings; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<ScrollController>& scroll() const { return _scroll; }

private:
    explicit AccountSettingsScreen(std::shared_ptr<User> user);
    void onArrive() override;
    void onLeave() override;
    void setupContent();
    void setUpVerified();
    void setUpNotVerified();
    void askForConfirmedAddresses();
    void onAddressesAnswered();
    void onSendButtonClick();
    void setupScrollController();
    void onScrollPositionChange();
    void onBackToSettingsPopUp();
    void onNatterlyButtonClicked();
    void onLogoutButtonClicked();
    void onFacebookLogin();
    void onChangePassword();
    void renderHeader();
    void onEmailChangeText();
    bool hasEmail() const;

    std::shared_ptr<User> _user;
    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::shared_ptr<ScrollController> _scroll;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::MovieClip> _accountSettings;
    std::shared_ptr<MovingNativeText> emailTextField;
    std::shared_ptr<rt::TextField> _textfieldReferenceForScrolling;
};

} // namespace brimble
