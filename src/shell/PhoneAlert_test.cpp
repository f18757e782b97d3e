/*
 * Checks one alert from opening to dismissal on a 640 x 1136 stage with a native banner at its
 * foot. An overlong message tests the layout, a stepped frame tests that the alert returns to the
 * top, and two clicks on one button test that it answers once and gives the banner back.
 */
#include "shell/PhoneAlert.h"

#include "runtime/display/MouseEvent.h"
#include "runtime/display/NativeOverlay.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <string>

namespace brimble {
namespace {

// Searches depth first, a child before its own descendants, and gives null when nothing has the
// name.
std::shared_ptr<rt::DisplayObject> named(const rt::DisplayObjectContainer& in, const std::string& name)
{
    for (int i = 0; i < in.numChildren(); ++i) {
        auto child = in.getChildAt(i);
        if (child->name() == name)
            return child;
        if (auto inner = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child))
            if (auto found = named(*inner, name))
                return found;
    }
    return nullptr;
}

TEST(PhoneAlertTest, ALongAlertFitsThePhonesScreenAndATapAnswersItsButtonAndTakesItAway)
{
    rt::testing::ManualLoop loop;
    auto stage = rt::Stage::create(640, 1136);
    auto banner = rt::NativeOverlay::create();
    banner->setFrame(rt::Rectangle(0, 1036, 640, 100));
    banner->setStage(stage);
    std::string message;
    // About 3,000 characters, far more than fit at the starting type size.
    for (int i = 0; i < 40; ++i)
        message += "Participants agree to not share any information about the feature publicly. ";
    std::vector<unsigned> answers;
    auto alert = PhoneAlert::show(stage, {"Welcome to Tournament", message, "Disagree", "Agree"},
        [&](unsigned index) { answers.push_back(index); });

    // Child 0 is the box; the alert's own bounds would take in the veil, which covers the whole
    // stage.
    const rt::Rectangle box = alert->getChildAt(0)->getBounds(stage.get());
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.width, 640);
    EXPECT_LE(box.y + box.height, 1136);
    EXPECT_LT(box.width, 640) << "narrower than the screen, as a phone's alert";
    EXPECT_TRUE(stage->nativeOverlays().empty()) << "the banner goes under the alert";

    // What the game adds later goes under the alert.
    stage->addChild(rt::Sprite::create());
    // The alert moves back to the top in its frame handler, so the new sprite stays above it until
    // a frame runs.
    loop.stepFrames(1);
    EXPECT_EQ(stage->getChildIndex(alert), stage->numChildren() - 1);

    auto agree = named(*alert, "alertButton1");
    ASSERT_TRUE(agree);
    agree->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true, false));
    EXPECT_EQ(answers, std::vector<unsigned> {1});
    EXPECT_FALSE(alert->parent());
    EXPECT_EQ(stage->nativeOverlays().size(), 1u) << "the banner comes back";
    // `alert` still holds the sprite here, so it is the missing parent that stops the second
    // answer, not an expired pointer.
    agree->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true, false));
    EXPECT_EQ(answers.size(), 1u) << "an alert answers once";
}

} // namespace
} // namespace brimble
