/*
 * One table ties each slide kind's id to its precondition and its view factory. getPool turns the
 * rows into definitions for the carousel controller, and createView later finds the row again by a
 * definition's display class and builds the view. Neither of them runs the preconditions, which
 * travel in the definition as function pointers.
 */
#include "ui/screens/home/CarouselDefinitions.h"

#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/CarouselController.h"
#include "ui/popups/header/BestWeeklyScoreUIManager.h"
#include "ui/screens/home/FlickoryView.h"
#include "ui/screens/home/GenericCarouselView.h"
#include "ui/screens/home/HighScoreView.h"
#include "ui/screens/home/NatterlyView.h"
#include "ui/screens/home/NewPlaylistView.h"
#include "ui/screens/home/TimeRemainingView.h"

#include <functional>

namespace brimble {

namespace {

using ViewFactory = std::shared_ptr<rt::DisplayObject> (*)(const std::shared_ptr<CarouselViewInfo>&);

// Gives every view class's create the one signature the table can store.
template<typename View> std::shared_ptr<rt::DisplayObject> make(const std::shared_ptr<CarouselViewInfo>& info)
{
    return View::create(info);
}

struct Kind {
    std::string_view id;
    bool (*precondition)();
    ViewFactory factory;
};

// The order of the rows is the order of the pool. A new kind needs only a row here, since both
// functions walk this table.
const Kind Kinds[] = {
    {"HighScoreView", &CarouselDefinitions::highscorePrecondition, &make<HighScoreView>},
    {"NewPlaylistView", &CarouselDefinitions::defaultPrecondition, &make<NewPlaylistView>},
    {"FlickoryView", &CarouselDefinitions::flickoryPrecondition, &make<FlickoryView>},
    {"TimeRemainingView", &CarouselDefinitions::defaultPrecondition, &make<TimeRemainingView>},
    {"NatterlyView", &CarouselDefinitions::natterlyPrecondition, &make<NatterlyView>},
    {"GenericCarouselView", &CarouselDefinitions::defaultPrecondition, &make<GenericCarouselView>},
};

} // namespace

CarouselDefinitions::Pool CarouselDefinitions::getPool()
{
    Pool pool;
    for (const Kind& kind : Kinds) {
        auto info = std::make_shared<CarouselViewInfo>();
        info->id = std::string(kind.id);
        info->displayClass = std::string(kind.id);
        info->precondition = kind.precondition;
        info->priority = CarouselController::LOW;
        pool.push_back(std::move(info));
    }
    return pool;
}

bool CarouselDefinitions::highscorePrecondition()
{
    return BestWeeklyScoreUIManager::bestWeeklyScore() > 0;
}

bool CarouselDefinitions::flickoryPrecondition()
{
    IGame* game = IGame::instance();
    // With no game instance the slide counts as allowed; only a game that reports Amazon rules it
    // out.
    return !game || !game->isAmazon();
}

bool CarouselDefinitions::natterlyPrecondition()
{
    return GameConstants::isNatterlyOut;
}

std::shared_ptr<rt::DisplayObject> CarouselDefinitions::createView(const std::shared_ptr<CarouselViewInfo>& info)
{
    if (!info)
        return nullptr;
    for (const Kind& kind : Kinds)
        if (kind.id == info->displayClass)
            return kind.factory(info);
    // An unknown display class ends here, so callers must be ready for null.
    return nullptr;
}

} // namespace brimble
