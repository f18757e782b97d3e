#pragma once

#include <string>

namespace brimble {

// The live level display: the level bubble, the bar towards the next level and its caption, and
// the next level's reward.
class ILevelProgressView {
public:
    virtual ~ILevelProgressView() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void setLevelBubbleText(const std::string& levelText) = 0;
    virtual void setProgressBarText(const std::string& levelText) = 0;
    virtual void setLevelRewardText(const std::string& rewardText) = 0;
    virtual void setProgress(double progress) = 0;
};

} // namespace brimble
