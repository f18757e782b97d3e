#pragma once

#include "core/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"

#include <memory>
#include <optional>
#include <string>

namespace brimble {

class ScreenshotData;

// The hub of publishing a result's screenshot: the choice popup, the two publish screens, and the
// social network's access token and the player's album id for the uploader.
class ScreenshotController : public AbstractController, public SingleInstance<ScreenshotController> {
public:
    ScreenshotController() = default;

    virtual void showScreenshotPublishOptions(const std::shared_ptr<ScreenshotData>& screenshotData);
    virtual void showScreenshotPublishFacebook(const std::shared_ptr<ScreenshotData>& screenshotData);
    virtual void showScreenshotPublishTwitter(const std::shared_ptr<ScreenshotData>& screenshotData);
    // Read from the social network on every call and kept nowhere; none when there is none.
    virtual std::optional<std::string> getAccessToken() const;
    // The local record first, then the game server, whose answer is not waited for.
    virtual void saveAlbumId(const std::string& albumId);
    // None before any album id was known.
    virtual std::optional<std::string> getAlbumId() const;
};

} // namespace brimble
