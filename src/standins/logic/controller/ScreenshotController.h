#pragma once

// Stand-in of a controller, kept to the operations the start-up and the feature popups call: the
// publishing screens it opens are recorded.

#include "app/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

class ScreenshotData;

class ScreenshotController : public AbstractController, public SingleInstance<ScreenshotController> {
public:
    ScreenshotController() = default;

    void showScreenshotPublishFacebook(const std::shared_ptr<ScreenshotData>& screenshotData)
    {
        published.push_back({"facebook", screenshotData});
    }
    void showScreenshotPublishTwitter(const std::shared_ptr<ScreenshotData>& screenshotData)
    {
        published.push_back({"twitter", screenshotData});
    }

    struct Publication {
        std::string where;
        std::shared_ptr<ScreenshotData> screenshot;
    };
    std::vector<Publication> published;
};

} // namespace brimble
