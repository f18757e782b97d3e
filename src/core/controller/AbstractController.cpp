#include "core/controller/AbstractController.h"

#include "core/controller/NetworkErrorPopup.h"
#include "core/log/AnalyticsConstants.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "runtime/values/Error.h"

namespace brimble {

AbstractController::AbstractController()
    : _game(IGame::instance())
{
}

bool AbstractController::handleError(const std::vector<ErrorHandler>& handlers, const std::string& error)
{
    if (handleGenericError(error))
        return true;
    // Work over a copy: a handler may change the caller's list while it runs.
    const std::vector<ErrorHandler> featureHandlers = handlers;
    for (const auto& handler : featureHandlers) {
        if (handler && handler(error))
            return true;
    }
    return false;
}

void AbstractController::showError(
    const std::string& titleKey, const std::string& bodyKey, std::function<void()> callback)
{
    // The game is looked up at the call as well: a controller built before the game existed
    // still shows its popups once it does.
    IGame* game = _game ? _game : IGame::instance();
    if (!game)
        return;
    game->showErrorPopup(game->getText(titleKey), game->getText(bodyKey), std::move(callback), false);
}

bool AbstractController::handleGenericError(const std::string& error)
{
    Logger::raiseError(rt::Error("handleGenericError::" + error));
    IGame* game = _game ? _game : IGame::instance();
    auto showMainScreen = [game] {
        if (game)
            game->showMainScreen();
    };
    if (error == "DEPRECATED_API_VERSION") {
        showError("UNSUPPORTED_VERSION_POPUP_TITLE", "UNSUPPORTED_VERSION_POPUP_BODY", showMainScreen);
        return true;
    }
    if (error == "NOT_CONNECTED_ERROR") {
        NetworkErrorPopup::open(NetworkErrorPopup::Kind::NoConnection, [game] {
            if (game)
                game->showNoInternetConnectionPopup();
        });
        return true;
    }
    if (error == "AUTHENTICATION_FAILED") {
        showError("AUTHENTICATION_ERROR_POPUP_TITLE", "AUTHENTICATION_ERROR_POPUP_BODY", [game] {
            if (game)
                game->logoutSession();
        });
        return true;
    }
    // A platform request that ran out of time: what a game server call that does so shows, the
    // server-error popup whose button tries the main screen again.
    if (error == "SERVER_ERROR" || error == "REQUEST_TIMEOUT") {
        NetworkErrorPopup::open(NetworkErrorPopup::Kind::ServerError,
            [&] { showError("SERVER_ERROR_POPUP_TITLE", "SERVER_ERROR_POPUP_BODY", showMainScreen); });
        return true;
    }
    return false;
}

bool AbstractController::handleUsernameValidationError(const std::string& error)
{
    const char* body = nullptr;
    if (error == "usernameTooShort" || error == "usernameTooLong") {
        body = "USERNAME_INVALID_LENGTH_ERROR";
    } else if (error == "usernameFirstCharacterError") {
        body = "USERNAME_LEADING_LETTER_ERROR";
    } else if (error == "usernameDefaultFormatError") {
        body = "USERNAME_INVALID_CHARACTERS_ERROR";
    } else if (error == "ALREADY_TAKEN" || error == "usernameBrim_ReservedError") {
        IGame* game = _game ? _game : IGame::instance();
        if (game)
            game->logEvent(std::string(AnalyticsConstants::EMAIL_SIGNUP_ERROR_USERNAME_TAKEN), rt::Value::null());
        body = "USERNAME_TAKEN_ERROR";
    }
    if (!body)
        return false;
    showError("USERNAME_INVALID_POPUP_TITLE", body, nullptr);
    return true;
}

bool AbstractController::handleEmailValidationError(const std::string& error)
{
    if (error != "INVALID_EMAIL")
        return false;
    showError("INVALID_EMAIL_ERROR_POPUP_TITLE", "INVALID_EMAIL_ERROR_POPUP_BODY", nullptr);
    return true;
}

} // namespace brimble
