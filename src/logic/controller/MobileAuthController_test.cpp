/*
 * Checks MobileAuthController at three levels: the mapping of failure codes to events and popups,
 * the making of links in the terms sentence, and whole flows against local servers. The fakes
 * record what the controller asks for, and the tests answer popups by calling their stored buttons
 * or by settling the confirmation future. The mapping tests need no server, so they call
 * mapFlowError directly. The flow tests configure the SDK first, script server replies where the
 * default answer will not do, and turn a manual loop until a future completes or a popup appears.
 */
#include "logic/controller/MobileAuthController.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/server/ServerError.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "logic/ServerCallManager.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/RecordingAuthNavigation.h"
#include "platform/native/AirDeviceId.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace brimble {
namespace {

using Flow = MobileAuthController::Flow;

// The game, remembering which error popups asked for the device's own alert.
struct Game : testing::FakeGame {
    // One entry for each error popup, in step with the popups the base class records.
    std::vector<bool> native;
    void showErrorPopup(const std::string& title, const std::optional<std::string>& message,
        std::function<void()> callback, bool useNative) override
    {
        native.push_back(useNative);
        FakeGame::showErrorPopup(title, message, std::move(callback), useNative);
    }
    // Reverse iterators compare backwards: the smaller one is the later call. After show, remove,
    // show, the last show sits at rbegin and the last removal one step further, so the screen is
    // up; after show, remove it is the other way round. The count is needed for an empty record,
    // where a missing removal alone would read as "up".
    bool loadingUp() const
    {
        auto shown = std::count(calls.begin(), calls.end(), "showLoadingScreen");
        auto last = std::find(calls.rbegin(), calls.rend(), "showLoadingScreen");
        auto removed = std::find(calls.rbegin(), calls.rend(), "removeLoadingScreen");
        return shown > 0 && (removed == calls.rend() || last < removed);
    }
};

// The screen manager, handing out the confirmation popup's future for the test to answer.
struct Screens : testing::RecordingScreenManager {
    // Null until a flow asks for the confirmation, so a test can wait for it to appear. Each new
    // request replaces it.
    std::shared_ptr<TriggerFuture<rt::Value>> confirmation;
    std::vector<rt::Value> confirmed;
    // The popup maker is ignored and no popup is built. The first extra argument is kept, as that
    // is the address the player is asked about; a null value is kept when there is none.
    FuturePtr showPopUpWithFuture(const PopUpWithFutureFactory&, std::vector<rt::Value> rest) override
    {
        calls.push_back("showPopUpWithFuture");
        confirmation = TriggerFuture<rt::Value>::create();
        confirmed.push_back(rest.empty() ? rt::Value() : rest[0]);
        return confirmation;
    }
};

using Navigation = testing::RecordingAuthNavigation;

// A user-name check that fails with a fixed code (none: succeeds).
struct Profiles : ProfileController {
    std::string failWith;
    std::vector<std::string> names;
    // The future is already settled when it is returned, so this check takes no turn of the loop.
    FuturePtr<rt::Value> validateUsername(const std::string& username, bool) override
    {
        names.push_back(username);
        return failWith.empty() ? Future<rt::Value>::completed(rt::Value(username))
                                : Future<rt::Value>::failed(rt::Value(failWith));
    }
    // Fails whatever the name, so a flow that gets as far as setting a name meets a taken one.
    FuturePtr<rt::Value> setUsername(const std::string&) override
    {
        return Future<rt::Value>::failed(rt::Value("ALREADY_TAKEN"));
    }
};

struct Base : ::testing::Test {
    Base()
    {
        game.screens = screens;
        // The constants are static and outlive a test. They are reset before and after, so that a
        // flag changed here, such as facebookIOS6FlowActivated, does not reach the next test.
        GameConstants::resetToDefaults();
    }
    ~Base() override { GameConstants::resetToDefaults(); }

    // The title keys of every popup asked for, in order, error popups and message boxes apart.
    std::vector<std::string> errorTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& popup : game.popups)
            titles.push_back(popup.title);
        return titles;
    }
    std::vector<std::string> boxTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& popup : screens->popups)
            titles.push_back(popup.title);
        return titles;
    }

    // Base members are built before those of the derived fixtures and destroyed after them, so the
    // fake game and screens are there for the controller's whole life.
    Game game;
    std::shared_ptr<Screens> screens = std::make_shared<Screens>();
    Navigation navigation;
};

struct MobileAuthMappingTest : Base {
    MobileAuthController controller;
};

// Each flow's failure values: the tracking event, the popup (or screen) and what the confirming
// button does. The four common codes win over every flow's handlers; an unknown value shows
// nothing.
TEST_F(MobileAuthMappingTest, FailureValuesMapToEventsAndPopups)
{
    // A field left at its default means that nothing of that kind may appear, not that it goes
    // unchecked. The row for LoginWithSSO with "INVALID_TOKEN" thus expects one event, no popup
    // and no screen.
    struct Case {
        Flow flow;
        const char* value;
        std::vector<std::string> events {}; // after the popup is shown, before any button
        std::string error {}; // an error popup's title key
        std::string box {}; // a two-button popup's title key
        std::string screen {}; // a sign-in screen shown
        bool native {false};
        std::vector<std::string> afterConfirm {}; // events the confirming button adds
        std::string screenAfterConfirm {};
    };
    // One code can mean different things in different flows. "USER_NOT_FOUND" offers a sign-up
    // when logging in by e-mail, shows a plain address error for the password reset, and shows
    // nothing for the guest flow.
    const std::vector<Case> cases {
        {Flow::LoginWithFacebook, "CANCELLED_BY_USER", {"Refuse Install Facebook"}, "", "", "permissionRefused"},
        {Flow::LoginWithFacebook, "CANCELLED_BY_SYSTEM", {}, "T(FB_CANCELLED_BY_SYSTEM_POPUP_TITLE)", "", "", true},
        {Flow::LoginWithFacebook, "FACEBOOK_ERROR", {}, "", "T(FB_ERROR_POPUP_TITLE)", "", false, {"Facebook"}},
        {Flow::PairWithFacebook, "INVALID_FB_TOKEN", {}, "", "T(FB_ERROR_POPUP_TITLE)", "", false, {"Facebook"}},
        {Flow::LoginWithFacebook, "ACCOUNT_CONFLICT", {"Facebook Acct Conflict"}, "T(FB_ERROR_POPUP_TITLE)"},
        {Flow::LoginWithEmail, "INVALID_PASSWORD", {"Login Flow Err Wrong Password"}, "T(WRONG_PWD_ERROR_POPUP_TITLE)"},
        {Flow::LoginWithEmail, "TOO_FREQUENT_ATTEMPTS", {"Login Flow Err Too Freq Attempts"},
            "T(LOGIN_TOO_FREQUENT_ATTEMPTS_ERROR_POP_TITLE)"},
        {Flow::LoginWithEmail, "USER_NOT_FOUND", {"Login Flow Err Acct Not Exist"}, "",
            "T(EMAIL_DOESNT_EXIST_ERROR_POPUP_TITLE)", "", false, {"Email Signup - Log In Flow Err"}, "signUpEmail"},
        {Flow::LoginWithEmail, "REQUIRE_VERIFIED_EMAIL", {"Login Flow Err Email Not Verified"}, "",
            "T(VERIFIED_EMAIL_REQUIRED_ERROR_POPUP_TITLE)"},
        {Flow::LoginWithEmail, "ACCOUNT_CONFLICT", {"Login Flow Err Account Conflict"}, "",
            "T(ACCOUNT_CONFLICT_EMAIL_ERROR_POPUP_TITLE)", "", false, {"Facebook"}},
        {Flow::LoginWithEmail, "INVALID_EMAIL", {}, "T(INVALID_EMAIL_ERROR_POPUP_TITLE)"},
        {Flow::SignupWithEmail, "USER_ALREADY_EXISTS", {"Email Signup Err Email Taken"}, "",
            "T(EMAIL_ALREADY_EXIST_ERROR_POPUP_TITLE)", "", false, {"Login In Flow - Email Err"}, "logIn"},
        {Flow::SignupWithTrialAccount, "usernameTooShort", {}, "T(USERNAME_INVALID_POPUP_TITLE)"},
        {Flow::SignupWithTrialAccount, "ALREADY_TAKEN", {"Email Signup Err Username Taken"},
            "T(USERNAME_INVALID_POPUP_TITLE)"},
        {Flow::ForgotPassword, "USER_NOT_FOUND", {}, "T(EMAIL_ERROR_POPUP_TITLE)"},
        {Flow::PairEmail, "LINKED_TO_ANOTHER_ACCOUNT", {}, "T(EMAIL_ALREADY_EXIST_ERROR_POPUP_TITLE)"},
        {Flow::PairEmail, "TOO_MANY_EMAILS", {}, "T(TOO_MANY_EMAILS_ERROR_POPUP_TITLE)"},
        {Flow::LoginWithSSO, "INVALID_TOKEN", {"Login SSO Error"}},
        // The common four come first, whatever the flow.
        {Flow::LoginWithEmail, "SERVER_ERROR", {}, "T(SERVER_ERROR_POPUP_TITLE)"},
        {Flow::LoginWithSSO, "AUTHENTICATION_FAILED", {}, "T(AUTHENTICATION_ERROR_POPUP_TITLE)"},
        {Flow::TryGameAnonymously, "DEPRECATED_API_VERSION", {}, "T(UNSUPPORTED_VERSION_POPUP_TITLE)"},
        // Values no handler of the flow knows show nothing.
        {Flow::TryGameAnonymously, "USER_NOT_FOUND", {}},
        {Flow::ForgotPassword, "INVALID_PASSWORD", {}},
        {Flow::SignupWithEmail, "mystery", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The fakes add to their records, so they are emptied for each row; otherwise a row would
        // be compared with the popups of the rows before it.
        game.events.clear();
        game.popups.clear();
        game.native.clear();
        game.calls.clear();
        screens->popups.clear();
        navigation.shown.clear();

        bool handled = controller.mapFlowError(c.flow, Failure(rt::Value(c.value)), "me@example.com");
        // The result tells whether something was shown, not whether the code was known:
        // "INVALID_TOKEN" in the single sign-on flow records its event and still returns false.
        EXPECT_EQ(handled, !c.error.empty() || !c.box.empty() || !c.screen.empty());
        EXPECT_EQ(game.events, c.events);
        EXPECT_EQ(errorTitles(), c.error.empty() ? std::vector<std::string> {} : std::vector<std::string> {c.error});
        EXPECT_EQ(boxTitles(), c.box.empty() ? std::vector<std::string> {} : std::vector<std::string> {c.box});
        EXPECT_EQ(
            navigation.shown, c.screen.empty() ? std::vector<std::string> {} : std::vector<std::string> {c.screen});
        // The alert kind is recorded for error popups alone, so there is nothing to compare for
        // two-button popups and screens.
        if (!c.error.empty()) {
            EXPECT_EQ(game.native, std::vector<bool> {c.native});
        }
        EXPECT_EQ(std::count(game.calls.begin(), game.calls.end(), "showLoadingScreen"), 0)
            << "no loading screen over the popup";
        // A row may describe a popup without a confirming action, so the button is pressed just
        // when one is set.
        if (!c.box.empty() && screens->popups[0].yes) {
            game.events.clear();
            screens->popups[0].yes();
            // Confirming may start another flow that records events of its own, so only as many
            // events as the row names are compared. std::min keeps the end within the record when
            // fewer were made. A row that names none compares two empty lists.
            std::vector<std::string> after(
                game.events.begin(), game.events.begin() + std::min(game.events.size(), c.afterConfirm.size()));
            EXPECT_EQ(after, c.afterConfirm);
            if (!c.screenAfterConfirm.empty()) {
                EXPECT_EQ(navigation.shown.back(), c.screenAfterConfirm);
            }
        }
    }
}

TEST_F(MobileAuthMappingTest, PopupBodiesFillTheirPlaceholdersAsPlainText)
{
    controller.mapFlowError(Flow::LoginWithEmail, Failure(rt::Value("ACCOUNT_CONFLICT")), "<b>me</b>@example.com");
    ASSERT_EQ(screens->popups.size(), 1u);
    // The fake translations have no "{email}"; the address must not appear as markup anywhere.
    EXPECT_EQ(screens->popups[0].text, "T(ACCOUNT_CONFLICT_EMAIL_ERROR_POPUP_BODY)");

    // The flag is raised first so that the check after the button shows the retry lowering it. The
    // popup wanted is the last one, since the one from the log-in above is still in the list.
    GameConstants::facebookIOS6FlowActivated = true;
    controller.mapFlowError(Flow::LoginWithFacebook, Failure(rt::Value("FACEBOOK_ERROR")));
    screens->popups.back().yes();
    EXPECT_FALSE(GameConstants::facebookIOS6FlowActivated) << "the retry leaves the system account flow";
}

// The link maker: where the links are in the shown text and what a tap at each index opens.
TEST(MobileAuthLinks, MarkersBecomeLinkRangesAndTapsHitThem)
{
    auto [shown, links] = MobileAuthController::makeLinks(
        "I agree to the {termsLink}Terms{/termsLink} and {privacyLink}Privacy{/privacyLink}.");
    EXPECT_EQ(shown, "I agree to the Terms and Privacy.");
    EXPECT_EQ(links.termsText, "Terms");
    EXPECT_EQ(links.termsStart, 15);
    EXPECT_EQ(links.termsEnd, 20);
    EXPECT_EQ(links.privacyStart, 25);
    EXPECT_EQ(links.privacyEnd, 32);
    struct Tap {
        int index;
        const char* hit;
    };
    // A tap at the end index still counts although the range's text stops before it, hence 20 and
    // 32 hit. Index 22 lies in " and ", and -1 lies before the text.
    for (const Tap& tap : std::vector<Tap> {{15, "terms"}, {19, "terms"}, {20, "terms"} /* just after */,
             {22, ""} /* between */, {25, "privacy"}, {32, "privacy"}, {33, ""}, {0, ""}, {-1, ""}}) {
        SCOPED_TRACE(tap.index);
        EXPECT_EQ(MobileAuthController::linkAt(links, tap.index), tap.hit);
    }

    // Overlapping ranges: the terms link wins.
    auto overlap = MobileAuthController::makeLinks("{termsLink}{privacyLink}Both{/privacyLink}{/termsLink}");
    // Both ranges cover the same four characters, so index 2 lies in both.
    EXPECT_EQ(overlap.first, "Both");
    EXPECT_EQ(MobileAuthController::linkAt(overlap.second, 2), "terms");

    // Without markers the whole sentence is one link, and the terms open anywhere on it.
    auto plain = MobileAuthController::makeLinks("No markers here");
    EXPECT_EQ(plain.first, "No markers here");
    EXPECT_EQ(plain.second.termsStart, 0);
    // The length of the whole sentence, which has 15 characters.
    EXPECT_EQ(plain.second.termsEnd, 15);
    EXPECT_EQ(MobileAuthController::linkAt(plain.second, 7), "terms");

    // Only the first occurrence of each marker goes.
    auto twice = MobileAuthController::makeLinks("{termsLink}a{/termsLink}{termsLink}");
    EXPECT_EQ(twice.first, "a{termsLink}");

    // Two pairs of one marker: the link's words are those of the last opening marker, which the
    // shown text still holds, so the link starts on them.
    auto pairs = MobileAuthController::makeLinks("{termsLink}A{/termsLink} or {termsLink}B{/termsLink}");
    // The first pair of markers is removed, leaving "A or " with 5 characters and then the 11 of
    // the remaining marker, so "B" stands at 16.
    EXPECT_EQ(pairs.first, "A or {termsLink}B{/termsLink}");
    EXPECT_EQ(pairs.second.termsText, "B");
    EXPECT_EQ(pairs.second.termsStart, 16);
    EXPECT_EQ(pairs.second.termsEnd, 17);
}

TEST_F(MobileAuthMappingTest, LinksAreUnderlinedInTheLinkColourAndARepeatReplacesTheFirst)
{
    auto field = rt::TextField::create();
    const std::string sentence = "Read the {termsLink}Terms{/termsLink} and {privacyLink}Privacy{/privacyLink}";
    field->setText(sentence);
    controller.addTermsAndPrivacyLinks(field);
    // A screen sets its sentence again each time it is shown: the repeat replaces the listener.
    field->setText(sentence);
    // Setting the text brought the markers back, so this call has to strip and format them again
    // as well as replace the listener.
    controller.addTermsAndPrivacyLinks(field);
    EXPECT_EQ(field->text(), "Read the Terms and Privacy");
    // "Read the " has 9 characters, so index 9 is the T of "Terms"; index 0 below lies outside
    // both links.
    EXPECT_EQ(field->getTextFormat(9, 10).underline, std::optional<bool>(true));
    EXPECT_EQ(field->getTextFormat(9, 10).color, std::optional<std::uint32_t>(MobileAuthController::LINK_COLOR));
    EXPECT_NE(field->getTextFormat(0, 1).underline, std::optional<bool>(true));
}

// The flows against the local servers.
struct MobileAuthFlowTest : Base {
    // The order counts. Old state is reset first, and the server override is in place before
    // Brim::config runs, so that the SDK's requests go to the local platform server. The game
    // server's address is then handed to the call manager directly, in the form of a version
    // reply. The members, the controller among them, already exist when this body runs.
    MobileAuthFlowTest()
        : server(testing::DevServer::shared())
    {
        rt::testing::resetAll();
        // Log lines are held back and printed by the destructor when the test has failed.
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        rt::URLRequestDefaults::setCAFile(server.caFile());
        brim::BrimSdkConfig::setServerOverride(server.url("platform"));
        auto anes = std::make_shared<brim::BrimANEManager>();
        anes->setDeviceIDProvider(std::make_shared<brim::testing::FakeDeviceIdProvider>());
        anes->setDeviceUtil(std::make_shared<brim::testing::FakeDeviceUtil>());
        auto configured = brim::Brim::config("Brimble", "free_prod", "4.5.6", "prod", anes, {}, false, false);
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(loop->runUntil([&] { return configured->isComplete(); }));
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        calls = std::make_shared<ServerCallManager>();
        calls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        game.serverCalls = calls;
        game.userId = "g-1";
        // A maker that builds nothing is enough, as Screens ignores it and hands out a future
        // instead.
        MobileAuthController::confirmEmailPopUpClass = [](const auto&, const auto&) { return nullptr; };
    }
    ~MobileAuthFlowTest() override
    {
        if (HasFailure())
            for (const auto& line : printed)
                std::fprintf(stderr, "%s\n", line.c_str());
        // The server is shared between tests, so a scripted reply left unused here could answer a
        // request of a later one.
        server.clearScripts();
        // The platform's tracking replies to a flow's last events land before the database closes.
        loop->runUntil([] { return false; }, 300);
        // A trivial statement sent through the same queue: the loop turns until it is done, and
        // only then is the database purged.
        auto drained = brim::LocalDatabase::executeStatementInQueue("SELECT 1");
        loop->runUntil([&] { return drained->isComplete(); });
        auto purged = brim::LocalDatabase::purgeDatabase();
        loop->runUntil([&] { return purged->isComplete(); });
        // The maker is static and would otherwise stay set for the tests that follow.
        MobileAuthController::confirmEmailPopUpClass = nullptr;
        rt::testing::resetAll();
    }
    // Waits for an end of either kind, success or failure. A test that cares which one it was
    // looks at the popups, events or callbacks afterwards.
    void finish(const FuturePtr<rt::Value>& future)
    {
        EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
    }
    // Counts from the mark taken when the fixture was built, which leaves out the requests earlier
    // tests made to the shared server.
    std::size_t sent(const std::string& service, const std::string& path) const
    {
        return server.log(mark, service, path).size();
    }

    // Members are destroyed in reverse order, so the controller goes before the storage directory
    // and the loop it ran on. The mark must stay below the server reference, because its
    // initialiser reads the server's log.
    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory storage;
    testing::DevServer& server;
    std::shared_ptr<ServerCallManager> calls;
    std::vector<std::string> printed;
    Profiles profiles;
    MobileAuthController controller;
    int64_t mark {server.logMark()};
};

TEST_F(MobileAuthFlowTest, SignUpChecksShowOnlyTheAddressErrorAndNoLeavesNothing)
{
    // An empty address: "noFeedback", nothing shown, the loading screen gone.
    auto empty = controller.signupWithEmail("", "anna");
    finish(empty);
    EXPECT_TRUE(game.popups.empty());
    EXPECT_FALSE(game.loadingUp());

    // Both checks failing: only the address error, with its event.
    profiles.failWith = "usernameTooShort";
    // The empty-address run may have left events, and the search below must find the one from this
    // run.
    game.events.clear();
    auto both = controller.signupWithEmail("not-an-address", "a");
    finish(both);
    // The user-name check fails as well, but a sign-up reports one problem at a time and the
    // address comes first.
    EXPECT_EQ(errorTitles(), std::vector<std::string> {"T(INVALID_EMAIL_ERROR_POPUP_TITLE)"});
    // Searched for instead of compared as a whole list, because the flow may record other events
    // around it.
    EXPECT_NE(std::find(game.events.begin(), game.events.end(), "Email Signup Err Invalid Email"), game.events.end());
    EXPECT_FALSE(game.loadingUp());

    // A check that does not spell the address back confirms the typed one; No shows nothing more.
    profiles.failWith.clear();
    game.popups.clear();
    // The reply has no "email" field, so the flow falls back on the typed address and puts that
    // before the player.
    server.script(testing::ScriptedReply("platform", "/api/user/email/check").withBody("{}"));
    auto no = controller.signupWithEmail("fresh@example.com", "fresh");
    // The two runs above stopped before the confirmation, so the future is still null here and
    // appears with this run's popup.
    ASSERT_TRUE(loop->runUntil([&] { return screens->confirmation != nullptr; }));
    EXPECT_EQ(screens->confirmed.back().toString(), "fresh@example.com");
    // Answering No is a failure that carries the address as its value. The flow must take it as a
    // refusal and not as an error code to show.
    screens->confirmation->fail(rt::Value("fresh@example.com"));
    finish(no);
    EXPECT_TRUE(game.popups.empty());
    EXPECT_TRUE(screens->popups.empty());
    EXPECT_FALSE(game.loadingUp());
    // Nothing was sent to create an account, so the refusal stopped the flow before that step.
    EXPECT_EQ(sent("platform", "/api/user/account/create"), 0u);
}

// The availability check's odd and taken answers, as the platform may give them.
TEST_F(MobileAuthFlowTest, TheAddressCheckReshapesItsAnswers)
{
    struct Case {
        const char* reply;
        const char* outcome; // "ok:<address>" or "fail:<code>"
    };
    // The address in the reply wins over the typed one, as the capital letters in the first row
    // show; without it the typed one is used, even for a reply that is an array. A taken address
    // counts as free when the player holds it already. Otherwise "ALREADY_TAKEN" becomes
    // "USER_ALREADY_EXISTS", which matters because the sign-up handlers read "ALREADY_TAKEN" as a
    // taken user name.
    for (const Case& c : std::vector<Case> {{R"({"available": true, "email": "Me@Example.com"})", "ok:Me@Example.com"},
             {R"({"available": true})", "ok:me@example.com"}, {"[]", "ok:me@example.com"},
             {R"({"error": "ALREADY_TAKEN", "takenBySelf": true})", "ok:me@example.com"},
             {R"({"error": "ALREADY_TAKEN", "takenBySelf": false})", "fail:USER_ALREADY_EXISTS"},
             {R"({"error": "ALREADY_TAKEN"})", "fail:USER_ALREADY_EXISTS"},
             {R"({"error": "INVALID_EMAIL"})", "fail:INVALID_EMAIL"}}) {
        SCOPED_TRACE(c.reply);
        server.script(testing::ScriptedReply("platform", "/api/user/email/check").withBody(c.reply));
        auto check = controller._validateEmail("me@example.com", true);
        finish(check);
        std::string outcome;
        // The callbacks are attached after completion and the outcome is compared without turning
        // the loop again, so the check relies on a settled future calling them at once.
        check->onSuccess([&](const rt::Value& v) { outcome = "ok:" + v.toString(); });
        check->onError([&](const Failure& f) {
            // A failure may carry a server error or a plain value; both are reduced to the bare
            // code so that one column can describe them.
            auto error = brim::ServerError::of(f);
            outcome = "fail:" + (error ? error->type().toString() : f.toString());
        });
        EXPECT_EQ(outcome, c.outcome);
    }
}

TEST_F(MobileAuthFlowTest, ThePasswordResetTellsTheKnownAndTheUnknownAddressApart)
{
    // An unknown address: the game server's "USER_NOT_FOUND" shows the address error.
    auto unknown = controller.forgotPassword("nobody@example.com");
    finish(unknown);
    EXPECT_EQ(sent("game", "/user/passwordemail/"), 1u);
    EXPECT_EQ(errorTitles(), std::vector<std::string> {"T(EMAIL_ERROR_POPUP_TITLE)"});
    EXPECT_FALSE(game.loadingUp());

    // A reply without error: the e-mail-sent popup, whose button ends the flow.
    server.script(testing::ScriptedReply("game", "/user/passwordemail/").withBody("{}"));
    auto known = controller.forgotPassword("known@example.com");
    // Waits for the popup instead of calling finish, because the future stays open until the
    // button is pressed.
    ASSERT_TRUE(loop->runUntil([&] { return !screens->popups.empty(); }));
    EXPECT_EQ(boxTitles(), std::vector<std::string> {"T(EMAIL_SENT_POPUP_TITLE)"});
    EXPECT_FALSE(known->isComplete()) << "the flow ends when the player closes the popup";
    // The button completes the future directly, with no further turn of the loop.
    screens->popups[0].yes();
    EXPECT_TRUE(known->isComplete());
    EXPECT_NE(std::find(game.events.begin(), game.events.end(), "Reset Password"), game.events.end());
}

TEST_F(MobileAuthFlowTest, TheValidationMailNamesTheAddressWhenItsReplyCannotBeRead)
{
    server.script(testing::ScriptedReply("game", "/user/verify-email/").withBody("not json"));
    auto failed = controller._sendValidationEmail("me@example.com", true);
    finish(failed);
    auto mail = server.log(mark, "game", "/user/verify-email/");
    ASSERT_EQ(mail.size(), 1u);
    // The flag passed as true chooses "welcome"; the second call leaves it at its default of false
    // and sends "verify".
    EXPECT_EQ(mail[0].field("mailType"), "welcome");
    EXPECT_EQ(errorTitles(), std::vector<std::string> {"T(VERIFICATION_SENDING_FAILED_ERROR_POPUP_TITLE)"});
    bool failedRight = false;
    // The caller gets a code of the flow's own, not the parse error from the unreadable reply.
    failed->onError([&](const Failure& f) { failedRight = f.toString() == "VERIFICATION_SENDING_FAILED"; });
    EXPECT_TRUE(failedRight);

    server.script(testing::ScriptedReply("game", "/user/verify-email/").withBody(R"({"ok": 1})"));
    auto sentMail = controller._sendValidationEmail("me@example.com");
    finish(sentMail);
    EXPECT_EQ(server.log(mark, "game", "/user/verify-email/").back().field("mailType"), "verify");
    EXPECT_EQ(game.events.back(), "Validation email sent");
}

TEST_F(MobileAuthFlowTest, AGuestWhoCancelsTheTermsSeesNoLoadingScreenAndAFailedCreationIsNotStranded)
{
    auto cancelled = controller.tryGameAnonymously();
    // The terms popup is up as soon as the call returns, so the test can press its button without
    // turning the loop.
    ASSERT_EQ(screens->popups.size(), 1u);
    EXPECT_EQ(screens->popups[0].title, "T(TERMS_AND_PRIVACY_POPUP_TITLE)");
    screens->popups[0].no();
    finish(cancelled);
    // Stronger than loadingUp being false: the loading screen was not shown even for a moment, so
    // the terms come before any loading.
    EXPECT_EQ(std::count(game.calls.begin(), game.calls.end(), "showLoadingScreen"), 0);
    EXPECT_TRUE(game.popups.empty());

    // A creation failing with a value the common mapping does not know takes the loading
    // screen down and says the server failed.
    server.script(testing::ScriptedReply("platform", "/api/user/account/create")
                      .withStatus(200)
                      .withBody(R"({"error": "SOMETHING_ODD"})"));
    // Drops the cancelled popup, so that index 0 is the terms popup of the second attempt.
    screens->popups.clear();
    auto odd = controller.tryGameAnonymously();
    screens->popups[0].yes();
    finish(odd);
    // Agreeing leads on to the creation, and its failure must take the loading screen down, or the
    // player would be stuck behind it with the popup.
    EXPECT_FALSE(game.loadingUp());
    EXPECT_EQ(errorTitles(), std::vector<std::string> {"T(SERVER_ERROR_POPUP_TITLE)"});
}

} // namespace
} // namespace brimble
