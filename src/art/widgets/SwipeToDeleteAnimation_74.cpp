/*
 * Moves a mask by frame scripts that add to a running position. The reset on frame 1 therefore
 * keeps it from drifting further right on each loop. symbolConstructed requires the bound mask
 * child before it adds the scripts that use it.
 */
#include "SwipeToDeleteAnimation_74.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/TextField.h"

namespace brimble {

namespace {
constexpr int MaskStart = 258;
constexpr int MaskStep = 14;
constexpr int FirstSlideFrame = 17;
constexpr int LastSlideFrame = 29;
} // namespace

RT_DISPLAY_CLASS_INFO(SwipeToDeleteAnimation_74, "brimble::SwipeToDeleteAnimation_74")

SwipeToDeleteAnimation_74::SwipeToDeleteAnimation_74()
{
    bindChild("deleteButton", deleteButton);
    bindChild("maskDeleteButton", maskDeleteButton);
    bindChild("me", me);
    bindChild("waiting", waiting);
}

void SwipeToDeleteAnimation_74::symbolConstructed()
{
    requireChild(maskDeleteButton != nullptr, "maskDeleteButton");
    addFrameScript(0, [this] {
        maskPos = MaskStart;
        maskDeleteButton->setX(maskPos);
    });
    // Frame scripts count from 0, so frame 17 is script 16. Thirteen steps of 14 take the mask
    // from 258 to 440.
    for (int frame = FirstSlideFrame; frame <= LastSlideFrame; ++frame)
        addFrameScript(frame - 1, [this] { moveMask(); });
}

void SwipeToDeleteAnimation_74::moveMask()
{
    maskPos += MaskStep;
    maskDeleteButton->setX(maskPos);
}

} // namespace brimble
