#pragma once

// Offers where to show off a score screenshot: Facebook, or Twitter where the device can post
// pictures there.

#include "ui/popups/FeaturePopUp.h"

namespace brimble {

class ScreenshotData;

class ScreenshotPublishOptionsPopUp final : public FeaturePopUp {
public:
    static std::shared_ptr<ScreenshotPublishOptionsPopUp> create(const std::shared_ptr<ScreenshotData>& screenshotData);
    const rt::ClassInfo& classInfo() const override;
    // The class record, declared before any instance exists so that the manager can tell it.
    static const rt::ClassInfo& classRecord();

    std::shared_ptr<rt::MovieClip> animation;
    std::shared_ptr<rt::MovieClip> popUp;

private:
    explicit ScreenshotPublishOptionsPopUp(const std::shared_ptr<ScreenshotData>& screenshotData);
    void build() override;
    void onChooseFacebook();
    void onChooseTwitter();

    std::shared_ptr<ScreenshotData> _screenshotData;
};

} // namespace brimble
