/*
 * Forwards the screenshot screens to the screen manager and reads or writes the publishing data
 * through the current player. Each call looks its collaborators up from the game again, and where
 * one is null it does nothing or returns none. No state is kept here: the album id lives in the
 * user.
 */
#include "logic/controller/ScreenshotController.h"

#include "core/seams/IBBFacebook.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/proxy/SessionProxy.h"

namespace brimble {

namespace {

std::shared_ptr<User> player(IGame* game)
{
    auto session = game ? game->session() : nullptr;
    return session ? session->getUser() : nullptr;
}

} // namespace

void ScreenshotController::showScreenshotPublishOptions(const std::shared_ptr<ScreenshotData>& screenshotData)
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showScreenshotPublishOptions(screenshotData);
}

void ScreenshotController::showScreenshotPublishFacebook(const std::shared_ptr<ScreenshotData>& screenshotData)
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showScreenshotPublishFacebook(screenshotData);
}

void ScreenshotController::showScreenshotPublishTwitter(const std::shared_ptr<ScreenshotData>& screenshotData)
{
    if (auto screens = _game ? _game->screenManager() : nullptr)
        screens->showScreenshotPublishTwitter(screenshotData);
}

std::optional<std::string> ScreenshotController::getAccessToken() const
{
    auto facebook = _game ? _game->facebookInterface() : nullptr;
    return facebook ? facebook->getAccessToken() : std::nullopt;
}

void ScreenshotController::saveAlbumId(const std::string& albumId)
{
    auto user = player(_game);
    if (!user)
        return;
    user->setAlbumId(albumId);
    // `_game` needs no check of its own here: a user that is not null can only have been reached
    // through it.
    if (auto server = _game->serverCallManager())
        server->saveAlbumId(user->getUserId(), albumId);
}

std::optional<std::string> ScreenshotController::getAlbumId() const
{
    auto user = player(_game);
    // An empty id in the user's record counts as none, so callers need to test only the optional.
    if (!user || user->getAlbumId().empty())
        return std::nullopt;
    return user->getAlbumId();
}

} // namespace brimble
