/*
 * Fetches achievement progress from the server, checks the reply and passes the usable records to
 * a callback, which fills the achievements screen. A friend's list is already at hand and goes to
 * the same screen without a server call. Replies of finished rounds take a separate path that
 * queues one banner for each record. Without a game or a screen manager the steps that need them
 * are skipped quietly.
 */
#include "logic/controller/AchievementController.h"

#include "core/display/TextUtil.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/vo/Achievement.h"
#include "runtime/json/JSON.h"
#include "runtime/values/Number.h"

namespace brimble {

AchievementController::AchievementController() = default;
AchievementController::~AchievementController() = default;

void AchievementController::getAchievementsProgress(ProgressCallback callback)
{
    if (!_game || !_game->serverCallManager())
        return;
    // Stays empty without a session or a user, and the request is still sent.
    std::string userId;
    if (auto session = _game->session()) {
        if (auto user = session->getUser())
            userId = user->getUserId();
    }
    // The reply may come after this controller is gone. The weak pointer expires together with
    // _lifetime, so the callback can tell before it touches the captured this.
    std::weak_ptr<int> alive = _lifetime;
    _game->serverCallManager()->getAchievementsProgress(userId, [this, alive, callback](const rt::Value& body) {
        if (alive.lock())
            onProgressReceived(body, callback);
    });
}

void AchievementController::onProgressReceived(const rt::Value& body, const ProgressCallback& callback) const
{
    static constexpr std::string_view title = "Get Achievement Error";
    rt::Value reply;
    // A body that is not a string counts as empty text and ends at the "Wrong Data Received"
    // check.
    std::string text = body.isString() ? body.asString() : std::string();
    if (!text.empty()) {
        try {
            reply = rt::JSON::parse(text);
        } catch (const std::exception&) {
            Logger::error(title, "Wrong data sent");
            // Leaves the reply undefined, so malformed text logs a second line at the next check
            // and returns there.
            reply = rt::Value();
        }
    }
    if (reply.isNullish() || !reply.isObject()) {
        Logger::error(title, "Wrong Data Received");
        return;
    }
    // The presence of the member is enough: an error beside a valid list still stops the delivery.
    if (reply.hasOwn("error")) {
        Logger::error(title, reply.get("error").toString());
        return;
    }
    rt::Value achievements = reply.get("achievements");
    if (!achievements.isArray()) {
        Logger::error(title, "Achievements not properly formated");
        return;
    }
    // Entries that are not records cannot be drawn or reported: they are left out.
    rt::Value list = rt::Value::newArray();
    for (const auto& entry : achievements.asArray()->items) {
        if (entry.isObject())
            list.asArray()->push(entry);
        else
            Logger::error(title, "an achievement that is not a record is left out");
    }
    // An empty list is delivered too, so a caller can tell it from a failed reply, which brings no
    // call.
    if (callback)
        callback(list);
}

void AchievementController::showAchievements()
{
    if (!_game)
        return;
    _game->logStartTimedEvent("Open Achievements");
    auto screens = _game->screenManager();
    // The screen opens before the request, so it is already up while the reply is on its way. A
    // failed reply leaves it without a list.
    if (screens)
        screens->showAchievements(true);
    IGame* game = _game;
    getAchievementsProgress([game](const rt::Value& achievements) {
        // The screen manager is fetched again because the one seen above may have been replaced or
        // released by the time the reply arrives.
        if (auto s = game->screenManager())
            s->showAchievementsList(Achievement::listFromValue(achievements, "Achievements"));
    });
}

void AchievementController::showFriendAchievements(const rt::Value& achievements)
{
    if (!_game)
        return;
    _game->logStartTimedEvent("Open Achievements");
    if (auto screens = _game->screenManager()) {
        screens->showAchievements(false);
        screens->showAchievementsList(Achievement::listFromValue(achievements, "Achievements"));
    }
}

void AchievementController::handleAchievementResponse(const rt::Value& reply)
{
    // A reply that is not an object becomes undefined here and fails the array check below.
    rt::Value reached = reply.isObject() ? reply.get("newAchievements") : rt::Value();
    auto screens = _game ? _game->screenManager() : nullptr;
    if (!reached.isArray() || !screens)
        return;
    for (const auto& entry : reached.asArray()->items) {
        if (!entry.isObject())
            continue;
        // The banner joins the image name to the pictures' folder itself.
        rt::Value image = entry.get("image");
        rt::Value level = entry.get("level");
        std::string title = TranslationManager::getText(entry.get("name").toString());
        // Levels count from 0 while the numerals start at I, so level 2 reads ": III". Without a
        // numeric level the title is the translated name alone.
        if (level.isNumber())
            title += ": " + TextUtil::romanLevel(rt::toInt32(level.toNumber()));
        // An image that is not a string is passed as an empty name, and the banner is still
        // queued.
        screens->queueAchievementNotification(title, image.isString() ? image.asString() : std::string());
    }
}

} // namespace brimble
