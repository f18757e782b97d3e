/*
 * Builds the settings menu once and prepares it again on each arrival on the stage. create() runs
 * build(), which picks the art for the environment, puts in the player's picture, scales the parts
 * and attaches the tap handlers. onArrive() then lays the parts out, fills in the current name,
 * version, language and texts, and takes the back key, VIP status and scroller through
 * _subscriptions. Taps end in small handlers that pass on to a controller, the screen manager or a
 * web address.
 */
#include "ui/screens/SettingsScreen.h"

#include "art/SymbolLibrary.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/BrimSdkContext.h"
#include "brimsdk/anes/IAirCapabilities.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/SettingsController.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/net/Navigation.h"
#include "runtime/net/URLRequest.h"
#include "ui/MobileUIUtils.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/popups/header/VipTimeUIManager.h"
#include "ui/screens/ScreenArt.h"
#include "ui/scroll/ScrollController.h"

namespace brimble {

namespace {

// Turns an unset environment into an empty string, so build() can compare it without a separate
// check.
std::string environment()
{
    return brim::BrimSdkContext::environment().value_or(std::string());
}

} // namespace

std::shared_ptr<SettingsScreen> SettingsScreen::create()
{
    std::shared_ptr<SettingsScreen> screen(new SettingsScreen());
    // build() takes weak references to the screen, so it has to run after the shared_ptr owns the
    // object; in the constructor there would be no owner to refer to.
    screen->build();
    return screen;
}

const rt::ClassInfo& SettingsScreen::classInfo() const
{
    // The static is initialised on the first call and reused. The name and factory are the same as
    // in registerScreen(), so change both together.
    static const rt::ClassInfo& info
        = declareScreenClass(ScreenRegistry::instance().SettingsScreen.qualifiedName, nullptr, [] { return create(); });
    return info;
}

void SettingsScreen::registerScreen(ScreenRegistry& registry)
{
    // Known by name before the manager asks whether a screen is this one, without building one.
    declareScreenClass(registry.SettingsScreen.qualifiedName, nullptr, [] { return create(); });
    registry.SettingsScreen.factory = [] { return create(); };
}

void SettingsScreen::build()
{
    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    _scrollableContent = rt::Sprite::create();
    _scrollController = ScrollController::create();

    // The listeners hold the screen weakly. The screen owns the view, the view its buttons and the
    // buttons their listeners, so a strong reference here would close a circle and the screen
    // would never be freed.
    std::weak_ptr<SettingsScreen> weak = weakSelf(this);
    const std::string env = environment();
    // The environment is read once, here. A menu already built keeps its art and developer row if
    // the environment changes later; a new screen has to be created to see the change.
    const bool extra = env == brim::Brim::ENVIRONMENT_TEST || env == brim::Brim::ENVIRONMENT_STAGE;
    _view = SymbolLibrary::instance().createAs<rt::MovieClip>(extra ? "SettingsScreenExtra" : "SettingsView");
    if (auto button = part(_view, "interstitialsButton", "only the test and stage menus have the developer row")) {
        // The two environments share one button: in test it opens the interstitials, in stage it
        // is relabelled and shows the device model.
        if (env == brim::Brim::ENVIRONMENT_TEST) {
            button->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
                if (auto self = weak.lock())
                    self->showInterstitials();
            });
        } else if (env == brim::Brim::ENVIRONMENT_STAGE) {
            requirePart<rt::TextField>(button, "textfield")->setText("Device Model");
            button->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
                if (auto self = weak.lock())
                    self->showDeviceModel();
            });
        }
    }
    {
        // The placeholder is looked up outside the try block, so the catch below covers the
        // picture's replacement and not art that lacks the part.
        auto placeholder = requirePart(_view, "userPicture");
        // Without the platform library there is no picture of the player: the placeholder stays.
        try {
            _profilePicture = ProfilePicture::replaceMyPicture(placeholder);
        } catch (const std::exception& error) {
            Logger::warn("SettingsScreen", error.what());
            // The cast gives null if the placeholder is not a MovieClip; addClickListeners() skips
            // such an entry.
            _profilePicture = std::dynamic_pointer_cast<rt::MovieClip>(placeholder);
        }
    }

    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _header->setScaleX(s);
    _header->setScaleY(s);
    _scrollableContent->setScaleX(s);
    _scrollableContent->setScaleY(s);
    _scrollableContent->addChild(_view);
    // The padding takes its height from the content, so the view has to be added first; measured
    // before that, the height would not include the rows.
    _scrollableContent->addChild(UIUtils::createPaddingShape(_scrollableContent->height()));
    _header->setCacheAsBitmap(true);
    _view->setCacheAsBitmap(true);
    // Runs last because its table reads _header, _view and _profilePicture, all of which are set
    // above.
    addClickListeners();
}

std::string SettingsScreen::appVersion() const
{
    IGame* game = IGame::instance();
    std::string version = game ? game->appVersion() : std::string();
    // A premium build adds a suffix: version "4.2" is shown as "4.2 Ridu", otherwise as "4.2".
    return GameConstants::isPremium ? version + " Ridu" : version;
}

std::string SettingsScreen::currentLanguage() const
{
    // Looks up the display name of the current locale code, not the code itself. It is read on
    // each call, so a language chosen since the last visit shows on return.
    return TranslationManager::LOCALE_NAMES().get(TranslationManager::getCurrentLocale()).toString();
}

void SettingsScreen::onArrive()
{
    // Empties the screen up to the largest 32-bit index. The same screen arrives again after each
    // page opened from it, and without this another background would be stacked on every visit.
    removeChildren(0, 2147483647);
    addChild(UIUtils::createDefaultBackground(0));
    addChild(_header);
    addChild(_scrollableContent);
    // The content starts where the header ends. The header was scaled in build(), so the height
    // read here is the scaled one, and the scroller below is given the same value.
    _scrollableContent->setY(_header->height());
    // Registering and unregistering are handed over as a pair, so that the status clip registered
    // on this arrival can be released again when the stay ends.
    _subscriptions.enrol(requirePart<rt::MovieClip>(_view, "vipStatus"), &VipTimeUIManager::registerVipMobileStatus,
        &VipTimeUIManager::unRegisterVipMobileStatus);
    // Name, language and account mark can change while another page is open, so they are filled in
    // on each arrival and not in build().
    setupContent();
    localize();
    std::weak_ptr<SettingsScreen> weak = weakSelf(this);
    _subscriptions.backKey([weak](rt::KeyboardEvent&) {
        if (auto self = weak.lock())
            self->back();
    });
    MobileUIUtils::setupVerticalScrollController(_scrollController, _scrollableContent,
        std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), _header->height());
    // The cleanup captures its own shared_ptr, which keeps the scroller alive until its control
    // has been removed.
    _subscriptions.own([scroll = _scrollController] { scroll->removeScrollControll(); });
}

void SettingsScreen::setupContent()
{
    FontManager::setFormatedText(requirePart<rt::TextField>(_view, "versionNumber"), appVersion());
    IGame* game = IGame::instance();
    {
        // A long name is cut with "..." to its box rather than run under the picture.
        auto field = requirePart<rt::TextField>(_view, "userName");
        FontManager::setFormatedText(field, game ? game->getUserName().value_or(std::string()) : std::string());
        // Truncation measures the text in the field, so it has to follow the line that sets it.
        UIUtils::truncate(field);
    }
    {
        auto field = requirePart<rt::TextField>(_view, "languageBtn.language");
        FontManager::setFormatedText(field, currentLanguage());
        UIUtils::autosize(field);
    }
    {
        auto attention = requirePart(_view, "attentionSymbol");
        // Without a platform user or account there is nothing to read the mark from: it stays hidden.
        auto me = ScreenArt::platformUser();
        // The checks run left to right: the account and the profile are asked for only once there
        // is a user, and both are dereferenced below.
        if (!me || !me->account() || !me->profile()) {
            Logger::warn("SettingsScreen", "no platform user or account for the account row's mark");
            attention->setVisible(false);
        } else {
            const auto& emails = me->account()->emails();
            std::optional<std::string> facebookId = me->profile()->facebookID();
            // The mark shows when the player has neither an email nor a Facebook id. One email is
            // enough to hide it, and so is a non-empty Facebook id with no email at all.
            attention->setVisible((!emails || emails->length() == 0) && (!facebookId || facebookId->empty()));
        }
    }
}

void SettingsScreen::localize()
{
    // Pairs the name of a row in the art with its text key. The loop adds ".textfield" to the
    // first, so "helpBtn" leads to "helpBtn.textfield"; a new row needs an entry here and one in
    // addClickListeners().
    static const std::pair<const char*, const char*> rows[] {{"profileBtn", "MY_PROFILE_BTN"},
        {"accountBtn", "ACCOUNT_SETTINGS"}, {"languageBtn", "LANGUAGES_SETTINGS"},
        {"advancedBtn", "ADVANCED_SETTINGS_BTN"}, {"helpBtn", "HELP_SETTINGS"}, {"legalButton", "LEGAL_TERMS_TITLE"}};
    TranslationManager::setText(requirePart<rt::TextField>(_header, "headerText"), "SETTINGS");
    for (const auto& [row, key] : rows)
        TranslationManager::setText(requirePart<rt::TextField>(_view, std::string(row) + ".textfield"), key);
    TranslationManager::setText(requirePart<rt::TextField>(_view, "versionText"), "VERSION_LABEL");
}

void SettingsScreen::addClickListeners()
{
    std::weak_ptr<SettingsScreen> weak = weakSelf(this);
    // Table of tap targets and member functions. The picture and the profile row share one
    // handler, as do the attention mark and the account row, so a tap on either part of a pair
    // opens the same page.
    const std::pair<std::shared_ptr<rt::DisplayObject>, void (SettingsScreen::*)()> rows[] {
        {requirePart(_header, "backButton"), &SettingsScreen::back},
        {_profilePicture, &SettingsScreen::showUserProfile},
        {requirePart(_view, "profileBtn"), &SettingsScreen::showUserProfile},
        {requirePart(_view, "accountBtn"), &SettingsScreen::showAccountSettings},
        {requirePart(_view, "attentionSymbol"), &SettingsScreen::showAccountSettings},
        {requirePart(_view, "languageBtn"), &SettingsScreen::showLanguagesScreen},
        {requirePart(_view, "advancedBtn"), &SettingsScreen::showAdvancedSettings},
        {requirePart(_view, "helpBtn"), &SettingsScreen::showHelp},
        {requirePart(_view, "legalButton"), &SettingsScreen::showLegalTerms}};
    for (const auto& [target, handler] : rows) {
        if (!target)
            continue;
        // The target and handler change with each pass, so the handler is captured by value; the
        // weak reference is locked at the tap and the call dropped if the menu is gone.
        target->addEventListener(rt::MouseEvent::CLICK, weak, [weak, handler] {
            if (auto self = weak.lock())
                (self.get()->*handler)();
        });
    }
}

// Serves both the header's button and the back key, so the two sound and act alike.
void SettingsScreen::back()
{
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    if (game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void SettingsScreen::showUserProfile()
{
    ScreenArt::playClick();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showUserProfile();
}

void SettingsScreen::showAccountSettings()
{
    ScreenArt::playClick();
    if (SettingsController* settings = SettingsController::instance())
        settings->showAccountSettingsScreen();
}

void SettingsScreen::showLanguagesScreen()
{
    ScreenArt::playClick();
    if (SettingsController* settings = SettingsController::instance())
        settings->showSelectLocaleScreen();
}

void SettingsScreen::showAdvancedSettings()
{
    ScreenArt::playClick();
    if (SettingsController* settings = SettingsController::instance())
        settings->showAdvancedSettings();
}

void SettingsScreen::showHelp()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance())
        game->logEvent("Open Help", rt::Value::null());
    // Stands outside the check above: the help page opens even when there is no game to log the
    // event.
    rt::navigateToURL(rt::URLRequest(IGame::HELP_URL()));
}

void SettingsScreen::showLegalTerms()
{
    ScreenArt::playClick();
    if (SettingsController* settings = SettingsController::instance())
        settings->showLegalTermsScreen();
}

void SettingsScreen::showInterstitials()
{
    Logger::debug("SHOW INTERSTITIALS");
    if (SettingsController* settings = SettingsController::instance())
        settings->showInterstitials();
}

void SettingsScreen::showDeviceModel()
{
    brim::BrimANEManager* anes = brim::BrimSdkContext::anesOrNull();
    // The capabilities are asked for only if the extension manager exists. Without either, the
    // popup still opens, with an empty text.
    std::string model = anes && anes->airCapabilities() ? anes->airCapabilities()->getDeviceModel() : std::string();
    IGame* game = IGame::instance();
    if (game && game->screenManager())
        game->screenManager()->showOneButtonPopup("Device Model", model, nullptr, "", false, false);
}

} // namespace brimble
