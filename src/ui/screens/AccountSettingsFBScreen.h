#pragma once

#include "ui/screens/GenericScreen.h"

namespace brimble {

class User;
struct ScreenRegistry;

// The account page of a player signed in with the social network: picture, name, VIP state and
// address, editing in the companion messaging app, and log-out.
class AccountSettingsFBScreen : public GenericScreen {
public:
    static std::shared_ptr<AccountSettingsFBScreen> create(const std::shared_ptr<User>& user);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

protected:
    explicit AccountSettingsFBScreen(std::shared_ptr<User> user);
    void setup() override;

private:
    void onNatterlyButtonClicked();
    void onLogoutButtonClicked();

    std::shared_ptr<User> _user;
};

} // namespace brimble
