/*
 * Plays the click sound and launches the app when its slide is tapped; create() attaches the slide
 * only once it is fully constructed and owned by a shared_ptr.
 */
#include "ui/screens/home/NatterlyView.h"

#include "platform/MobileAppsUtil.h"

namespace brimble {

std::shared_ptr<NatterlyView> NatterlyView::create(std::shared_ptr<CarouselViewInfo> info)
{
    std::shared_ptr<NatterlyView> view(new NatterlyView(std::move(info)));
    view->attach();
    return view;
}

NatterlyView::NatterlyView(std::shared_ptr<CarouselViewInfo> info)
    : CarouselSlide(std::move(info), "playlistScreen.NatterlySlot")
{
}

void NatterlyView::onTap(rt::Event&)
{
    playClickSound();
    MobileAppsUtil::launchNatterly();
}

} // namespace brimble
