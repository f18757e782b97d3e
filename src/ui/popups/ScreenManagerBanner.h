#pragma once

// The ad banner: shown and hidden on each of the stage's frames as the manager's rule says, and
// the ad service told only as the rule's answer changes.

#include "ui/generic/Subscriptions.h"

#include <functional>
#include <memory>

namespace rt {
class Stage;
} // namespace rt

namespace brimble {

class ScreenManagerBanner {
public:
    // Follows the rule on the stage's frames for as long as this lives.
    ScreenManagerBanner(const std::shared_ptr<rt::Stage>& stage, std::function<bool()> rule);
    ScreenManagerBanner(const ScreenManagerBanner&) = delete;
    ScreenManagerBanner& operator=(const ScreenManagerBanner&) = delete;

private:
    void update();

    std::function<bool()> _rule;
    bool _displayed {false};
    // Declared last, so that the frames stop before the rule goes.
    Subscriptions _subscriptions;
};

} // namespace brimble
