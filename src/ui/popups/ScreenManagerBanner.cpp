/*
 * Asks the rule on each frame and turns its answer into calls on the ad service, made where the
 * answer differs from the remembered _displayed.
 */
#include "ui/popups/ScreenManagerBanner.h"

#include "core/seams/IGame.h"
#include "logic/interstitials/AdManager.h"
#include "runtime/display/Stage.h"

namespace brimble {

ScreenManagerBanner::ScreenManagerBanner(const std::shared_ptr<rt::Stage>& stage, std::function<bool()> rule)
    : _rule(std::move(rule))
{
    _subscriptions.listen(stage, rt::Event::ENTER_FRAME, [this](rt::Event&) { update(); });
}

void ScreenManagerBanner::update()
{
    IGame* game = IGame::instance();
    AdManager* ads = game ? game->adService() : nullptr;
    bool rule = _rule();
    if (rule && !_displayed) {
        // Set even with no ad service to tell, so a show missed that way is not made up for on
        // later frames.
        _displayed = true;
        if (ads)
            ads->showBanner();
    } else if (!rule && _displayed) {
        if (ads)
            ads->hideBanner();
        _displayed = false;
    }
}

} // namespace brimble
