#pragma once

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/geom/Point.h"

#include <memory>

namespace brimble {

// Moves `clip` into `into` where it stands on the stage, so that it does not jump: what the round
// does to lift a clip over the dark overlay and to put it back after.
inline void reparentKeepingPlace(
    const std::shared_ptr<rt::DisplayObject>& clip, const std::shared_ptr<rt::DisplayObjectContainer>& into)
{
    if (!clip || !into)
        return;
    rt::Point global(clip->x(), clip->y());
    if (auto parent = clip->parent())
        global = parent->localToGlobal(global);
    into->addChild(clip);
    rt::Point local = into->globalToLocal(global);
    clip->setX(local.x);
    clip->setY(local.y);
}

} // namespace brimble
