#pragma once

#include <cstdint>
#include <string>

namespace rt {
class DisplayObjectContainer;
}

namespace brimble {

class LiveEvent;
class LevelRewardData;
struct LiveEventRewardResult;

// The texts and times the live screens share: relative times of an event's start and end, the
// redraw interval of such texts, reward texts and the power-up count badge.
class LiveEventViewController {
public:
    static bool isPast(double time);
    static std::string getRelativeTimeString(double time);
    static std::string getStartTimeString(const LiveEvent& event);
    static std::string getEndTimeString(const LiveEvent& event);
    static std::string getTimeDescription(const LiveEvent& event);
    // Milliseconds until the time description should next be redrawn.
    static double getDisplayUpdateInterval(const LiveEvent& event);
    static std::string getLevelRewardText(std::int32_t level, const LevelRewardData* reward);
    static std::string getLeaderboardLevelText(const LiveEventRewardResult& result);
    static std::string getShortRewardPopupText(const LiveEventRewardResult* result, bool useHTML = false);
    static std::string getRewardPopupText(const LiveEventRewardResult* result);
    // Writes the count into the badge's "textfield" and widens its "background"; nothing without a badge.
    static void setNumPowerups(rt::DisplayObjectContainer* badge, std::int32_t count);
};

} // namespace brimble
