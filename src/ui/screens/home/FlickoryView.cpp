/*
 * Fills the cross-promotion slide from two facts: how many games are pending and whether the
 * signed-in user has used the other app. setupFlickory picks the phrase, shows or hides the count
 * badge and places the texts; it also keeps a suffix that onTap later sends with the tracked
 * click.
 */
#include "ui/screens/home/FlickoryView.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/CarouselController.h"
#include "logic/controller/SessionController.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/screens/home/HomeArt.h"

namespace brimble {

std::shared_ptr<FlickoryView> FlickoryView::create(std::shared_ptr<CarouselViewInfo> info)
{
    std::shared_ptr<FlickoryView> view(new FlickoryView(std::move(info)));
    view->attach();
    return view;
}

FlickoryView::FlickoryView(std::shared_ptr<CarouselViewInfo> info)
    : CarouselSlide(std::move(info), "playlistScreen.FlickorySlot")
{
}

void FlickoryView::setupFlickory(int count)
{
    // -1 asks for the session's own count, or 0 when there is no session; any other value is used
    // as given.
    if (count == -1) {
        SessionController* session = SessionController::instance();
        count = session ? session->getFlickoryPendingGames() : 0;
    }
    std::shared_ptr<brim::BrimMe> me = HomeArt::signedInPlatformUser();
    // No signed-in user or no profile counts as not having used the app.
    const bool used = me && me->profile() && me->profile()->hasUsedApp("Flickory");
    std::string key;
    if (!used) {
        _trackingSuffix = "not_installed";
        // Pending games give the same phrase with or without the app; only the suffix tells the
        // two apart.
        key = count != 0 ? "FLICKORY_CROSS_PROMO_CHALLENGES" : "FLICKORY_CROSS_PROMO_NO_APP_NO_CHALLENGE";
    } else if (count != 0) {
        _trackingSuffix = "pending_challenges";
        key = "FLICKORY_CROSS_PROMO_CHALLENGES";
    } else {
        _trackingSuffix = "no_challenge";
        key = "FLICKORY_CROSS_PROMO_APP_NO_CHALLENGE";
    }
    auto badge = requirePart(art(), "pendingRequestsCount");
    badge->setVisible(count != 0);
    std::string phrase = TranslationManager::getText(key);
    // Replaces the first "{n}" only; a phrase without one is shown unchanged.
    if (auto at = phrase.find("{n}"); at != std::string::npos)
        phrase.replace(at, 3, std::to_string(count));
    auto requests = requirePart<rt::TextField>(art(), "pendingRequests");
    FontManager::setFormatedText(requests, phrase);
    TranslationManager::adjustLocalizedTextfield(requests, false);
    FontManager::setFormatedText(requirePart<rt::TextField>(badge, "textfield"), std::to_string(count));
    auto name = requirePart<rt::TextField>(art(), "flickory");
    FontManager::setFormatedText(name, "Flickory");
    // Measured after the phrase is set and adjusted, since both can change its height. At 25 or
    // more, both texts move up by 10.
    const bool oneLine = requests->textHeight() < 25;
    requests->setY(oneLine ? 57 : 47);
    name->setY(oneLine ? 22 : 12);
}

void FlickoryView::onTap(rt::Event&)
{
    playClickSound();
    MobileAppsUtil::launchFlickory();
    if (CarouselController* carousel = CarouselController::instance())
        carousel->trackClickOnCrossPromo(std::string(CarouselController::CROSS_PROMO_PANEL), _trackingSuffix);
}

} // namespace brimble
