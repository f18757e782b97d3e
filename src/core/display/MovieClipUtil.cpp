/*
 * Stops a clip, then walks its direct children and calls itself for those that are clips.
 */
#include "core/display/MovieClipUtil.h"

#include "runtime/display/MovieClip.h"

#include <memory>

namespace brimble {

void MovieClipUtil::stopRecursively(rt::MovieClip* mc)
{
    if (!mc)
        return;
    mc->stop();
    for (int i = 0; i < mc->numChildren(); ++i) {
        // The cast gives null for other kinds of child, so the walk doesn't enter them and clips
        // inside a plain sprite keep playing.
        if (auto child = std::dynamic_pointer_cast<rt::MovieClip>(mc->getChildAt(i)))
            stopRecursively(child.get());
    }
}

} // namespace brimble
