#pragma once

#include "ui/generic/Subscriptions.h"

#include <memory>

namespace brimble {

class ILevelProgressView;
class MyLiveEventData;

// Draws the player's level, the XP to the next level and its reward into a level panel, and
// redraws it whenever the record changes. Letting go of the record leaves the panel as it is.
class LevelProgressViewController {
public:
    explicit LevelProgressViewController(ILevelProgressView* view);
    ~LevelProgressViewController();
    LevelProgressViewController(const LevelProgressViewController&) = delete;
    LevelProgressViewController& operator=(const LevelProgressViewController&) = delete;

    void setMyLiveEventData(const std::shared_ptr<MyLiveEventData>& data);
    void dispose();

private:
    void updateDisplay();

    ILevelProgressView* _view {nullptr};
    std::shared_ptr<MyLiveEventData> _myData;
    // Declared after the record it listens to, so that it lets go first.
    Subscriptions _dataConnection;
};

} // namespace brimble
