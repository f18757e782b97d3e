/*
 * Lets the player pick where a score screenshot goes and passes the choice on. build() wires the
 * buttons to the two choose handlers, which share the screenshot held since construction and give
 * it to ScreenshotController. The Facebook path first needs a logged-in session; without one it
 * asks the screen manager for another pop-up instead.
 */
#include "ui/popups/ScreenshotPublishOptionsPopUp.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "logic/controller/ScreenshotController.h"
#include "platform/native/AirCapabilities.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/popups/NotSignedWithFBPopUp.h"

namespace brimble {

std::shared_ptr<ScreenshotPublishOptionsPopUp> ScreenshotPublishOptionsPopUp::create(
    const std::shared_ptr<ScreenshotData>& screenshotData)
{
    return std::shared_ptr<ScreenshotPublishOptionsPopUp>(new ScreenshotPublishOptionsPopUp(screenshotData));
}

const rt::ClassInfo& ScreenshotPublishOptionsPopUp::classRecord()
{
    // The static reference makes the declaration run once, on the first call; later calls return
    // the same record.
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::ScreenshotPublishOptionsPopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& ScreenshotPublishOptionsPopUp::classInfo() const
{
    return classRecord();
}

ScreenshotPublishOptionsPopUp::ScreenshotPublishOptionsPopUp(const std::shared_ptr<ScreenshotData>& screenshotData)
    : _screenshotData(screenshotData)
{
}

void ScreenshotPublishOptionsPopUp::build()
{
    animation = wrap("PopUpAnimation", "PopUpShowOffYourScore", popUp);
    place(*animation);
    setText(requirePart<rt::TextField>(popUp, "title"), "SHARE_RESULT");
    auto facebook = requirePart(popUp, "facebookButton");
    auto twitter = requirePart(popUp, "twitterButton");
    onClick(facebook, [this] { onChooseFacebook(); });
    onClick(twitter, [this] { onChooseTwitter(); });
    onClick(requirePart(popUp, "closeButton"), [this] { close(animation); });
    // Both buttons must exist before the layout changes. With Twitter hidden, Facebook moves to
    // the midpoint of the two: at y 100 and 200 it lands on 150.
    if (!AirCapabilities::instance().canPostPictureOnTwitter() && facebook && twitter) {
        twitter->setVisible(false);
        facebook->setY((facebook->y() + twitter->y()) * 0.5);
    }
}

void ScreenshotPublishOptionsPopUp::onChooseFacebook()
{
    playClickSound();
    IGame* game = IGame::instance();
    // A missing game counts as not logged in, so it also leads to the sign-in notice.
    if (game && game->isFacebookLoggedIn()) {
        if (ScreenshotController* screenshots = ScreenshotController::instance())
            screenshots->showScreenshotPublishFacebook(_screenshotData);
    } else if (auto manager = screenManager()) {
        manager->showNotSignedWithFBPopUp(std::string(NotSignedWithFBPopUp::TYPE_SOCIAL), nullptr);
    }
}

void ScreenshotPublishOptionsPopUp::onChooseTwitter()
{
    playClickSound();
    if (ScreenshotController* screenshots = ScreenshotController::instance())
        screenshots->showScreenshotPublishTwitter(_screenshotData);
}

} // namespace brimble
