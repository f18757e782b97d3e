/*
 * Writes level texts into named parts of one symbol through LiveArt, and leaves filling the bar to
 * derived views, which get the shared sprite and a clamping helper.
 */
#include "live/display/LevelXPView.h"

#include "live/display/LiveArt.h"
#include "runtime/display/DisplayObject.h"

#include <algorithm>

namespace brimble {

LevelXPView::LevelXPView(std::shared_ptr<rt::DisplayObject> sprite)
    : _sprite(std::move(sprite))
{
}

void LevelXPView::setVisible(bool visible)
{
    if (_sprite)
        _sprite->setVisible(visible);
}

void LevelXPView::setLevelBubbleText(const std::string& levelText)
{
    LiveArt::setText(_sprite, "_levelBubble._text", levelText);
}

void LevelXPView::setProgressBarText(const std::string& levelText)
{
    LiveArt::setText(_sprite, "_progressBar._levelText", levelText);
}

void LevelXPView::setLevelRewardText(const std::string& rewardText)
{
    LiveArt::setText(_sprite, "_levelRewardText", rewardText);
}

// Progress of 1.5 gives 1 and -0.2 gives 0; the argument order also turns NaN into 0.
double LevelXPView::clamped(double progress)
{
    return std::max(0.0, std::min(progress, 1.0));
}

} // namespace brimble
