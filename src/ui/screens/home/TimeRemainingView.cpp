/*
 * Fits a countdown's text field into a carousel slide. The constructor records the field's
 * rectangle, and setup restores it before centring, so a repeated setup starts from the same box.
 */
#include "ui/screens/home/TimeRemainingView.h"

#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"
#include "ui/popups/header/ClockUIManager.h"

namespace brimble {

std::shared_ptr<TimeRemainingView> TimeRemainingView::create(std::shared_ptr<CarouselViewInfo> info)
{
    std::shared_ptr<TimeRemainingView> view(new TimeRemainingView(std::move(info)));
    // The view attaches only once a shared_ptr owns it, so create is the way to get a usable one.
    view->attach();
    return view;
}

TimeRemainingView::TimeRemainingView(std::shared_ptr<CarouselViewInfo> info)
    : CarouselSlide(std::move(info), "playlistScreen.TimeRemainingSlot")
{
    auto field = requirePart<rt::TextField>(art(), "tournamentTextfield");
    _tournamentRect = rt::Rectangle(field->x(), field->y(), field->width(), field->height());
}

void TimeRemainingView::setup()
{
    // The art is passed with both calls, so the registration can be undone through the
    // subscriptions.
    if (art())
        _subscriptions.enrol(art(), ClockUIManager::registerCountdownUI, ClockUIManager::unRegisterCountdownUI);
    auto field = requirePart<rt::TextField>(art(), "tournamentTextfield");
    if (_tournamentRect)
        UIUtils::setDisplayObjectFromRect(field, *_tournamentRect);
    UIUtils::verticalCenterTextfield(field);
}

} // namespace brimble
