#pragma once

// Stand-in of a controller, kept to the operations the start-up, the daily spin's sharing and the
// feature popups call: the publishing screens are not built yet, so each says what it was asked
// and records it.

#include "app/controller/AbstractController.h"
#include "app/log/Logger.h"
#include "logic/controller/SingleInstance.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

class ScreenshotData;

class ScreenshotController : public AbstractController, public SingleInstance<ScreenshotController> {
public:
    ScreenshotController() = default;

    virtual void showScreenshotPublishFacebook(const std::shared_ptr<ScreenshotData>& screenshotData)
    {
        Logger::info("ScreenshotController.showScreenshotPublishFacebook");
        published.push_back({"facebook", screenshotData});
    }
    virtual void showScreenshotPublishTwitter(const std::shared_ptr<ScreenshotData>& screenshotData)
    {
        Logger::info("ScreenshotController.showScreenshotPublishTwitter");
        published.push_back({"twitter", screenshotData});
    }

    // The choice of where to publish a screenshot.
    virtual void showScreenshotPublishOptions(const std::shared_ptr<ScreenshotData>& screenshotData)
    {
        Logger::info("ScreenshotController.showScreenshotPublishOptions");
        published.push_back({"options", screenshotData});
    }

    struct Publication {
        std::string where;
        std::shared_ptr<ScreenshotData> screenshot;
    };
    std::vector<Publication> published;
};

} // namespace brimble
