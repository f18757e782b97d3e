#include "ui/screens/AccountSettingsFBScreen.h"

#include "core/display/BrimUtil.h"
#include "core/log/Logger.h"
#include "art/SymbolLibrary.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "logic/User.h"
#include "logic/controller/SessionController.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "core/translations/FontManager.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "core/translations/TranslationManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/popups/header/VipTimeUIManager.h"
#include "ui/screens/ScreenArt.h"

namespace brimble {

std::shared_ptr<AccountSettingsFBScreen> AccountSettingsFBScreen::create(const std::shared_ptr<User>& user)
{
    std::shared_ptr<AccountSettingsFBScreen> screen(new AccountSettingsFBScreen(user));
    screen->attachLifecycle();
    return screen;
}

AccountSettingsFBScreen::AccountSettingsFBScreen(std::shared_ptr<User> user)
    : _user(std::move(user))
{
    _headerText = TranslationManager::getText("ACCOUNT_SETTINGS");
}

const rt::ClassInfo& AccountSettingsFBScreen::classInfo() const
{
    static const rt::ClassInfo& info = AbstractScreen::registerScreenClass(
        ScreenRegistry::instance().AccountSettingsFBScreen.qualifiedName, [] { return nullptr; });
    return info;
}

void AccountSettingsFBScreen::registerScreen(ScreenRegistry& registry)
{
    registry.AccountSettingsFBScreen.factory = [](const std::shared_ptr<User>& user) {
        auto screen = create(user);
        screen->classInfo();
        return screen;
    };
}

void AccountSettingsFBScreen::setup()
{
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("AccountSettings");
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _screen->setScaleX(s);
    _screen->setScaleY(s);
    _screen->setY(_header->height() + 10);

    std::shared_ptr<brim::BrimMe> me = ScreenArt::platformUser();
    if (auto name = ScreenArt::child<rt::TextField>(_screen, "userName"))
        FontManager::setFormatedText(name, me && me->profile() ? BrimUtil::getBrimDisplayName(me->profile().get()) : "");
    if (auto email = ScreenArt::child<rt::TextField>(ScreenArt::child(_screen, "emailText"), "text"))
        FontManager::setFormatedText(email, _user ? _user->getEmail() : std::string());
    if (auto label = ScreenArt::child<rt::TextField>(_screen, "emailLabel"))
        TranslationManager::setText(label, "EMAIL_LABEL");
    if (auto label = ScreenArt::child<rt::TextField>(_screen, "emailEditLabel"))
        TranslationManager::setText(label, "EMAIL_EDIT_NATTERLY");
    if (auto label = ScreenArt::child<rt::TextField>(ScreenArt::child(_screen, "logOutBtn"), "textfield"))
        TranslationManager::setText(label, "LOGOUT_BTN");

    // The art is the one of the ordinary account screen: a player signed in through the social network
    // has no password to change and is connected already, and nothing else here is edited.
    for (const char* unused :
        {"passwordLabel", "changeBtn", "orTextfield", "connectFbBtn", "connectFbText", "connectFbDescription"}) {
        if (auto child = ScreenArt::child(_screen, unused))
            child->setVisible(false);
    }

    std::weak_ptr<AccountSettingsFBScreen> weak = std::static_pointer_cast<AccountSettingsFBScreen>(sharedDisplayObject());
    if (auto area = ScreenArt::child<rt::InteractiveObject>(_screen, "transparentRect")) {
        area->setAlpha(0);
        UIUtils::addClickListener(area, [weak](const std::shared_ptr<rt::InteractiveObject>&) {
            if (auto self = weak.lock())
                self->onNatterlyButtonClicked();
        });
    }
    if (auto logout = ScreenArt::child<rt::InteractiveObject>(_screen, "logOutBtn")) {
        UIUtils::addClickListener(logout, [weak](const std::shared_ptr<rt::InteractiveObject>&) {
            if (auto self = weak.lock())
                self->onLogoutButtonClicked();
        });
    }
    if (auto vip = ScreenArt::child<rt::MovieClip>(_screen, "vipStatus"))
        VipTimeUIManager::registerVipMobileStatus(vip);
    if (auto image = ScreenArt::child(_screen, "userImage")) {
        try {
            ProfilePicture::replaceMyPicture(image);
        } catch (const std::exception& error) {
            Logger::warn("AccountSettingsFBScreen", error.what());
        }
    }
}

void AccountSettingsFBScreen::onNatterlyButtonClicked() { MobileAppsUtil::launchNatterly("/profile/me"); }

void AccountSettingsFBScreen::onLogoutButtonClicked()
{
    if (SessionController* session = SessionController::instance())
        session->askConfirmationForLogout();
}

void AccountSettingsFBScreen::onRemovedFromStage(rt::Event& event)
{
    GenericScreen::onRemovedFromStage(event);
    if (auto vip = ScreenArt::child<rt::MovieClip>(_screen, "vipStatus"))
        VipTimeUIManager::unRegisterVipMobileStatus(vip);
}

} // namespace brimble
