/*
 * Detaches display objects from their parents and puts the shared layout metrics back to their
 * initial values.
 */
#include "ui/UIUtils.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"

namespace brimble {

void UIUtils::removeFromParent(const std::shared_ptr<rt::DisplayObject>& obj)
{
    if (!obj)
        return;
    if (auto parent = obj->parent())
        parent->removeChild(obj);
}

void UIUtils::resetForTesting()
{
    scaleRatio = 1;
    // Drops the shared reference, so this static does not keep a stage alive between tests.
    stage.reset();
    stageWidth = 0;
    stageHeight = 0;
}

} // namespace brimble
