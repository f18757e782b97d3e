#include "ui/screens/AccountSettingsScreen.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/KivTextField.h"
#include "art/widgets/SendButton.h"
#include "async/Future.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimReminder.h"
#include "brimsdk/services/AccountService.h"
#include "logic/User.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SessionController.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/NativeApplication.h"
#include "core/translations/FontManager.h"
#include "ui/MobileUIUtils.h"
#include "ui/MovingNativeText.h"
#include "ui/NativeText.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "core/translations/TranslationManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/generic/ProfilePicture.h"
#include "core/seams/IScreenManager.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/popups/header/VipTimeUIManager.h"
#include "ui/scroll/ScrollController.h"
#include "ui/screens/ScreenArt.h"

namespace brimble {

namespace {

std::string withReward(const std::string& key)
{
    return UIUtils::replaceAll(
        TranslationManager::getText(key), "{n}", std::to_string(GameConstants::rewardForEmailValidation));
}

} // namespace

std::shared_ptr<AccountSettingsScreen> AccountSettingsScreen::create(const std::shared_ptr<User>& user)
{
    std::shared_ptr<AccountSettingsScreen> screen(new AccountSettingsScreen(user));
    std::weak_ptr<AccountSettingsScreen> weak = screen;
    screen->_addedListener = screen->addEventListener(rt::Event::ADDED_TO_STAGE, weak, [weak] {
        if (auto self = weak.lock())
            self->onAddedToStage();
    });
    return screen;
}

AccountSettingsScreen::AccountSettingsScreen(std::shared_ptr<User> user)
    : _user(std::move(user))
{
}

const rt::ClassInfo& AccountSettingsScreen::classInfo() const
{
    static const rt::ClassInfo& info = AbstractScreen::registerScreenClass(
        ScreenRegistry::instance().AccountSettingsScreen.qualifiedName, [] { return nullptr; });
    return info;
}

void AccountSettingsScreen::registerScreen(ScreenRegistry& registry)
{
    registry.AccountSettingsScreen.factory = [](const std::shared_ptr<User>& user) {
        auto screen = create(user);
        screen->classInfo();
        return screen;
    };
}

bool AccountSettingsScreen::hasEmail() const
{
    auto me = ScreenArt::platformUser();
    return me && me->account() && me->account()->emails() && me->account()->emails()->length() > 0;
}

void AccountSettingsScreen::onAddedToStage()
{
    // Leaving the stage gives up the back key, the scrolling, the VIP clock and the address field
    // (the password screen opens over this one and comes back to it): each arrival builds the page
    // afresh and takes them again.
    removeChildren();
    std::weak_ptr<AccountSettingsScreen> weak = std::static_pointer_cast<AccountSettingsScreen>(sharedDisplayObject());
    _removedListener = addEventListener(rt::Event::REMOVED_FROM_STAGE, weak, [weak] {
        if (auto self = weak.lock())
            self->onRemovedFromStage();
    });
    _keyListener = rt::NativeApplication::instance().addEventListener(
        rt::KeyboardEvent::KEY_DOWN, weak, [weak](rt::KeyboardEvent& event) {
            auto self = weak.lock();
            if (!self || event.keyCode != MobileUIUtils::BACK_KEY_CODE)
                return;
            self->onBackToSettingsPopUp();
            event.preventDefault();
        });

    if (UIUtils::stage)
        UIUtils::stage->setColor(0xE8F0F4);
    addChild(UIUtils::createDefaultBackground(0));
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    _header->setScaleX(s);
    _header->setScaleY(s);
    if (auto back = ScreenArt::child(_header, "backButton")) {
        back->addEventListener(rt::MouseEvent::CLICK, this, &AccountSettingsScreen::onBackToSettingsPopUp);
    }
    _header->setCacheAsBitmap(true);

    _scrollableContent = rt::Sprite::create();
    _scrollableContent->setScaleX(s);
    _scrollableContent->setScaleY(s);
    _accountSettings = SymbolLibrary::instance().createAs<rt::MovieClip>("AccountSettings");
    _accountSettings->gotoAndStop(hasEmail() ? "emailValidated" : "emailNotValidated");
    _accountSettings->setCacheAsBitmap(true);

    addChild(_scrollableContent);
    addChild(_header);
    _scrollableContent->setY(_header->height());
    _scrollableContent->addChild(_accountSettings);
    addChild(_header);

    Future<>::nextEvent(*this, rt::Event::ENTER_FRAME)->onSuccess([weak] {
        if (auto self = weak.lock())
            self->setupContent();
    });
    setupScrollController();
    renderHeader();
}

void AccountSettingsScreen::renderHeader()
{
    auto title = ScreenArt::child<rt::TextField>(_header, "headerText");
    if (title)
        TranslationManager::setText(title, "ACCOUNT_SETTINGS");
    if (auto back = ScreenArt::child(_header, "backButton"))
        back->addEventListener(rt::MouseEvent::CLICK, this, &AccountSettingsScreen::onBackToSettingsPopUp);
    if (title)
        title->setX(_header->width() / 2 - title->textWidth() / 2);
    _header->setCacheAsBitmap(true);
}

void AccountSettingsScreen::setupContent()
{
    if (!_accountSettings->stage())
        return;
    std::weak_ptr<AccountSettingsScreen> weak = std::static_pointer_cast<AccountSettingsScreen>(sharedDisplayObject());
    if (auto name = ScreenArt::child<rt::TextField>(_accountSettings, "userName"))
        FontManager::setFormatedText(name, _user ? _user->getLogin() : std::string());
    if (auto logout = ScreenArt::child(_accountSettings, "logOutBtn")) {
        logout->addEventListener(rt::MouseEvent::CLICK, this, &AccountSettingsScreen::onLogoutButtonClicked);
        if (auto label = ScreenArt::child<rt::TextField>(logout, "textfield"))
            TranslationManager::setText(label, "LOGOUT_BTN");
    }
    if (auto vip = ScreenArt::child<rt::MovieClip>(_accountSettings, "vipStatus"))
        VipTimeUIManager::registerVipMobileStatus(vip);
    if (auto image = ScreenArt::child(_accountSettings, "userImage")) {
        try {
            ProfilePicture::replaceMyPicture(image);
        } catch (const std::exception& error) {
            Logger::warn("AccountSettingsScreen", error.what());
        }
    }
    if (hasEmail())
        setUpVerified();
    else
        setUpNotVerified();
    if (auto connect = ScreenArt::child(_accountSettings, "connectFbBtn"))
        connect->addEventListener(rt::MouseEvent::CLICK, this, &AccountSettingsScreen::onFacebookLogin);
    const std::pair<const char*, const char*> labels[] {
        {"orTextfield", "OR"}, {"connectFbText", "CONNECT_WITH_FB"}, {"connectFbDescription", "CONNECT_WITH_FB_EXPLANATION"}};
    for (const auto& [name, key] : labels) {
        if (auto field = ScreenArt::child<rt::TextField>(_accountSettings, name))
            TranslationManager::setText(field, key);
    }
    // The button's label lies over it: a tap on the words is a tap on the button.
    if (auto label = ScreenArt::child<rt::TextField>(_accountSettings, "connectFbText"))
        label->setMouseEnabled(false);
    auto back = ScreenArt::child(_header, "backButton");
    auto title = ScreenArt::child<rt::TextField>(_header, "headerText");
    if (back && title) {
        title->setX(back->x() + back->width());
        title->setWidth(UIUtils::DEFAULT_WIDTH - title->x());
    }
}

void AccountSettingsScreen::setUpVerified()
{
    _accountSettings->gotoAndStop("emailValidated");
    auto me = ScreenArt::platformUser();
    if (auto field = ScreenArt::child<rt::TextField>(ScreenArt::child(_accountSettings, "emailTextField"), "text"))
        field->setText(me && me->account() && me->account()->emails() ? me->account()->emails()->at(0).toString() : "");
    const std::pair<const char*, const char*> labels[] {{"passwordLabel", "PASSWORD"}, {"emailEditLabel", "EDIT_EMAIL_IN_NATTERLY"}};
    for (const auto& [name, key] : labels) {
        if (auto field = ScreenArt::child<rt::TextField>(_accountSettings, name))
            TranslationManager::setText(field, key);
    }
    auto change = ScreenArt::child(_accountSettings, "changeBtn");
    if (auto label = ScreenArt::child<rt::TextField>(change, "textField"))
        TranslationManager::setText(label, "CHANGE_BTN");
    if (auto area = ScreenArt::child(_accountSettings, "transparentRect")) {
        area->setAlpha(0);
        area->addEventListener(rt::MouseEvent::CLICK, this, &AccountSettingsScreen::onNatterlyButtonClicked);
    }
    if (change)
        change->addEventListener(rt::MouseEvent::CLICK, this, &AccountSettingsScreen::onChangePassword);
}

void AccountSettingsScreen::setUpNotVerified()
{
    brim::AccountService::ReminderList reminders;
    try {
        reminders = brim::Brim::accountService().getCachedRemindersOfType(std::string("email"));
    } catch (const std::exception&) {
        Logger::warn("AccountSettingsScreen", "no platform account service for the pending addresses");
    }
    rt::Value properties = rt::Value::object({{"softKeyboardType", "email"}, {"returnKeyLabel", "default"}});
    // The restriction breaks input where the native field is known to be faulty.
    if (!NativeText::isBuggy())
        properties.set("restrict", "^ \r\n,");

    auto editable = ScreenArt::child<KivTextField>(_accountSettings, "emailTextFieldEditable");
    _textfieldReferenceForScrolling = editable ? editable->text : nullptr;
    if (_textfieldReferenceForScrolling) {
        emailTextField = MovingNativeText::replaceInstance(
            _textfieldReferenceForScrolling, std::string(ACCOUNT_SETTINGS_EMAIL_EDITABLE));
        emailTextField->setProperties(properties);
        emailTextField->assignFocus();
    }
    if (UIUtils::stage)
        UIUtils::stage->setFocus(nullptr);

    auto title = ScreenArt::child<rt::TextField>(_accountSettings, "validateEmailTitle");
    auto body = ScreenArt::child<rt::TextField>(_accountSettings, "validateEmailText");
    if (!reminders.empty()) {
        if (emailTextField)
            emailTextField->setText(reminders.back()->content().value_or(std::string()));
        if (title)
            TranslationManager::setText(title, "VALIDATE_EMAIL_TITLE");
        if (body)
            FontManager::setFormatedText(body, withReward("VALIDATION_EMAIL_SENT"));
    } else {
        if (emailTextField)
            emailTextField->setText("");
        if (title)
            TranslationManager::setText(title, "SET_UP_EMAIL_DUMMY_TITLE");
        if (body)
            FontManager::setFormatedText(body, withReward("SET_UP_EMAIL_DUMMY_DESC"));
    }
    if (auto label = ScreenArt::child<rt::TextField>(_accountSettings, "emailLabel"))
        TranslationManager::setText(label, "EMAIL_LABEL");
    auto send = ScreenArt::child(_accountSettings, "sendBtn");
    if (auto label = ScreenArt::child<rt::TextField>(send, "textField"))
        TranslationManager::setText(label, "SEND_BTN");
    std::weak_ptr<AccountSettingsScreen> weak = std::static_pointer_cast<AccountSettingsScreen>(sharedDisplayObject());
    if (emailTextField) {
        emailTextField->onChangeCallback = [weak] {
            if (auto self = weak.lock())
                self->onEmailChangeText();
        };
    }
    if (send)
        send->addEventListener(rt::MouseEvent::CLICK, this, &AccountSettingsScreen::onSendButtonClick);
}

void AccountSettingsScreen::onEmailChangeText()
{
    if (auto send = ScreenArt::child<SendButton>(_accountSettings, "sendBtn"))
        send->setDisable(!emailTextField || emailTextField->text().empty());
}

void AccountSettingsScreen::onSendButtonClick()
{
    ScreenArt::playClick();
    MobileAuthController* auth = MobileAuthController::instance();
    if (!auth || !emailTextField)
        return;
    if (auto send = ScreenArt::child<SendButton>(_accountSettings, "sendBtn"); send && send->disable())
        return;
    // Logged when the player asks for the e-mail, not each time the form is laid out.
    if (IGame* game = IGame::instance())
        game->logEvent("Action Account Settings Email Resent", rt::Value::null());
    std::weak_ptr<AccountSettingsScreen> weak = std::static_pointer_cast<AccountSettingsScreen>(sharedDisplayObject());
    auth->pairEmail(emailTextField->text())->onResult([weak](const Either<Failure, rt::Value>& result) {
        if (result.isRight()) {
            if (SessionController* session = SessionController::instance())
                session->backendProbablyUpdated = true;
            return;
        }
        auto self = weak.lock();
        if (self && result.left().toString() == "INVALID_EMAIL") {
            if (auto editable = ScreenArt::child<KivTextField>(self->_accountSettings, "emailTextFieldEditable"))
                editable->setWrongState();
        }
    });
}

void AccountSettingsScreen::setupScrollController()
{
    if (_scroll) {
        _scroll->removeScrollControll();
        removeEventListener(ScrollController::SCROLL_POSITION_CHANGE, _scrollListener);
    }
    _scroll = ScrollController::create();
    MobileUIUtils::setupVerticalScrollController(_scroll, _scrollableContent,
        std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), _header->height());
    std::weak_ptr<AccountSettingsScreen> weak = std::static_pointer_cast<AccountSettingsScreen>(sharedDisplayObject());
    _scrollListener = _scroll->addEventListener(ScrollController::SCROLL_POSITION_CHANGE, weak, [weak] {
        if (auto self = weak.lock())
            self->onScrollPositionChange();
    });
}

void AccountSettingsScreen::onScrollPositionChange()
{
    auto field = MovingNativeText::getById(ACCOUNT_SETTINGS_EMAIL_EDITABLE);
    if (!field || !_textfieldReferenceForScrolling)
        return;
    field->setY(_textfieldReferenceForScrolling->y());
    if (_scroll->speed().y == 0 && !_scroll->touchingScreen() && _scroll->movementStopped()) {
        field->render();
        field->unfreeze();
    } else {
        field->freeze(true);
    }
}

void AccountSettingsScreen::onRemovedFromStage()
{
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, _removedListener);
    if (_scroll) {
        _scroll->removeScrollControll();
        _scroll = nullptr;
    }
    rt::NativeApplication::instance().removeEventListener(rt::KeyboardEvent::KEY_DOWN, _keyListener);
    if (MovingNativeText::getById(ACCOUNT_SETTINGS_EMAIL_EDITABLE))
        MovingNativeText::dispose(ACCOUNT_SETTINGS_EMAIL_EDITABLE);
    emailTextField = nullptr;
    if (auto vip = ScreenArt::child<rt::MovieClip>(_accountSettings, "vipStatus"))
        VipTimeUIManager::unRegisterVipMobileStatus(vip);
}

void AccountSettingsScreen::onBackToSettingsPopUp()
{
    ScreenArt::playClick();
    if (MovingNativeText::getById(ACCOUNT_SETTINGS_EMAIL_EDITABLE))
        MovingNativeText::dispose(ACCOUNT_SETTINGS_EMAIL_EDITABLE);
    IGame* game = IGame::instance();
    if (game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void AccountSettingsScreen::onNatterlyButtonClicked()
{
    ScreenArt::playClick();
    MobileAppsUtil::launchNatterly("/profile/me");
}

void AccountSettingsScreen::onLogoutButtonClicked()
{
    ScreenArt::playClick();
    if (SessionController* session = SessionController::instance())
        session->askConfirmationForLogout();
}

void AccountSettingsScreen::onFacebookLogin()
{
    ScreenArt::playClick();
    if (MobileAuthController* auth = MobileAuthController::instance())
        auth->pairWithFacebook("Pair Facebok Account", "Account Settings Screen");
}

void AccountSettingsScreen::onChangePassword()
{
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    if (game && game->screenManager())
        game->screenManager()->showChangePasswordScreen();
}

} // namespace brimble
