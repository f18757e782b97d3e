/*
 * Binds the progress clip and stops the timeline at construction; it installs no listeners of its
 * own.
 */
#include "BasePlayMusicButton.h"

#include "runtime/display/DisplayClassInfo.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(BasePlayMusicButton, "brimble::BasePlayMusicButton")

BasePlayMusicButton::BasePlayMusicButton()
{
    bindChild("musicPlayingProgress", musicPlayingProgress);
    stop();
}

} // namespace brimble
