#pragma once

#include "live/display/ILevelProgressView.h"

#include <memory>

namespace rt {
class DisplayObject;
}

namespace brimble {

// The level display over a level symbol (bubble, reward text, bar with its caption); each screen's
// own view says how its bar fills.
class LevelXPView : public ILevelProgressView {
public:
    explicit LevelXPView(std::shared_ptr<rt::DisplayObject> sprite);

    void setVisible(bool visible) override;
    void setLevelBubbleText(const std::string& levelText) override;
    void setProgressBarText(const std::string& levelText) override;
    void setLevelRewardText(const std::string& rewardText) override;

protected:
    // The progress clamped to [0, 1].
    static double clamped(double progress);

    std::shared_ptr<rt::DisplayObject> _sprite;
};

} // namespace brimble
