/*
 * Drives the protected error handlers of AbstractController against a FakeGame and checks the
 * popups, calls, events and logged errors it records. A test passes in an error code, looks at
 * what the game received, then runs the popup's callback to play the button press.
 * NetworkErrorPopup and Logger hold state outside the fixture, so the fixture resets them around
 * each test, and tests that need a new outage call serverAnswered() themselves.
 */
#include "core/controller/AbstractController.h"

#include "core/controller/NetworkErrorPopup.h"
#include "core/log/Logger.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brimble {
namespace {

// Opens the protected operations to the tests.
class Controller : public AbstractController {
public:
    using AbstractController::_game;
    using AbstractController::handleEmailValidationError;
    using AbstractController::handleError;
    using AbstractController::handleGenericError;
    using AbstractController::handleUsernameValidationError;
    using AbstractController::ignoreErrors;
};

// Member order matters: game is built before controller, whose constructor reads
// IGame::instance(), and is destroyed after it.
struct AbstractControllerTest : ::testing::Test {
    // The body runs once all members exist, so the console callback can write to printed through
    // this.
    AbstractControllerTest()
    {
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        NetworkErrorPopup::resetForTesting();
    }
    ~AbstractControllerTest() override
    {
        // A destructor body runs before the members are destroyed, so both resets happen while
        // printed and game are still alive.
        NetworkErrorPopup::resetForTesting();
        Logger::resetForTesting();
    }

    std::vector<std::string> printed;
    testing::FakeGame game;
    Controller controller;
    // One "name:code" entry for each feature handler run, in the order they ran.
    std::vector<std::string> order;

    // Makes a stub handler that notes its run and gives a fixed answer: feature("a", false) called
    // with "NOPE" adds "a:NOPE" and declines. It captures this, so it must not outlive the
    // fixture.
    AbstractController::ErrorHandler feature(std::string name, bool result)
    {
        return [this, name, result](const std::string& error) {
            order.push_back(name + ":" + error);
            return result;
        };
    }
};

TEST_F(AbstractControllerTest, HoldsTheGameOfItsConstruction)
{
    EXPECT_EQ(controller._game, &game);
}

TEST_F(AbstractControllerTest, CommonCodesWinOverFeatureHandlers)
{
    // Both stubs would accept the code, so the empty order proves that handleError returned before
    // reaching them.
    EXPECT_TRUE(controller.handleError({feature("a", true), feature("b", true)}, "SERVER_ERROR"));
    EXPECT_TRUE(order.empty());
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].title, "T(SERVER_ERROR_POPUP_TITLE)");
    EXPECT_EQ(game.popups[0].message, "T(SERVER_ERROR_POPUP_BODY)");
    // Pressing the button is what leads to the main screen; the popup alone does not.
    game.popups[0].callback();
    EXPECT_EQ(game.calls, (std::vector<std::string> {"showMainScreen"}));
    EXPECT_EQ(game.loggedErrors.size(), 1u);
}

TEST_F(AbstractControllerTest, OtherCodesAreLoggedThenOfferedToEachFeatureHandlerInOrder)
{
    // "a" declines and "b" accepts, so the loop stops and "c" is never asked.
    EXPECT_TRUE(controller.handleError({feature("a", false), feature("b", true), feature("c", true)}, "NOPE"));
    EXPECT_EQ(order, (std::vector<std::string> {"a:NOPE", "b:NOPE"}));
    ASSERT_EQ(game.loggedErrors.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(game.loggedErrors[0].rfind("0 : Error|", 0), 0u);
    EXPECT_NE(game.loggedErrors[0].find("handleGenericError::NOPE"), std::string::npos);
    EXPECT_TRUE(game.popups.empty());

    order.clear();
    // With no taker the result is false, which tells the caller that no popup was shown.
    EXPECT_FALSE(controller.handleError({feature("a", false)}, "NOPE"));
    EXPECT_EQ(order, (std::vector<std::string> {"a:NOPE"}));
}

TEST_F(AbstractControllerTest, TheCallersListIsNotGrown)
{
    std::vector<AbstractController::ErrorHandler> handlers {feature("a", false)};
    controller.handleError(handlers, "NOPE");
    // The same vector is passed twice on purpose: anything added to it by the first call would
    // show up in its size and in the log count.
    controller.handleError(handlers, "NOPE");
    EXPECT_EQ(handlers.size(), 1u);
    // One common-handler report per call, not one more per reuse of the list.
    EXPECT_EQ(game.loggedErrors.size(), 2u);
}

TEST_F(AbstractControllerTest, CommonCodes)
{
    struct Row {
        const char* code;
        bool recognised;
        const char* title; // null: no error popup
        const char* afterButton; // what the popup's button (or the code itself) calls
    };
    // The last two rows check that codes are matched exactly: neither lower case nor an empty code
    // is recognised, yet both are still logged.
    const std::vector<Row> rows {
        {"DEPRECATED_API_VERSION", true, "T(UNSUPPORTED_VERSION_POPUP_TITLE)", "showMainScreen"},
        {"NOT_CONNECTED_ERROR", true, nullptr, "showNoInternetConnectionPopup"},
        {"AUTHENTICATION_FAILED", true, "T(AUTHENTICATION_ERROR_POPUP_TITLE)", "logoutSession"},
        {"SERVER_ERROR", true, "T(SERVER_ERROR_POPUP_TITLE)", "showMainScreen"},
        {"REQUEST_TIMEOUT", true, "T(SERVER_ERROR_POPUP_TITLE)", "showMainScreen"},
        {"server_error", false, nullptr, nullptr},
        {"", false, nullptr, nullptr},
    };
    for (const auto& row : rows) {
        // All rows share one game, so its records are emptied to let each row count from zero.
        game.popups.clear();
        game.calls.clear();
        game.loggedErrors.clear();
        // Each row in an outage of its own.
        NetworkErrorPopup::serverAnswered();
        EXPECT_EQ(controller.handleGenericError(row.code), row.recognised) << row.code;
        EXPECT_EQ(game.loggedErrors.size(), 1u) << row.code;
        if (row.title) {
            // ASSERT rather than EXPECT, because popups[0] below must exist.
            ASSERT_EQ(game.popups.size(), 1u) << row.code;
            EXPECT_EQ(game.popups[0].title, row.title);
            // Nothing may be called until the button is pressed on the next line.
            EXPECT_TRUE(game.calls.empty());
            game.popups[0].callback();
        } else {
            EXPECT_TRUE(game.popups.empty()) << row.code;
        }
        // NOT_CONNECTED_ERROR has no title but does have a call: the controller asks the game for
        // its own no-connection popup at once, with no button in between.
        if (row.afterButton)
            EXPECT_EQ(game.calls, (std::vector<std::string> {row.afterButton})) << row.code;
        else
            EXPECT_TRUE(game.calls.empty()) << row.code;
    }
}

// The server-error and no-network popups open once an outage: the failures that follow, the
// retry of the popup's own button among them, are logged and recognised but open nothing, until the
// game server answers again.
TEST_F(AbstractControllerTest, NetworkPopupsOpenOnceAnOutage)
{
    // REQUEST_TIMEOUT and SERVER_ERROR open the same kind, so three failures in a row give one
    // popup but three log entries.
    for (const char* code : {"SERVER_ERROR", "REQUEST_TIMEOUT", "SERVER_ERROR"})
        EXPECT_TRUE(controller.handleGenericError(code)) << code;
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.loggedErrors.size(), 3u);
    // The button asks for the main screen again; the failure after it stands for that retry
    // failing, and it must not stack a second popup.
    game.popups[0].callback();
    EXPECT_TRUE(controller.handleGenericError("SERVER_ERROR"));
    EXPECT_EQ(game.popups.size(), 1u);

    // The device going offline is another kind: told once too.
    EXPECT_TRUE(controller.handleGenericError("NOT_CONNECTED_ERROR"));
    EXPECT_TRUE(controller.handleGenericError("NOT_CONNECTED_ERROR"));
    // Counted rather than compared as a whole list, because calls also holds the showMainScreen of
    // the button pressed above.
    EXPECT_EQ(std::count(game.calls.begin(), game.calls.end(), "showNoInternetConnectionPopup"), 1);

    // Other codes are not network failures: each opens its popup.
    EXPECT_TRUE(controller.handleGenericError("AUTHENTICATION_FAILED"));
    EXPECT_TRUE(controller.handleGenericError("AUTHENTICATION_FAILED"));
    // One server-error popup plus two for authentication; the no-connection popup is recorded in
    // calls, not here.
    EXPECT_EQ(game.popups.size(), 3u);

    // One answer ends the outage for both kinds: each opens once more below, taking popups from 3
    // to 4 and the no-connection count from 1 to 2.
    NetworkErrorPopup::serverAnswered();
    EXPECT_TRUE(controller.handleGenericError("REQUEST_TIMEOUT"));
    EXPECT_TRUE(controller.handleGenericError("NOT_CONNECTED_ERROR"));
    EXPECT_EQ(game.popups.size(), 4u);
    EXPECT_EQ(std::count(game.calls.begin(), game.calls.end(), "showNoInternetConnectionPopup"), 2);
}

TEST_F(AbstractControllerTest, ValidationCodes)
{
    struct Row {
        const char* code;
        const char* body; // null: not recognised
    };
    // The last two rows are refused: one differs only in case, the other belongs to the email
    // handler.
    const std::vector<Row> rows {
        {"usernameTooShort", "T(USERNAME_INVALID_LENGTH_ERROR)"},
        {"usernameTooLong", "T(USERNAME_INVALID_LENGTH_ERROR)"},
        {"usernameFirstCharacterError", "T(USERNAME_LEADING_LETTER_ERROR)"},
        {"usernameDefaultFormatError", "T(USERNAME_INVALID_CHARACTERS_ERROR)"},
        {"ALREADY_TAKEN", "T(USERNAME_TAKEN_ERROR)"},
        {"usernameBrim_ReservedError", "T(USERNAME_TAKEN_ERROR)"},
        {"already_taken", nullptr},
        {"INVALID_EMAIL", nullptr},
    };
    for (const auto& row : rows) {
        game.popups.clear();
        EXPECT_EQ(controller.handleUsernameValidationError(row.code), row.body != nullptr) << row.code;
        if (row.body) {
            ASSERT_EQ(game.popups.size(), 1u) << row.code;
            EXPECT_EQ(game.popups[0].title, "T(USERNAME_INVALID_POPUP_TITLE)");
            EXPECT_EQ(game.popups[0].message, row.body);
            // The controller passes nullptr as callback, which makes an empty std::function: the
            // button has nothing to run.
            EXPECT_FALSE(game.popups[0].callback);
        } else {
            EXPECT_TRUE(game.popups.empty());
        }
    }
    // events is not cleared between rows, so it gathers the whole table: one entry each for
    // ALREADY_TAKEN and usernameBrim_ReservedError, none for the other codes.
    EXPECT_EQ(
        game.events, (std::vector<std::string> {"Email Signup Err Username Taken", "Email Signup Err Username Taken"}));
    // The validation handlers do not pass through handleGenericError, which is where the logging
    // happens.
    EXPECT_TRUE(game.loggedErrors.empty());

    game.popups.clear();
    EXPECT_TRUE(controller.handleEmailValidationError("INVALID_EMAIL"));
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].message, "T(INVALID_EMAIL_ERROR_POPUP_BODY)");
    EXPECT_FALSE(controller.handleEmailValidationError("invalid_email"));
}

TEST_F(AbstractControllerTest, IgnoreErrors)
{
    using E = Either<std::string, rt::Value>;
    // The error code is dropped: the Left becomes a Right holding null, so later steps cannot tell
    // why the step failed.
    auto failure = controller.ignoreErrors(E::Left("SERVER_ERROR"));
    EXPECT_TRUE(failure.isRight());
    EXPECT_TRUE(failure.getRight().isNull());
    // A Right comes back with its value unchanged, here 5.
    auto success = controller.ignoreErrors(E::Right(5));
    EXPECT_TRUE(success.isRight());
    EXPECT_EQ(success.getRight().toNumber(), 5);
}

} // namespace
} // namespace brimble
