/*
 * Holds the region for the run and chooses it lazily: the first read takes the user's current
 * region if it is offered, else the default, and stores it through the setter, so that choice is
 * logged and dispatched just as a player's pick is.
 */
#include "logic/controller/RegionController.h"

#include "core/seams/IGame.h"
#include "logic/User.h"
#include "logic/proxy/OffersProxy.h"

namespace brimble {

RegionController::RegionController()
{
    s_instance = this;
}

RegionController::~RegionController()
{
    // A controller built later may have taken the pointer over; destroying the older one must
    // leave it in place.
    if (s_instance == this)
        s_instance = nullptr;
}

rt::Value RegionController::getSupportedRegions() const
{
    OffersProxy* offers = OffersProxy::instance();
    if (!offers || !offers->getAvailableGenreLocales().isArray())
        return rt::Value::null();
    return offers->getAvailableGenreLocales();
}

std::string RegionController::getSupportedRegion(const std::string& locale) const
{
    rt::Value regions = getSupportedRegions();
    if (regions.isArray()) {
        for (const rt::Value& region : regions.asArray()->items) {
            if (region.isString() && region.asString() == locale)
                return locale;
        }
    }
    return std::string(DEFAULT_REGION);
}

std::string RegionController::getSelectedRegion()
{
    if (!currentRegion)
        setSelectedRegion(getSupportedRegion(User::getUserCurrentRegion()));
    return *currentRegion;
}

void RegionController::setSelectedRegion(const std::string& locale)
{
    if (IGame* game = IGame::instance())
        game->logEvent("Change Region", rt::Value::object({{"newRegion", locale}}));
    // Stored before the dispatch: a listener that reads the selected region gets the new one.
    currentRegion = locale;
    _regionsUpdated->dispatch();
}

} // namespace brimble
