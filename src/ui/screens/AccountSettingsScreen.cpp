/*
 * Shows a user's account page in one of two layouts of the same art: the confirmed e-mail address,
 * or a form that sends an address to be paired. onArrive() builds the display tree and starts the
 * scrolling, then leaves the filling to setupContent() on the next frame event, which picks
 * setUpVerified() or setUpNotVerified() by hasEmail(). The form's native text field is shared
 * through its id by the layout, scrolling and leaving code, and must be disposed of whenever the
 * form goes away. Replies that arrive later hold the screen weakly, so they cannot keep it alive.
 */
#include "ui/screens/AccountSettingsScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/KivTextField.h"
#include "art/widgets/SendButton.h"
#include "async/Future.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimReminder.h"
#include "brimsdk/services/AccountService.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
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
#include "ui/MobileUIUtils.h"
#include "ui/MovingNativeText.h"
#include "ui/NativeText.h"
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

// Puts the reward into the translated text after the lookup: with a reward of 10, "Get {n}"
// becomes "Get 10".
std::string withReward(const std::string& key)
{
    return UIUtils::replaceAll(
        TranslationManager::getText(key), "{n}", std::to_string(GameConstants::rewardForEmailValidation));
}

} // namespace

std::shared_ptr<AccountSettingsScreen> AccountSettingsScreen::create(const std::shared_ptr<User>& user)
{
    return std::shared_ptr<AccountSettingsScreen>(new AccountSettingsScreen(user));
}

AccountSettingsScreen::AccountSettingsScreen(std::shared_ptr<User> user)
    : _user(std::move(user))
{
}

const rt::ClassInfo& AccountSettingsScreen::classInfo() const
{
    // Declared once, on the first call; the reference is kept for later calls.
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().AccountSettingsScreen.qualifiedName, nullptr, [] { return nullptr; });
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
    // Any link of this chain may be missing before the platform account is known; that counts as
    // having no address, so the form is shown.
    auto me = ScreenArt::platformUser();
    return me && me->account() && me->account()->emails() && me->account()->emails()->length() > 0;
}

void AccountSettingsScreen::onArrive()
{
    // Leaving the stage gives up the back key, the scrolling, the VIP clock and the address field
    // (the password screen opens over this one and comes back to it): each arrival builds the page
    // afresh and takes them again.
    removeChildren();
    std::weak_ptr<AccountSettingsScreen> weak = weakSelf(this);
    _subscriptions.listen(
        rt::NativeApplication::instance(), rt::KeyboardEvent::KEY_DOWN, [weak](rt::KeyboardEvent& event) {
            auto self = weak.lock();
            // Other keys pass through untouched, so typing in the address field is not disturbed.
            if (!self || event.keyCode != MobileUIUtils::BACK_KEY_CODE)
                return;
            self->onBackToSettingsPopUp();
            // The key has been used here, so the platform's own back action must not follow.
            event.preventDefault();
        });

    if (UIUtils::stage)
        UIUtils::stage->setColor(0xE8F0F4);
    addChild(UIUtils::createDefaultBackground(0));
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("MoreHeader");
    _header->setScaleX(s);
    _header->setScaleY(s);
    requirePart(_header, "backButton")
        ->addEventListener(rt::MouseEvent::CLICK, this, &AccountSettingsScreen::onBackToSettingsPopUp);
    _header->setCacheAsBitmap(true);

    _scrollableContent = rt::Sprite::create();
    _scrollableContent->setScaleX(s);
    _scrollableContent->setScaleY(s);
    _accountSettings = SymbolLibrary::instance().createAs<rt::MovieClip>("AccountSettings");
    // The named parts differ between the two frames, so the frame is set before the parts are
    // looked up in setupContent().
    _accountSettings->gotoAndStop(hasEmail() ? "emailValidated" : "emailNotValidated");
    _accountSettings->setCacheAsBitmap(true);

    addChild(_scrollableContent);
    // Added after the content, so the header lies on top and scrolled content passes beneath it.
    addChild(_header);
    // Read after the header was scaled, so the content starts at the header's lower edge as shown
    // on the stage.
    _scrollableContent->setY(_header->height());
    _scrollableContent->addChild(_accountSettings);
    addChild(_header);

    // The page is still unfilled when onArrive() returns. The screen may be gone or off the stage
    // by the next frame, hence the weak pointer here and the stage check in setupContent().
    Future<>::nextEvent(*this, rt::Event::ENTER_FRAME)->onSuccess([weak] {
        if (auto self = weak.lock())
            self->setupContent();
    });
    // Needs the header and the scrollable content made above: one gives the top offset, the other
    // is what moves.
    setupScrollController();
    renderHeader();
    askForConfirmedAddresses();
}

void AccountSettingsScreen::askForConfirmedAddresses()
{
    // The validation link is followed outside the game, which hears nothing of it: while an
    // address waits, the account is asked again, so that the page does not keep asking for a
    // validation already done until the next start.
    if (hasEmail())
        return;
    try {
        auto& accounts = brim::Brim::accountService();
        // No reminder means no address is waiting, so there is nothing a fresh answer could
        // confirm and no request is made.
        if (accounts.getCachedRemindersOfType(std::string("email")).empty())
            return;
        std::weak_ptr<AccountSettingsScreen> weak = weakSelf(this);
        // The answer itself is not passed on: onAddressesAnswered() asks hasEmail() again. A
        // failed request leaves the form as it is.
        accounts.getMe()->onSuccess([weak] {
            if (auto self = weak.lock())
                self->onAddressesAnswered();
        });
    } catch (const std::exception&) {
        Logger::warn("AccountSettingsScreen", "no platform account service to ask for the confirmed addresses");
    }
}

void AccountSettingsScreen::onAddressesAnswered()
{
    // A page not laid out yet takes the validated layout by itself; one that left the stage
    // is laid out afresh on its next stay.
    if (!arrived() || !hasEmail() || !emailTextField)
        return;
    // The native field goes before the layout changes, since its placeholder belongs to the form
    // and not to the validated frame.
    if (MovingNativeText::getById(ACCOUNT_SETTINGS_EMAIL_EDITABLE))
        MovingNativeText::dispose(ACCOUNT_SETTINGS_EMAIL_EDITABLE);
    // Clearing both references also disarms the form's other paths: onSendButtonClick() and
    // onScrollPositionChange() return early when theirs is null.
    emailTextField = nullptr;
    _textfieldReferenceForScrolling = nullptr;
    setUpVerified();
}

void AccountSettingsScreen::renderHeader()
{
    auto title = requirePart<rt::TextField>(_header, "headerText");
    TranslationManager::setText(title, "ACCOUNT_SETTINGS");
    requirePart(_header, "backButton")
        ->addEventListener(rt::MouseEvent::CLICK, this, &AccountSettingsScreen::onBackToSettingsPopUp);
    title->setX(_header->width() / 2 - title->textWidth() / 2);
    _header->setCacheAsBitmap(true);
}

void AccountSettingsScreen::setupContent()
{
    // The page left the stage before the frame came. Stopping here keeps the VIP clock and the
    // native field from being taken for a page nobody sees; the next arrival fills a new one.
    if (!_accountSettings->stage())
        return;
    FontManager::setFormatedText(
        requirePart<rt::TextField>(_accountSettings, "userName"), _user ? _user->getLogin() : std::string());
    auto logout = requirePart(_accountSettings, "logOutBtn");
    logout->addEventListener(rt::MouseEvent::CLICK, this, &AccountSettingsScreen::onLogoutButtonClicked);
    TranslationManager::setText(requirePart<rt::TextField>(logout, "textfield"), "LOGOUT_BTN");
    // Registering and unregistering are handed over as a pair, so the clock lets go of this clip
    // when the stay ends.
    _subscriptions.enrol(requirePart<rt::MovieClip>(_accountSettings, "vipStatus"),
        &VipTimeUIManager::registerVipMobileStatus, &VipTimeUIManager::unRegisterVipMobileStatus);
    // The picture is optional: a failure is logged, and the layout choice and the listeners below
    // still follow.
    try {
        ProfilePicture::replaceMyPicture(requirePart(_accountSettings, "userImage"));
    } catch (const std::exception& error) {
        Logger::warn("AccountSettingsScreen", error.what());
    }
    // Asked again rather than remembered from onArrive(), because the account may have changed
    // since then.
    if (hasEmail())
        setUpVerified();
    else
        setUpNotVerified();
    requirePart(_accountSettings, "connectFbBtn")
        ->addEventListener(rt::MouseEvent::CLICK, this, &AccountSettingsScreen::onFacebookLogin);
    const std::pair<const char*, const char*> labels[] {{"orTextfield", "OR"}, {"connectFbText", "CONNECT_WITH_FB"},
        {"connectFbDescription", "CONNECT_WITH_FB_EXPLANATION"}};
    for (const auto& [name, key] : labels)
        TranslationManager::setText(requirePart<rt::TextField>(_accountSettings, name), key);
    // The button's label lies over it: a tap on the words is a tap on the button.
    requirePart<rt::TextField>(_accountSettings, "connectFbText")->setMouseEnabled(false);
    auto back = requirePart(_header, "backButton");
    auto title = requirePart<rt::TextField>(_header, "headerText");
    // Replaces the centred position from renderHeader(): the title starts at the button's right
    // edge and takes the rest of the design width. A button at x 10 that is 90 wide puts the title
    // at 100, with DEFAULT_WIDTH - 100 left for it.
    title->setX(back->x() + back->width());
    title->setWidth(UIUtils::DEFAULT_WIDTH - title->x());
}

void AccountSettingsScreen::setUpVerified()
{
    // Needed when the call comes from onAddressesAnswered(), where the art still stands on the
    // form's frame; the parts below are looked up on this one.
    _accountSettings->gotoAndStop("emailValidated");
    auto me = ScreenArt::platformUser();
    // Shows the first address. Both callers have checked hasEmail(), which is what makes at(0)
    // valid: the condition here tests for a missing list, not for an empty one.
    requirePart<rt::TextField>(_accountSettings, "emailTextField.text")
        ->setText(me && me->account() && me->account()->emails() ? me->account()->emails()->at(0).toString() : "");
    const std::pair<const char*, const char*> labels[] {
        {"passwordLabel", "PASSWORD"}, {"emailEditLabel", "EDIT_EMAIL_IN_NATTERLY"}};
    for (const auto& [name, key] : labels)
        TranslationManager::setText(requirePart<rt::TextField>(_accountSettings, name), key);
    auto change = requirePart(_accountSettings, "changeBtn");
    TranslationManager::setText(requirePart<rt::TextField>(change, "textField"), "CHANGE_BTN");
    auto area = requirePart(_accountSettings, "transparentRect");
    // Invisible but still tappable; hiding it with setVisible(false) would lose the click.
    area->setAlpha(0);
    area->addEventListener(rt::MouseEvent::CLICK, this, &AccountSettingsScreen::onNatterlyButtonClicked);
    change->addEventListener(rt::MouseEvent::CLICK, this, &AccountSettingsScreen::onChangePassword);
}

void AccountSettingsScreen::setUpNotVerified()
{
    // Stays empty when the service throws, so that case falls into the same branch as having no
    // pending address.
    brim::AccountService::ReminderList reminders;
    try {
        reminders = brim::Brim::accountService().getCachedRemindersOfType(std::string("email"));
    } catch (const std::exception&) {
        Logger::warn("AccountSettingsScreen", "no platform account service for the pending addresses");
    }
    // The leading caret in the restriction below means "everything except": spaces, line breaks
    // and commas cannot be typed.
    rt::Value properties = rt::Value::object({{"softKeyboardType", "email"}, {"returnKeyLabel", "default"}});
    // The restriction breaks input where the native field is known to be faulty.
    if (!NativeText::isBuggy())
        properties.set("restrict", "^ \r\n,");

    // The art's own text field serves as the placeholder. It is kept after the native field
    // replaces it, because scrolling reads the vertical position from it.
    _textfieldReferenceForScrolling = requirePart<KivTextField>(_accountSettings, "emailTextFieldEditable")->text;
    if (_textfieldReferenceForScrolling) {
        emailTextField = MovingNativeText::replaceInstance(
            _textfieldReferenceForScrolling, std::string(ACCOUNT_SETTINGS_EMAIL_EDITABLE));
        emailTextField->setProperties(properties);
        emailTextField->assignFocus();
    }
    if (UIUtils::stage)
        UIUtils::stage->setFocus(nullptr);

    auto title = requirePart<rt::TextField>(_accountSettings, "validateEmailTitle");
    auto body = requirePart<rt::TextField>(_accountSettings, "validateEmailText");
    if (!reminders.empty()) {
        // The last reminder in the list supplies the address to prefill; a reminder without
        // content gives an empty field.
        if (emailTextField)
            emailTextField->setText(reminders.back()->content().value_or(std::string()));
        TranslationManager::setText(title, "VALIDATE_EMAIL_TITLE");
        FontManager::setFormatedText(body, withReward("VALIDATION_EMAIL_SENT"));
        TranslationManager::adjustLocalizedTextfield(body, false);
    } else {
        if (emailTextField)
            emailTextField->setText("");
        TranslationManager::setText(title, "SET_UP_EMAIL_DUMMY_TITLE");
        FontManager::setFormatedText(body, withReward("SET_UP_EMAIL_DUMMY_DESC"));
        TranslationManager::adjustLocalizedTextfield(body, false);
    }
    TranslationManager::setText(requirePart<rt::TextField>(_accountSettings, "emailLabel"), "EMAIL_LABEL");
    auto send = requirePart(_accountSettings, "sendBtn");
    TranslationManager::setText(requirePart<rt::TextField>(send, "textField"), "SEND_BTN");
    std::weak_ptr<AccountSettingsScreen> weak = weakSelf(this);
    // The callback belongs to the field and the screen owns the field, so a strong pointer here
    // would keep both alive.
    if (emailTextField) {
        emailTextField->onChangeCallback = [weak] {
            if (auto self = weak.lock())
                self->onEmailChangeText();
        };
    }
    send->addEventListener(rt::MouseEvent::CLICK, this, &AccountSettingsScreen::onSendButtonClick);
}

void AccountSettingsScreen::onEmailChangeText()
{
    // Sending is possible exactly while the field exists and has text: typing one letter enables
    // the button, deleting it disables it again. The form of the address is not checked here; a
    // bad one comes back as INVALID_EMAIL.
    requirePart<SendButton>(_accountSettings, "sendBtn")->setDisable(!emailTextField || emailTextField->text().empty());
}

void AccountSettingsScreen::onSendButtonClick()
{
    ScreenArt::playClick();
    MobileAuthController* auth = MobileAuthController::instance();
    if (!auth || !emailTextField)
        return;
    // The click listener is attached whatever the button's state, so the disabled state has to be
    // checked here to stop an empty address.
    if (requirePart<SendButton>(_accountSettings, "sendBtn")->disable())
        return;
    // Logged when the player asks for the e-mail, not each time the form is laid out.
    if (IGame* game = IGame::instance())
        game->logEvent("Action Account Settings Email Resent", rt::Value::null());
    std::weak_ptr<AccountSettingsScreen> weak = weakSelf(this);
    // Success and failure are treated differently with regard to the screen: success marks the
    // session even if the screen has gone, while failure needs the screen to mark the field.
    // Failures other than INVALID_EMAIL change nothing on the page.
    auth->pairEmail(emailTextField->text())->onResult([weak](const Either<Failure, rt::Value>& result) {
        if (result.isRight()) {
            if (SessionController* session = SessionController::instance())
                session->backendProbablyUpdated = true;
            return;
        }
        auto self = weak.lock();
        if (self && result.left().toString() == "INVALID_EMAIL") {
            if (auto editable = part<KivTextField>(self->_accountSettings, "emailTextFieldEditable",
                    "the page may have been rebuilt on the validated frame while the reply was on its way"))
                editable->setWrongState();
        }
    });
}

void AccountSettingsScreen::setupScrollController()
{
    _scroll = ScrollController::create();
    MobileUIUtils::setupVerticalScrollController(_scroll, _scrollableContent,
        std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), _header->height());
    // The closure holds its own pointer to the controller, so the release works even after
    // onLeave() has cleared _scroll.
    _subscriptions.own([scroll = _scroll] { scroll->removeScrollControll(); });
    _subscriptions.listen(_scroll, ScrollController::SCROLL_POSITION_CHANGE, [this] { onScrollPositionChange(); });
}

void AccountSettingsScreen::onScrollPositionChange()
{
    // Looked up by id, so a field already disposed of is simply not found; the validated layout
    // has none either.
    auto field = MovingNativeText::getById(ACCOUNT_SETTINGS_EMAIL_EDITABLE);
    if (!field || !_textfieldReferenceForScrolling)
        return;
    field->setY(_textfieldReferenceForScrolling->y());
    // All three conditions are needed: a finger resting on the screen gives speed 0 but may move
    // again, so the field stays frozen until the finger is lifted and the movement is over.
    if (_scroll->speed().y == 0 && !_scroll->touchingScreen() && _scroll->movementStopped()) {
        field->render();
        field->unfreeze();
    } else {
        field->freeze(true);
    }
}

void AccountSettingsScreen::onLeave()
{
    // The back action or the switch to the validated layout may have disposed of the field
    // already, so the id is checked first.
    if (MovingNativeText::getById(ACCOUNT_SETTINGS_EMAIL_EDITABLE))
        MovingNativeText::dispose(ACCOUNT_SETTINGS_EMAIL_EDITABLE);
    emailTextField = nullptr;
    _scroll = nullptr;
}

void AccountSettingsScreen::onBackToSettingsPopUp()
{
    ScreenArt::playClick();
    // The native field is removed before the screen change is asked for, rather than left to
    // onLeave(), which then finds nothing to dispose of.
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
    // Coming back from the password screen runs onArrive() again, so nothing has to be saved here.
    if (game && game->screenManager())
        game->screenManager()->showChangePasswordScreen();
}

} // namespace brimble
