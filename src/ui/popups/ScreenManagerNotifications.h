#pragma once

// The screen manager's notification layer: the toasts shown on it and the achievement banners,
// shown one at a time and queued while anything else is on the layer.

#include "core/seams/IScreenManager.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {
class Event;
class Sprite;
} // namespace rt

namespace brimble {

// Held by a shared pointer that only the manager keeps: a toast's end and a banner's removal hold
// it weakly and do nothing once the manager, and so this, is gone.
class ScreenManagerNotifications final : public std::enable_shared_from_this<ScreenManagerNotifications> {
public:
    explicit ScreenManagerNotifications(std::shared_ptr<rt::Sprite> layer);
    ScreenManagerNotifications(const ScreenManagerNotifications&) = delete;
    ScreenManagerNotifications& operator=(const ScreenManagerNotifications&) = delete;

    IScreenManager::FuturePtr toast(const std::string& message, const std::string& type);
    bool isAchievementNotificationDisplayed() const;
    int numberQueued() const { return static_cast<int>(_queue.size()); }
    void queueAchievementNotification(const std::string& name, const std::string& imageUrl);
    void displayNotification(const rt::Value& o);
    void onNotificationRemoved(rt::Event& e);

private:
    std::shared_ptr<rt::Sprite> _layer;
    std::vector<rt::Value> _queue;
};

} // namespace brimble
