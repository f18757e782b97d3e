/*
 * Lays out the account page of one User on the "AccountSettings" art, inside the page that
 * GenericScreen supplies. The registered factory makes the screen, which keeps the user; setup()
 * then scales the art, fills in name, address and labels, hides the parts with no use here and
 * connects the two tap areas. Click handlers reach the screen through a weak pointer, and
 * _subscriptions holds both the clicks and the VIP clock. The header must exist before setup()
 * runs, because the art is placed below it.
 */
#include "ui/screens/AccountSettingsFBScreen.h"

#include "art/SymbolLibrary.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "core/display/BrimUtil.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/SessionController.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/popups/header/VipTimeUIManager.h"
#include "ui/screens/ScreenArt.h"

namespace brimble {

std::shared_ptr<AccountSettingsFBScreen> AccountSettingsFBScreen::create(const std::shared_ptr<User>& user)
{
    std::shared_ptr<AccountSettingsFBScreen> screen(new AccountSettingsFBScreen(user));
    return screen;
}

AccountSettingsFBScreen::AccountSettingsFBScreen(std::shared_ptr<User> user)
    : _user(std::move(user))
{
    _headerText = TranslationManager::getText("ACCOUNT_SETTINGS");
}

const rt::ClassInfo& AccountSettingsFBScreen::classInfo() const
{
    // The declaration runs on the first call; later calls return the same reference.
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().AccountSettingsFBScreen.qualifiedName, nullptr, [] { return nullptr; });
    return info;
}

void AccountSettingsFBScreen::registerScreen(ScreenRegistry& registry)
{
    registry.AccountSettingsFBScreen.factory = [](const std::shared_ptr<User>& user) {
        auto screen = create(user);
        // Called for its effect: making the first screen also declares the class.
        screen->classInfo();
        return screen;
    };
}

void AccountSettingsFBScreen::setup()
{
    _screen = SymbolLibrary::instance().createAs<rt::MovieClip>("AccountSettings");
    // One factor for both axes keeps the proportions: a stage twice as wide as DEFAULT_WIDTH gives
    // 2.
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _screen->setScaleX(s);
    _screen->setScaleY(s);
    _screen->setY(_header->height() + 10);

    std::shared_ptr<brim::BrimMe> me = ScreenArt::platformUser();
    // The name needs both the platform user and its profile; if either is missing the field is
    // left empty.
    FontManager::setFormatedText(requirePart<rt::TextField>(_screen, "userName"),
        me && me->profile() ? BrimUtil::getBrimDisplayName(me->profile().get()) : "");
    // A missing address box is tolerated here, unlike the parts fetched with requirePart, and a
    // missing user gives an empty address.
    if (auto email = part<rt::TextField>(_screen, "emailText.text", "the address box of the art is a bare clip"))
        FontManager::setFormatedText(email, _user ? _user->getEmail() : std::string());
    TranslationManager::setText(requirePart<rt::TextField>(_screen, "emailLabel"), "EMAIL_LABEL");
    TranslationManager::setText(requirePart<rt::TextField>(_screen, "emailEditLabel"), "EMAIL_EDIT_NATTERLY");
    TranslationManager::setText(requirePart<rt::TextField>(_screen, "logOutBtn.textfield"), "LOGOUT_BTN");

    // The art is the one of the ordinary account screen: a player signed in through the social network
    // has no password to change and is connected already, and nothing else here is edited.
    for (const char* unused :
        {"passwordLabel", "changeBtn", "orTextfield", "connectFbBtn", "connectFbText", "connectFbDescription"}) {
        requirePart(_screen, unused)->setVisible(false);
    }

    std::weak_ptr<AccountSettingsFBScreen> weak = weakSelf(this);
    auto area = requirePart(_screen, "transparentRect");
    // Zero alpha hides the area but keeps it tappable, which setVisible(false) would not.
    area->setAlpha(0);
    _subscriptions.click(area, [weak] {
        ScreenArt::playClick();
        if (auto self = weak.lock())
            self->onNatterlyButtonClicked();
    });
    _subscriptions.click(requirePart(_screen, "logOutBtn"), [weak] {
        ScreenArt::playClick();
        if (auto self = weak.lock())
            self->onLogoutButtonClicked();
    });
    // Built anew on each stay, so the clock has this stay's clip until the stay ends.
    _subscriptions.enrol(requirePart<rt::MovieClip>(_screen, "vipStatus"), &VipTimeUIManager::registerVipMobileStatus,
        &VipTimeUIManager::unRegisterVipMobileStatus);
    // A failure here costs the page its picture and leaves a warning; the rest of the setup
    // stands.
    try {
        ProfilePicture::replaceMyPicture(requirePart(_screen, "userImage"));
    } catch (const std::exception& error) {
        Logger::warn("AccountSettingsFBScreen", error.what());
    }
}

void AccountSettingsFBScreen::onNatterlyButtonClicked()
{
    MobileAppsUtil::launchNatterly("/profile/me");
}

void AccountSettingsFBScreen::onLogoutButtonClicked()
{
    // Without a session the tap has no effect beyond its sound.
    if (SessionController* session = SessionController::instance())
        session->askConfirmationForLogout();
}

} // namespace brimble
