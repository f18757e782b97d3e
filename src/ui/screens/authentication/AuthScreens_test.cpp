/*
 * Drives the sign-in screens through the real navigation container, with a recording controller in
 * place of the network operations. A test shows a screen, lets its transition settle, then types
 * or clicks, and compares the recorded calls, the logged events and the state of the input boxes.
 * Each recorded operation hands out a future which the test completes or fails itself, so the
 * reaction to a result can be checked right after. The fixture wires the fake game, tracking
 * controller and screen manager together before each test. The last test needs none of this and
 * checks the user-name suggestion alone.
 */
#include "testing/ui/AuthTestStage.h"
#include "ui/screens/authentication/AuthForgotPasswordScreen.h"
#include "ui/screens/authentication/AuthLogInScreen.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"
#include "ui/screens/authentication/AuthPermissionRefusedScreen.h"
#include "ui/screens/authentication/AuthSignUpEmailScreen.h"
#include "ui/screens/authentication/AuthSignUpEmailTrialScreen.h"
#include "ui/screens/authentication/AuthSignUpFacebookScreen.h"
#include "ui/screens/authentication/AuthTermsAndPrivacyScreen.h"
#include "ui/screens/authentication/AuthWelcomeBackScreen.h"
#include "ui/screens/authentication/AuthWelcomeScreen.h"
#include "ui/screens/authentication/AuthWelcomeTrialScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/KivTextField.h"
#include "art/widgets/WidgetBases.h"
#include "async/TriggerFuture.h"
#include "brimsdk/core/BrimPotentialAccount.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/SettingsController.h"
#include "logic/controller/TrackingController.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/StageWebView.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Point.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "ui/NativeText.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace brimble {
namespace {

using Container = AuthNavigationContainer;

// Records each sign-in operation the screens call, with its arguments, and hands out the
// operation's future for the test to settle.
struct Auth : MobileAuthController {
    // In call order, with arguments in brackets: "loginWithEmail(a@x,pw)". Operations without
    // arguments are recorded by name only.
    std::vector<std::string> calls;
    // Holds the latest future per operation name: a repeated call replaces the earlier entry, so a
    // test settles the newest request.
    std::map<std::string, std::shared_ptr<TriggerFuture<rt::Value>>> futures;
    FuturePtr<rt::Value> record(const std::string& call)
    {
        calls.push_back(call);
        auto future = TriggerFuture<rt::Value>::create();
        // The key is the text before the bracket, so "forgotPassword(a@x)" is stored as
        // "forgotPassword". With no bracket, find() gives npos and substr() keeps the whole name.
        futures[call.substr(0, call.find('('))] = future;
        return future;
    }
    FuturePtr<rt::Value> loginWithFacebook() override { return record("loginWithFacebook"); }
    FuturePtr<rt::Value> pairWithFacebook(const std::string& event, const std::string& ref) override
    {
        return record("pairWithFacebook(" + event + "," + ref + ")");
    }
    FuturePtr<rt::Value> signupWithFacebook() override { return record("signupWithFacebook"); }
    FuturePtr<rt::Value> loginWithEmail(const std::string& email, const std::string& password) override
    {
        return record("loginWithEmail(" + email + "," + password + ")");
    }
    FuturePtr<rt::Value> signupWithEmail(const std::string& email, const std::string& username) override
    {
        return record("signupWithEmail(" + email + "," + username + ")");
    }
    FuturePtr<rt::Value> signupWithTrialAccount(const std::string& email, const std::string& username) override
    {
        return record("signupWithTrialAccount(" + email + "," + username + ")");
    }
    void loginWithPotentialAccount(const PotentialAccountPtr& account) override
    {
        // This operation returns nothing, so there is no future to settle, only the call to check.
        calls.push_back("loginWithPotentialAccount(" + account->displayName() + ")");
    }
    FuturePtr<rt::Value> tryGameAnonymously() override { return record("tryGameAnonymously"); }
    FuturePtr<rt::Value> pairTrialAccountWithFacebook() override { return record("pairTrialAccountWithFacebook"); }
    FuturePtr<rt::Value> forgotPassword(const std::string& email) override
    {
        return record("forgotPassword(" + email + ")");
    }
};

// Keeps the event types sent to the tracking controller apart from those on the game's own log,
// since the welcome steps use one or the other. The event's value is not recorded.
struct Tracking : TrackingController {
    std::vector<std::string> events;
    void logEvent(const std::string& type, const rt::Value&) override { events.push_back(type); }
};

std::shared_ptr<brim::BrimPotentialAccount> account(const std::string& first)
{
    auto a = std::make_shared<brim::BrimPotentialAccount>("id-" + first);
    a->_firstName = first;
    return a;
}

// Dispatches a click straight at the target, without a position or a press and release. The
// assertion inside leaves only this helper, not the test that called it, so a null target is
// reported and the test goes on.
void click(const std::shared_ptr<rt::DisplayObject>& target)
{
    ASSERT_TRUE(target);
    target->dispatchEvent(std::make_shared<rt::MouseEvent>(std::string(rt::MouseEvent::CLICK), true));
}

// Shared setup for the screen tests. The stage helpers come from the base class, and the members
// below are the fakes that the screens meet through the game and the controller.
class AuthScreensTest : public ::testing::Test, protected testing::AuthTestStage {
protected:
    AuthScreensTest()
    {
        game.user = std::make_shared<User>();
        game.screens = screens;
        game.tracking = tracking;
    }

    // Gives the frame label of an input box, which is how the screens show a rejected input
    // ("wrong"). A box without a label gives an empty string and an absent box "(none)", so the
    // two cases cannot be confused.
    template<typename S> static std::string boxState(const S& screen, std::string_view path)
    {
        auto box = screen->template art<KivTextField>(path);
        return box ? box->currentLabel().value_or("") : "(none)";
    }

    testing::FakeGame game;
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    std::shared_ptr<Tracking> tracking {std::make_shared<Tracking>()};
    // Declared last and so destroyed first, while the fake game and its collaborators still exist.
    Auth auth;
};

TEST_F(AuthScreensTest, TheContainerIsOneAndTheWelcomeStepFollowsGuestAndRememberedAccounts)
{
    EXPECT_EQ(Container::instance(), container);
    try {
        // Calls the constructor outside make(), so the constructing flag is down and the
        // constructor throws.
        Container::constructForTesting();
        // Reached only if nothing was thrown. It records a failure without throwing, so the catch
        // below does not hide it.
        ADD_FAILURE() << "a second container was built";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "AuthNavigationContainer is a singleton, don't call its constructor directly!");
    }
    // The refused construction must not have replaced the registered container.
    EXPECT_EQ(IAuthNavigation::instance(), container.get());

    struct Case {
        const char* name;
        bool trial;
        int remembered;
        const char* shown;
        const char* event; // on the game's event log, or "" for the tracking controller's
    };
    // The guest case has two remembered accounts on purpose: it shows that the trial flag takes
    // precedence over them.
    for (const Case& c : std::vector<Case> {{"nobody known", false, 0, "AuthWelcomeScreen", ""},
             {"a guest", true, 2, "AuthWelcomeTrialScreen", ""},
             {"remembered accounts", false, 1, "AuthWelcomeBackScreen", "Session Start User Not Logged In"}}) {
        SCOPED_TRACE(c.name);
        GameConstants::isTrial = c.trial;
        accounts.clear();
        // Names the accounts P0, P1 and so on; the choice of step depends on whether the list is
        // empty.
        for (int i = 0; i < c.remembered; ++i)
            accounts.push_back(account("P" + std::to_string(i)));
        // Both logs are emptied per case, so events of an earlier step cannot satisfy the checks
        // below.
        tracking->events.clear();
        game.events.clear();
        container->showWelcomeScreen();
        settle();
        EXPECT_EQ(current(), c.shown);
        EXPECT_FALSE(GameConstants::isTrial) << "the guest flag is cleared once shown";
        // Only the plain welcome step reports to the tracking controller; the other two must leave
        // that log empty.
        if (std::string(c.shown) == "AuthWelcomeScreen") {
            EXPECT_EQ(tracking->events, std::vector<std::string> {"Session Start Unknown User"});
        } else {
            EXPECT_TRUE(tracking->events.empty());
        }
        // The game's log is compared only for the case that names an event there.
        if (*c.event) {
            EXPECT_EQ(game.events, std::vector<std::string> {c.event});
        }
    }
}

// The texts shown in the strip above the sign-in screens.
void headerTexts(const rt::DisplayObject& object, std::vector<std::string>& out)
{
    // A hidden object ends the walk for its whole subtree, so visible children of a hidden parent
    // are not counted.
    if (!object.visible())
        return;
    if (auto* field = dynamic_cast<const rt::TextField*>(&object)) {
        // Fields sit at different depths, so their top edges are compared in stage coordinates. A
        // field at 89 counts as header text, one at 90 does not.
        const rt::Point top = field->localToGlobal(rt::Point(0, 0));
        if (top.y < 90 && !field->text().empty())
            out.push_back(field->text());
    }
    if (auto* parent = dynamic_cast<const rt::DisplayObjectContainer*>(&object))
        for (int i = 0; i < parent->numChildren(); ++i)
            headerTexts(*parent->getChildAt(i), out);
}

// Without a back button the header holds only the strip: it carries the game's name, not an empty band.
TEST_F(AuthScreensTest, TheWelcomeScreensHeaderNamesTheGame)
{
    // Calls each step through a member pointer; none of the four screens has a back button.
    for (void (Container::*show)() : {&Container::showWelcomeScreen, &Container::showWelcomeTrialScreen,
             &Container::showWelcomeBackScreen, &Container::showPermissionRefusedScreen}) {
        (container.get()->*show)();
        settle();
        SCOPED_TRACE(current());
        ASSERT_FALSE(container->backButton()->visible());
        std::vector<std::string> texts;
        headerTexts(*container, texts);
        // Exactly one match is wanted: zero would mean a header without the name, two a name drawn
        // twice.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "Brimble"), 1);
    }
}

TEST_F(AuthScreensTest, TheBackButtonShowsOnSixScreensAndTheShowOperationsLogTheirEvents)
{
    struct Case {
        void (Container::*show)();
        const char* screen;
        bool back;
        const char* event;
    };
    // A page that stays pending keeps the terms screen in place, whereas a failed one would send
    // the flow straight back.
    auth.currentTermsAndPrivacyHTML = TriggerFuture<rt::Value>::create();
    container->showWelcomeScreen();
    EXPECT_FALSE(container->backButton()->visible()) << "the welcome screen";
    // The first three cases expect no back button and the last six do. The screens are pushed one
    // after another without going back, so each check is made on a deeper stack.
    for (const Case& c : std::vector<Case> {{&Container::showWelcomeTrialScreen, "AuthWelcomeTrialScreen", false, ""},
             {&Container::showWelcomeBackScreen, "AuthWelcomeBackScreen", false, "Session Start User Not Logged In"},
             {&Container::showPermissionRefusedScreen, "AuthPermissionRefusedScreen", false, ""},
             {&Container::showSignUpWithFacebookScreen, "AuthSignUpFacebookScreen", true, ""},
             {&Container::showSignUpWithEmailScreen, "AuthSignUpEmailScreen", true, "Email"},
             {&Container::showSignUpWithEmailTrialScreen, "AuthSignUpEmailTrialScreen", true, "Email"},
             {&Container::showLogInScreen, "AuthLogInScreen", true, "Login Flow"},
             {&Container::showForgotPasswordScreen, "AuthForgotPasswordScreen", true, ""},
             {&Container::showTermsAndPrivacyScreen, "AuthTermsAndPrivacyScreen", true, ""}}) {
        SCOPED_TRACE(c.screen);
        game.events.clear();
        (container.get()->*c.show)();
        settle();
        EXPECT_EQ(current(), c.screen);
        EXPECT_EQ(container->backButton()->visible(), c.back);
        // Compares the whole log, so a screen without an event of its own must leave it empty.
        EXPECT_EQ(game.events, *c.event ? std::vector<std::string> {c.event} : std::vector<std::string> {});
    }
}

TEST_F(AuthScreensTest, ALanguageChangeDisposesExactlySixScreens)
{
    container->showWelcomeScreen();
    const std::vector<std::string> all {"AuthWelcomeScreen", "AuthWelcomeBackScreen", "AuthWelcomeTrialScreen",
        "AuthSignUpEmailScreen", "AuthSignUpEmailTrialScreen", "AuthSignUpFacebookScreen", "AuthLogInScreen",
        "AuthForgotPasswordScreen", "AuthTermsAndPrivacyScreen", "AuthPermissionRefusedScreen"};
    // Holding the old screens here keeps them alive, so a new screen cannot get the address of a
    // disposed one and pass for it.
    std::map<std::string, std::shared_ptr<AbstractScreen>> before;
    for (const auto& name : all)
        before[name] = container->getOrCreateScreen("ui.screens.signin::" + name);
    // The language signal reaches the container's listener, which calls reset().
    SettingsController::updatedLanguage().dispatch("fr");
    std::vector<std::string> renewed;
    for (const auto& name : all) {
        // A screen still cached comes back as the same pointer. A disposed one is built anew by
        // this very call and so differs.
        if (container->getOrCreateScreen("ui.screens.signin::" + name) != before[name])
            renewed.push_back(name);
    }
    EXPECT_EQ(renewed,
        (std::vector<std::string> {"AuthWelcomeScreen", "AuthSignUpEmailScreen", "AuthSignUpEmailTrialScreen",
            "AuthSignUpFacebookScreen", "AuthLogInScreen", "AuthForgotPasswordScreen"}));
}

TEST_F(AuthScreensTest, TheWelcomeScreensLeadWhereTheirControlsSay)
{
    container->showWelcomeScreen();
    auto welcome = screen<AuthWelcomeScreen>();
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(welcome->facebookTextfieldCentered());
    click(welcome->art("playNow"));
    loop.advance(1100);
    click(welcome->art("facebookButton"));
    // Neither operation is settled, so the welcome screen is still on top for the log-in click
    // that follows.
    EXPECT_EQ(auth.calls, (std::vector<std::string> {"tryGameAnonymously", "loginWithFacebook"}));
    loop.advance(1100);
    click(welcome->art("loginButton"));
    settle();
    EXPECT_EQ(current(), "AuthLogInScreen");

    // One remembered account: the second button goes and the first moves up by half its height.
    container->popToRootScreen(false);
    // One name only, set before the screen is shown, so that the layout for a single account
    // applies.
    accounts = {account("Ada")};
    container->showWelcomeBackScreen();
    auto back = screen<AuthWelcomeBackScreen>();
    ASSERT_TRUE(back);
    auto first = back->art("account1Button");
    auto second = back->art("account2Button");
    EXPECT_FALSE(second->visible());
    // Worked through with a second button at 300 and a first one 80 high, the first has to stand
    // at 260, centred on the second one's top edge.
    EXPECT_DOUBLE_EQ(first->y(), second->y() - first->height() / 2);
    EXPECT_EQ(back->art<rt::TextField>("account1Button.textfield")->text(), "Ada");
    // Its title greets the player, as the other welcome steps' do, above the accounts.
    EXPECT_EQ(back->art<rt::TextField>("welcomeText.textfield")->text(), TranslationManager::getText("WELCOME"));
    loop.advance(1100);
    click(first);
    EXPECT_EQ(auth.calls.back(), "loginWithPotentialAccount(Ada)");

    // Not you: the remembered input goes, back to the root, and the screen leaves the cache.
    auth.currentEmailInput = "ada@example.com";
    auth.currentUsernameInput = "ada";
    loop.advance(1100);
    // The click has three effects checked below: both remembered inputs are emptied, the root
    // comes back, and the cached screen is dropped.
    click(back->art("tapHereButton"));
    settle();
    EXPECT_EQ(current(), "AuthWelcomeScreen");
    EXPECT_EQ(auth.currentEmailInput, "");
    EXPECT_EQ(auth.currentUsernameInput, "");
    // back still holds the old screen, so a different pointer proves that a new one was built.
    EXPECT_NE(container->getOrCreateScreen(AuthWelcomeBackScreen::QUALIFIED_NAME), back);

    // The guest who still carries the trial flag sees no not-now control.
    game.user->setFlags({"NewTrialAccount"});
    container->showWelcomeTrialScreen();
    auto trial = screen<AuthWelcomeTrialScreen>();
    ASSERT_TRUE(trial);
    EXPECT_FALSE(trial->art("notNow")->visible());
    game.user->setFlags(std::initializer_list<std::string_view> {});
    // Calling the transition hook by hand shows that the control's visibility is worked out again
    // on entering, not just once when the screen is built.
    trial->onEnterTransitionStart();
    EXPECT_TRUE(trial->art("notNow")->visible());
    // Raised here so that the click has something to clear; otherwise the check after it would
    // pass without any effect.
    GameConstants::isTrial = true;
    loop.advance(1100);
    click(trial->art("notNow"));
    EXPECT_FALSE(GameConstants::isTrial);
    EXPECT_EQ(game.calls.back(), "showMainScreen");
}

TEST_F(AuthScreensTest, TheSignUpFormSuggestsANameKeepsTheInputAndSendsOnlyAFullForm)
{
    auth.currentEmailInput = "Anna.Lee+quiz@example.com";
    // The root has to be in place first, so that the form is pushed on top of something it can
    // later pop back to.
    container->showWelcomeScreen();
    container->showSignUpWithEmailScreen();
    settle();
    auto signup = screen<AuthSignUpEmailScreen>();
    ASSERT_TRUE(signup);
    // A remembered address: the user-name field takes the focus, which suggests the name.
    EXPECT_EQ(fieldText(AuthSignUpEmailScreen::AUTH_SIGNUP_EMAIL_TEXTFIELD), "Anna.Lee+quiz@example.com");
    // The part after the plus sign and the domain are cut off and the rest is put in lower case.
    EXPECT_EQ(fieldText(AuthSignUpEmailScreen::AUTH_SIGNUP_USERNAME_TEXTFIELD), "anna.lee");
    // Address and suggested name together fill the form, so the go button is enabled without any
    // typing.
    EXPECT_FALSE(signup->goButton()->disabled());
    // The suggestion stands selected: what the player types replaces it instead of lengthening it.
    type(AuthSignUpEmailScreen::AUTH_SIGNUP_USERNAME_TEXTFIELD, "anna");
    EXPECT_EQ(fieldText(AuthSignUpEmailScreen::AUTH_SIGNUP_USERNAME_TEXTFIELD), "anna");

    // Emptied, the go button refuses a tap.
    auto username = NativeText::getById(AuthSignUpEmailScreen::AUTH_SIGNUP_USERNAME_TEXTFIELD);
    username->assignFocus();
    // The field holds the four letters of "anna", so eight presses are more than enough to empty
    // it.
    for (int i = 0; i < 8; ++i)
        username->stageText()->pressBackspace();
    EXPECT_TRUE(signup->goButton()->disabled());
    click(signup->goButton());
    // The click was dispatched although the button is disabled, so the empty list shows that the
    // form itself held the request back.
    EXPECT_TRUE(auth.calls.empty());
    loop.advance(1100);

    // A typed name is never overwritten by the suggestion; it is sent in lower case.
    type(AuthSignUpEmailScreen::AUTH_SIGNUP_USERNAME_TEXTFIELD, "AnnaL");
    // Runs the focus handler directly with a name already in the field, the case in which the
    // suggestion has to stay out.
    signup->onAssignFocusSuggestUsername(nullptr);
    EXPECT_EQ(fieldText(AuthSignUpEmailScreen::AUTH_SIGNUP_USERNAME_TEXTFIELD), "AnnaL");
    // The controller keeps the name as typed, capital letters included; only the value that is
    // sent is put in lower case.
    EXPECT_EQ(auth.currentUsernameInput, "AnnaL");
    click(signup->goButton());
    // An assertion, not an expectation, because the next step takes the future from the map:
    // without the call the entry would be null.
    ASSERT_EQ(auth.calls, std::vector<std::string> {"signupWithEmail(Anna.Lee+quiz@example.com,annal)"});

    // An address already taken marks the e-mail box through the grouping.
    auth.futures["signupWithEmail"]->fail(rt::Value("USER_ALREADY_EXISTS"));
    // The code names no field itself; grouping turns it into an address error, so the e-mail box
    // is marked and the user-name box is not.
    EXPECT_EQ(boxState(signup, "emailTextfield"), "wrong");
    EXPECT_NE(boxState(signup, "usernameTextfield"), "wrong");

    // Leaving disposes the fields; coming back restores the typed input.
    container->popScreen(false);
    // The pop runs without animation, so the disposal can be checked at once, without settling.
    EXPECT_FALSE(NativeText::getById(AuthSignUpEmailScreen::AUTH_SIGNUP_EMAIL_TEXTFIELD));
    container->showSignUpWithEmailScreen();
    settle();
    EXPECT_EQ(fieldText(AuthSignUpEmailScreen::AUTH_SIGNUP_USERNAME_TEXTFIELD), "AnnaL");
    // The earlier mark does not outlast the visit: entering the form again resets the box.
    EXPECT_EQ(boxState(signup, "emailTextfield"), "normal");
}

TEST_F(AuthScreensTest, TheTrialFormMatchesOnlyTheExactKeysAndSendsByReturn)
{
    auth.currentEmailInput = "guest.one@example.com";
    container->showWelcomeScreen();
    container->showSignUpWithEmailTrialScreen();
    settle();
    auto trial = screen<AuthSignUpEmailTrialScreen>();
    ASSERT_TRUE(trial);
    // Every change of the form draws it again, which sets its texts again: a title shrunk to
    // fit its box stays centred in it, where it was, however often that happens.
    auto title = trial->art<rt::TextField>("createAccountTextfield");
    ASSERT_TRUE(title);
    // Twenty redraws make even a small drift visible: one pixel per draw would move the title by
    // twenty.
    const double titleY = title->y();
    for (int i = 0; i < 20; ++i)
        trial->draw();
    EXPECT_DOUBLE_EQ(title->y(), titleY);
    // The screen's own focus on the e-mail field completes the user name at once.
    EXPECT_EQ(fieldText(AuthSignUpEmailScreen::AUTH_SIGNUP_USERNAME_TEXTFIELD), "guest.one");
    NativeText::getById(AuthSignUpEmailScreen::AUTH_SIGNUP_USERNAME_TEXTFIELD)->assignFocus();
    // A line break typed into the focused field stands for the Return key and sends the form
    // without a click.
    type(AuthSignUpEmailScreen::AUTH_SIGNUP_USERNAME_TEXTFIELD, "\n");
    ASSERT_EQ(auth.calls, std::vector<std::string> {"signupWithTrialAccount(guest.one@example.com,guest.one)"});
    // The labels are noted beforehand because the check is that the failure changes neither box,
    // whatever state focus has left them in.
    const std::string emailBefore = boxState(trial, "emailTextfield");
    const std::string usernameBefore = boxState(trial, "usernameTextfield");
    auth.futures["signupWithTrialAccount"]->fail(rt::Value("USER_ALREADY_EXISTS"));
    EXPECT_EQ(boxState(trial, "emailTextfield"), emailBefore);
    EXPECT_EQ(boxState(trial, "usernameTextfield"), usernameBefore);
    // Guards the comparison above: had the box been marked before, staying unchanged would prove
    // nothing.
    EXPECT_NE(usernameBefore, "wrong");
    loop.advance(1100);
    // The first future has already failed, so a second request is sent. Its new future replaces
    // the old one under the same name, and the next line fails that one.
    click(trial->goButton());
    auth.futures["signupWithTrialAccount"]->fail(rt::Value("INVALID_USERNAME"));
    // INVALID_USERNAME is one of the keys this form knows, so here the box is marked.
    EXPECT_EQ(boxState(trial, "usernameTextfield"), "wrong");
    loop.advance(1100);
    click(trial->art("facebookButton"));
    EXPECT_EQ(auth.calls.back(), "pairWithFacebook(Pair Facebok Account,Auth)");
}

TEST_F(AuthScreensTest, TheLogInFormKeepsNoPasswordAndItsLinkFollowsThePress)
{
    auth.currentEmailInput = "known@example.com";
    container->showWelcomeScreen();
    container->showLogInScreen();
    settle();
    auto login = screen<AuthLogInScreen>();
    ASSERT_TRUE(login);
    EXPECT_EQ(fieldText(AuthLogInScreen::AUTH_LOGIN_EMAIL_TEXTFIELD), "known@example.com");
    EXPECT_EQ(fieldText(AuthLogInScreen::AUTH_LOGIN_PASSWORD_TEXTFIELD), "");
    // The address is filled in but the password is empty, and one empty field is enough to disable
    // the button.
    EXPECT_TRUE(login->goButton()->disabled());
    // Return in the empty password field sends nothing.
    type(AuthLogInScreen::AUTH_LOGIN_PASSWORD_TEXTFIELD, "\n");
    EXPECT_TRUE(auth.calls.empty());
    loop.advance(1100);
    // Text and Return in one go: the letters have to enable the go button before the line break
    // clicks it.
    type(AuthLogInScreen::AUTH_LOGIN_PASSWORD_TEXTFIELD, "s3cret\n");
    ASSERT_EQ(auth.calls, std::vector<std::string> {"loginWithEmail(known@example.com,s3cret)"});
    auth.futures["loginWithEmail"]->fail(rt::Value("INVALID_PASSWORD"));
    // The password error has its own entry in the screen's handler and does not go through the
    // e-mail box.
    EXPECT_EQ(boxState(login, "passwordTextField"), "wrong");

    // The forgot-password link: pressed and resting colours, underlined.
    auto link = login->art<Button>("forgotPasswordButton");
    auto label = login->art<rt::TextField>("forgotPasswordButton.textfield");
    ASSERT_TRUE(link && label);
    // The format's underline is optional, so the check asks for a value that is set and true, not
    // merely for one that is not false.
    EXPECT_EQ(label->defaultTextFormat().underline, std::optional<bool>(true));
    loop.advance(1100);
    // A point inside the button, turned into stage coordinates. The press goes through the stage
    // because click() sends a click event alone and would not bring about the separate down and up
    // steps that colour the link.
    auto at = link->localToGlobal(rt::Point(10, 10));
    stage->mouseDown(at.x, at.y);
    loop.stepFrames(1);
    EXPECT_EQ(label->textColor(), AuthLogInScreen::LINK_PRESSED_COLOR);
    // Releasing at the same point also completes a click on the link, which is why the
    // password-reset screen is on top once things settle.
    stage->mouseUp(at.x, at.y);
    loop.stepFrames(1);
    EXPECT_EQ(label->textColor(), AuthLogInScreen::LINK_RESTING_COLOR);
    settle();
    EXPECT_EQ(current(), "AuthForgotPasswordScreen");
    // The address typed on the log-in screen is there, and the go button with it.
    auto forgot = screen<AuthForgotPasswordScreen>();
    ASSERT_TRUE(forgot);
    // No address was typed on this screen: both forms read the controller's currentEmailInput.
    EXPECT_EQ(fieldText(AuthForgotPasswordScreen::AUTH_FORGOT_PASSWORD_EMAIL_TEXTFIELD), "known@example.com");
    EXPECT_FALSE(forgot->goButton()->disabled());
    type(AuthForgotPasswordScreen::AUTH_FORGOT_PASSWORD_EMAIL_TEXTFIELD, "\n");
    ASSERT_EQ(auth.calls.back(), "forgotPassword(known@example.com)");
    auth.futures["forgotPassword"]->fail(rt::Value("USER_NOT_FOUND"));
    // The controller reports an unknown user, which grouping turns into an address error on the
    // only box of this form.
    EXPECT_EQ(boxState(forgot, "emailTextField"), "wrong");
    loop.advance(1100);
    click(forgot->goButton());
    // The future of the second request completes with false, which the screen passes on as the
    // animation flag. The pop is therefore immediate and the next line needs no settling.
    auth.futures["forgotPassword"]->complete(rt::Value(false));
    EXPECT_EQ(current(), "AuthLogInScreen") << "a sent reset goes back to the log-in screen";
}

TEST_F(AuthScreensTest, TheTermsPageShowsOnlyWhileItsScreenStandsOnTop)
{
    container->showWelcomeScreen();
    // A page that failed before the screen slid in: straight back.
    auth.currentTermsAndPrivacyHTML = Future<rt::Value>::failed(rt::Value("IO_ERROR"));
    // The future has failed before the screen exists, so no later event will report it; the screen
    // has to notice the failure on its way in.
    container->showTermsAndPrivacyScreen();
    settle();
    EXPECT_EQ(current(), "AuthWelcomeScreen");

    // A page still loading shows when it arrives, its text and none of its script.
    auto page = TriggerFuture<rt::Value>::create();
    auth.currentTermsAndPrivacyHTML = page;
    container->showTermsAndPrivacyScreen();
    settle();
    auto terms = screen<AuthTermsAndPrivacyScreen>();
    ASSERT_TRUE(terms);
    // The screen has arrived but the page has not, so no web view may be on the stage yet.
    EXPECT_TRUE(stage->stageWebViews().empty());
    page->complete(rt::Value("<h1>Terms</h1><p>Be kind.</p><script>steal()</script>"));
    ASSERT_EQ(stage->stageWebViews().size(), 1u);
    // Markup becomes plain text: the heading and the paragraph stand on separate lines and the
    // script's content is gone.
    EXPECT_EQ(terms->webView()->text(), "Terms\nBe kind.");
    const rt::Rectangle& vp = terms->webView()->viewPort();
    // A view port without width or height would leave the page on the stage but invisible.
    EXPECT_GT(vp.width, 0);
    EXPECT_GT(vp.height, 0);
    click(terms->art("acceptButton"));
    EXPECT_TRUE(stage->stageWebViews().empty()) << "off the stage as the slide starts";
    settle();
    EXPECT_EQ(current(), "AuthWelcomeScreen");

    // A page that arrives once the player has left never shows over the next screen.
    auto late = TriggerFuture<rt::Value>::create();
    auth.currentTermsAndPrivacyHTML = late;
    container->showTermsAndPrivacyScreen();
    settle();
    container->popScreen(true);
    // The page arrives after the pop has begun and before it has settled, so the screen is still
    // sliding out when its future completes.
    late->complete(rt::Value("<p>late</p>"));
    settle();
    EXPECT_TRUE(stage->stageWebViews().empty());
    EXPECT_EQ(current(), "AuthWelcomeScreen");
}

TEST_F(AuthScreensTest, ThePermissionScreenSizesItsFacebookLabelByLength)
{
    container->showWelcomeScreen();
    container->showPermissionRefusedScreen();
    // The labels are set by the time the show operation returns, so this test reads them without
    // settling first.
    auto refused = screen<AuthPermissionRefusedScreen>();
    ASSERT_TRUE(refused);
    auto label = refused->art<rt::TextField>("fbButton.textfield");
    ASSERT_TRUE(label);
    // "Sign in with Facebook" has 21 characters.
    EXPECT_EQ(label->defaultTextFormat().size, std::optional<double>(32));
    click(refused->art("fbButton"));
    EXPECT_EQ(auth.calls, std::vector<std::string> {"loginWithFacebook"});
    loop.advance(1100);
    // The log-in request is still open at this point; the link has to lead back regardless of it.
    click(refused->art("noThanks"));
    settle();
    EXPECT_EQ(current(), "AuthWelcomeScreen");
}

// Calls a static function, so it is a plain test without the stage or the fakes.
TEST(AuthSignUpEmailScreenTest, SuggestsAUserNameFromTheAddress)
{
    struct Case {
        const char* email;
        const char* suggestion;
    };
    // The cases cover one rule each. Apostrophes and hyphens are dropped, while dots and
    // underscores stay. Thirty characters are cut to 25. Without an at sign the whole text is
    // used. A plus sign in first place leaves nothing. The two bytes of the accented letter are
    // both dropped, leaving "lodie"; its second escape ends before the l, which is not a
    // hexadecimal digit.
    for (const Case& c :
        std::vector<Case> {{"Anna.Lee+quiz@example.com", "anna.lee"}, {"o'neil-smith@example.com", "oneilsmith"},
            {"abcdefghijklmnopqrstuvwxyz0123@example.com", "abcdefghijklmnopqrstuvwxy"},
            {"no_at_sign.here", "no_at_sign.here"}, {"+only@x", ""}, {"\xC3\xA9lodie@x", "lodie"}}) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(AuthSignUpEmailScreen::suggestUsername(c.email), c.suggestion);
    }
}

} // namespace
} // namespace brimble
