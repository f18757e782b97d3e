#pragma once

#include "runtime/display/Graphics.h"
#include "runtime/display/Shape.h"
#include "runtime/geom/Matrix.h"
#include "ui/UIUtils.h"

#include <memory>

namespace brimble {

// The full-stage blue radial backdrop of the animation screens (first-game loading, daily spin,
// weekly summary), cached as a bitmap.
class RadialBackground {
public:
    RadialBackground() = delete;

    static std::shared_ptr<rt::Shape> create()
    {
        auto background = rt::Shape::create();
        rt::Matrix box;
        box.createGradientBox(UIUtils::stageWidth, UIUtils::stageHeight, 0, 0, 0);
        background->graphics().beginGradientFill(
            "radial", {0x47E3F5, 0x188FCD}, {1, 1}, {0, 255}, box, "pad", "rgb", 0);
        background->graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
        background->graphics().endFill();
        background->setCacheAsBitmap(true);
        return background;
    }
};

} // namespace brimble
