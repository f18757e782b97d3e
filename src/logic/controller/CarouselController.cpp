/*
 * Keeps a pool of carousel panels and builds from a server answer the ordered list that
 * getDisplayViews filters. An answer replaces that list whole, matches its panels to the pool by
 * id and sorts them by priority. Preconditions are tested at read time, so a panel can appear or
 * vanish without a new answer.
 */
#include "logic/controller/CarouselController.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"

#include <algorithm>

namespace brimble {

CarouselController::CarouselController(ViewList views)
    : _frontendPool(std::move(views))
{
    s_instance = this;
}

CarouselController::~CarouselController()
{
    // A later controller may have taken the slot already; only the current holder may clear it.
    if (s_instance == this)
        s_instance = nullptr;
}

void CarouselController::updateCarouselFromBackend(const rt::Value& serviceData)
{
    _displayViews.clear();
    const rt::Value duration = serviceData.get("duration");
    if (duration.isNumber() && duration.toInt32() > 0)
        GameConstants::carouselAutoScrollInterval = duration.toInt32();
    const rt::Value views = serviceData.get("views");
    std::vector<rt::Value> panels;
    if (views.isArray()) {
        panels = views.asArray()->toVector();
    } else if (views.isObject()) {
        // A keyed record works like a list: its values are the panels and its keys are dropped.
        for (const std::string& key : views.asObject()->keys())
            panels.push_back(views.get(key));
    } else {
        Logger::warn("CarouselController", "the carousel's \"views\" is not a list: no panels");
    }
    for (const rt::Value& panel : panels) {
        if (!panel.isObject()) {
            Logger::warn("CarouselController", "a carousel \"views\" entry is not an object: skipped");
            continue;
        }
        const rt::Value id = panel.get("id");
        auto entry = std::find_if(
            _frontendPool.begin(), _frontendPool.end(), [&](const std::shared_ptr<CarouselViewInfo>& info) {
                return info && id.isString() && info->id == id.toString();
            });
        if (entry == _frontendPool.end())
            continue;
        // The server can raise a priority but not lower it: 2 in the pool against 1 from the
        // server stays 2. An absent priority counts as 0.
        const std::int32_t priority = std::max((*entry)->priority, panel.get("priority").toInt32());
        // One answer may hold this id several times with different data, so each gets a fresh
        // object and the pool entry stays as it was.
        if ((*entry)->id == "GenericCarouselView") {
            auto generic = std::make_shared<CarouselViewInfo>();
            generic->id = "GenericCarouselView";
            generic->displayClass = (*entry)->displayClass;
            generic->precondition = (*entry)->precondition;
            generic->priority = priority;
            if (panel.hasOwn("data"))
                generic->data = panel.get("data");
            _displayViews.push_back(generic);
        } else {
            (*entry)->priority = priority;
            if (panel.hasOwn("data"))
                (*entry)->data = panel.get("data");
            _displayViews.push_back(*entry);
        }
    }
    // Stable, so panels of equal priority keep the server's order.
    std::stable_sort(_displayViews.begin(), _displayViews.end(),
        [](const auto& a, const auto& b) { return a->priority > b->priority; });
}

CarouselController::ViewList CarouselController::getDisplayViews() const
{
    ViewList shown;
    for (const auto& view : _displayViews)
        if (!view->precondition || view->precondition())
            shown.push_back(view);
    return shown;
}

void CarouselController::forceHighScorePanel()
{
    // The entry is shared with the pool, so the raise lasts. The list is not sorted again here:
    // the new place comes with the next answer.
    for (const auto& view : _displayViews)
        if (view->id == "HighScoreView")
            view->priority = HIGH;
}

void CarouselController::trackClickOnCrossPromo(
    const std::string& defaultPanelName, const std::optional<std::string>& trackingSuffix)
{
    std::string type = defaultPanelName == CROSS_PROMO_PANEL ? "default" : "swiped";
    if (trackingSuffix)
        type += "-" + *trackingSuffix;
    if (IGame* game = IGame::instance())
        game->logEvent("Brimble CrossPromo Clicked", rt::Value::object({{"screen", "home"}, {"type", type}}));
}

} // namespace brimble
