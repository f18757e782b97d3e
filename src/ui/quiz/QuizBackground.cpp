/*
 * Paints the quiz backdrop once, at construction, as a radial gradient from light to deeper blue,
 * cached as a bitmap.
 */
#include "ui/quiz/QuizBackground.h"

#include "runtime/geom/Matrix.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<QuizBackground> QuizBackground::create()
{
    return std::shared_ptr<QuizBackground>(new QuizBackground());
}

QuizBackground::QuizBackground()
{
    rt::Matrix box;
    // Gradient and rectangle share the stage size read here, so it must be set before create().
    box.createGradientBox(UIUtils::stageWidth, UIUtils::stageHeight, 0, 0, 0);
    graphics().beginGradientFill("radial", {0x47E3F5, 0x188FCD}, {1, 1}, {0, 255}, box, "pad", "rgb", 0);
    graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    graphics().endFill();
    setCacheAsBitmap(true);
}

} // namespace brimble
