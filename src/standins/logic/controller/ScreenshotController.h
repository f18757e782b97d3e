#pragma once

// Stand-in of a controller, kept to the operations the start-up and the daily spin's sharing call.

#include "app/controller/AbstractController.h"
#include "app/log/Logger.h"

#include <memory>

namespace brimble {

class ScreenshotData;

class ScreenshotController : public AbstractController {
public:
    ScreenshotController() { s_instance = this; }
    ~ScreenshotController() override
    {
        if (s_instance == this)
            s_instance = nullptr;
    }
    // The one the game built, or null.
    static ScreenshotController* instance() { return s_instance; }

    // The publish screens are not built yet: each only says what it was asked.
    virtual void showScreenshotPublishFacebook(const std::shared_ptr<ScreenshotData>&)
    {
        Logger::info("ScreenshotController.showScreenshotPublishFacebook");
    }
    virtual void showScreenshotPublishTwitter(const std::shared_ptr<ScreenshotData>&)
    {
        Logger::info("ScreenshotController.showScreenshotPublishTwitter");
    }

private:
    static inline ScreenshotController* s_instance {nullptr};
};

} // namespace brimble
