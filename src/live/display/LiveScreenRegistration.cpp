/*
 * Connects the live screens to the screen manager's registry, so that the manager can build and
 * use them without knowing their classes. Each screen is first registered by class name and then
 * given a factory. The screens filled through the template are handed out through a cast to their
 * interface, while the round screen has a function that passes it its event and quiz.
 */
#include "live/display/LiveScreenRegistration.h"

#include "core/seams/ScreenRegistry.h"
#include "live/display/ChoosePowerupsScreen.h"
#include "live/display/EventDetailsScreen.h"
#include "live/display/EventListScreen.h"
#include "live/display/LeaderboardScreen.h"
#include "live/display/LiveQuizScreen.h"
#include "live/display/TournamentFinalScreen.h"

namespace brimble {

namespace {
template<typename Screen, typename Interface, typename Slot> void fill(Slot& slot)
{
    // The class must be known by name before the manager asks whether a screen is this one.
    LiveEventScreenBase::registerLiveClass(Screen::CLASS_NAME, [] { return Screen::create(); });
    slot.factory = [] { return std::static_pointer_cast<rt::Sprite>(Screen::create()); };
    // The cast yields null when the sprite is not a screen with this interface.
    slot.asInterface
        = [](const std::shared_ptr<rt::Sprite>& screen) { return std::dynamic_pointer_cast<Interface>(screen); };
}
} // namespace

void LiveScreenRegistration::registerScreens(ScreenRegistry& registry)
{
    fill<EventListScreen, IEventListScreen>(registry.EventListScreen);
    fill<EventDetailsScreen, IEventDetailsScreen>(registry.EventDetailsScreen);
    fill<ChoosePowerupsScreen, IChoosePowerupsScreen>(registry.ChoosePowerupsScreen);
    fill<LeaderboardScreen, ILiveEventLeaderboardScreen>(registry.LeaderboardScreen);
    fill<TournamentFinalScreen, ITournamentFinalScreen>(registry.TournamentFinalScreen);
    // The round's slot has setData in place of asInterface, so it is filled by hand here.
    LiveEventScreenBase::registerLiveClass(LiveQuizScreen::CLASS_NAME, [] { return LiveQuizScreen::create(); });
    registry.LiveQuizScreen.factory = [] { return std::static_pointer_cast<rt::Sprite>(LiveQuizScreen::create()); };
    registry.LiveQuizScreen.setData = [](rt::DisplayObject& screen, const std::shared_ptr<LiveEvent>& event,
                                          const std::shared_ptr<LiveEventQuiz>& quiz) {
        // A screen of another class is left untouched.
        if (auto* live = dynamic_cast<LiveQuizScreen*>(&screen))
            live->setData(event, quiz);
    };
}

} // namespace brimble
