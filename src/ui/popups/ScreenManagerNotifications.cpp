/*
 * Puts toasts and achievement banners on one shared layer and keeps the achievements that must
 * wait in a first-in, first-out queue. An achievement is shown at once when the layer is empty and
 * queued otherwise. The queue then moves on from two places: a toast's end that leaves the layer
 * empty, and a banner's removal from the stage. When a banner goes and nothing waits, the
 * achievement progress is requested and passed on to Game Center.
 */
#include "ui/popups/ScreenManagerNotifications.h"

#include "core/log/Logger.h"
#include "logic/controller/AchievementController.h"
#include "platform/GameCenterManager.h"
#include "runtime/display/Sprite.h"
#include "ui/UIUtils.h"
#include "ui/generic/Subscriptions.h"
#include "ui/notifications/AchievementNotification.h"
#include "ui/notifications/Toast.h"

namespace brimble {

namespace {

// The manager's report of what it showed: the operation is its own.
void shown(std::string_view operation, std::string_view detail)
{
    Logger::info("ScreenManager." + std::string(operation), detail);
}

} // namespace

ScreenManagerNotifications::ScreenManagerNotifications(std::shared_ptr<rt::Sprite> layer)
    : _layer(std::move(layer))
{
}

IScreenManager::FuturePtr ScreenManagerNotifications::toast(const std::string& message, const std::string& type)
{
    auto toast = Toast::create(message, type);
    _layer->addChild(toast);
    auto played = toast->play();
    // Added before the future is returned, so the toast is off the layer by the time a caller's
    // own success handler runs. The toast is held strongly here, this object weakly.
    played->onSuccess([weak = weakSelf(this), toast] {
        UIUtils::removeFromParent(toast);
        // A toast that leaves the layer empty lets the next achievement through.
        auto self = weak.lock();
        if (self && self->_layer->numChildren() == 0 && !self->_queue.empty()) {
            // Copied out before the erase: a reference to the front element would dangle once that
            // element is gone.
            rt::Value record = self->_queue.front();
            self->_queue.erase(self->_queue.begin());
            self->displayNotification(record);
        }
    });
    shown("toast", message);
    return played;
}

bool ScreenManagerNotifications::isAchievementNotificationDisplayed() const
{
    // Counts whatever is on the layer, so a toast alone also answers true.
    return _layer->numChildren() > 0;
}

void ScreenManagerNotifications::queueAchievementNotification(const std::string& name, const std::string& imageUrl)
{
    if (GameCenterManager* gameCenter = GameCenterManager::instance())
        gameCenter->showAuthenticatePopup();
    rt::Value record = rt::Value::newObject();
    record.set("name", name);
    record.set("imageUrl", imageUrl);
    if (_layer->numChildren() == 0)
        displayNotification(record);
    else
        _queue.push_back(record);
}

void ScreenManagerNotifications::displayNotification(const rt::Value& o)
{
    auto notification = AchievementNotification::create(o.get("name").toString(), o.get("imageUrl").toString());
    notification->addEventListener(
        rt::Event::REMOVED_FROM_STAGE, weakSelf(this), [this](rt::Event& e) { onNotificationRemoved(e); });
    _layer->addChild(notification);
    shown("displayNotification", o.get("name").toString());
}

void ScreenManagerNotifications::onNotificationRemoved(rt::Event&)
{
    if (!_queue.empty()) {
        rt::Value record = _queue.front();
        _queue.erase(_queue.begin());
        displayNotification(record);
        return;
    }
    GameCenterManager* gameCenter = GameCenterManager::instance();
    AchievementController* achievements = AchievementController::instance();
    // Reached with an empty queue, so a run of queued banners ends in one request. The reply looks
    // Game Center up again because the instance seen here may be gone by then.
    if (gameCenter && gameCenter->activated && achievements)
        achievements->getAchievementsProgress([](const rt::Value& progress) {
            if (GameCenterManager* center = GameCenterManager::instance())
                center->updateAchievements(progress);
        });
}

} // namespace brimble
