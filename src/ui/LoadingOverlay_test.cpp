/*
 * Checks the overlay's children and their layout on a 640 by 960 stage, before and after it is
 * added.
 */
#include "ui/LoadingOverlay.h"

#include "core/log/Logger.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "runtime/text/Font.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

TEST(LoadingOverlay, BuildsItsVeilWheelAndTextOnTheStage)
{
    rt::testing::ManualLoop loop;
    Logger::setConsole([](const std::string&) {});
    rt::Font::registerFont("Futura Medium", "DejaVuSans.ttf");
    TranslationManager::importTextForLocale("en");
    auto stage = rt::Stage::create(640, 960);
    // The overlay reads the width and the ratio when it arrives, so they are set before addChild.
    UIUtils::stageWidth = 640;
    UIUtils::stageHeight = 960;
    UIUtils::scaleRatio = 1;

    auto overlay = LoadingOverlay::create(640, 800);
    EXPECT_EQ(overlay->numChildren(), 0);
    stage->addChild(overlay);
    // The veil is drawn on the overlay's own graphics and is no child, so only the wheel and the
    // text count.
    ASSERT_EQ(overlay->numChildren(), 2);
    auto wheel = overlay->getChildAt(0);
    EXPECT_DOUBLE_EQ(wheel->x(), 320);
    EXPECT_DOUBLE_EQ(wheel->y(), 400);
    auto text = std::dynamic_pointer_cast<rt::TextField>(overlay->getChildAt(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Loading...");
    EXPECT_DOUBLE_EQ(text->width(), 640);
    EXPECT_DOUBLE_EQ(text->y(), 440);
    EXPECT_EQ(text->defaultTextFormat().size, 40);
    EXPECT_DOUBLE_EQ(text->height(), text->textHeight() + 5);
    // The veil alone gives these bounds, 640 by 800: the wheel and the text lie inside it.
    EXPECT_DOUBLE_EQ(overlay->width(), 640);
    EXPECT_DOUBLE_EQ(overlay->height(), 800);

    rt::testing::resetAll();
}

} // namespace
} // namespace brimble
