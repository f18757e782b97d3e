/*
 * Connects the friend picker screens to the screen registry, so that they can be built and driven
 * through function slots without naming their concrete classes. registerAll() first touches the
 * class info of the five screens, then fills a factory for each and further slots for three of
 * them: callbacks, the selection signal and the loading of friends. Those further slots take a
 * plain display object and cast it to the class they belong to.
 */
#include "ui/screens/friends/FriendScreens.h"

#include "core/seams/ScreenRegistry.h"
#include "ui/screens/friends/FriendsListScreen.h"
#include "ui/screens/friends/NatterlyFriendsListScreen.h"
#include "ui/screens/friends/SelectMultipleChatFriendsScreen.h"
#include "ui/screens/friends/SelectMultipleFacebookFriendsScreen.h"
#include "ui/screens/friends/SocialFeaturesFriendSelectorScreen.h"

namespace brimble {

void FriendScreens::registerAll(ScreenRegistry& registry)
{
    // The manager tells the screens apart by class before any of them was built.
    FriendsListScreen::staticClassInfo();
    SocialFeaturesFriendSelectorScreen::staticClassInfo();
    // These three are asked through an instance, which is built for this call and not kept here;
    // the two above answer statically.
    SelectMultipleFacebookFriendsScreen::create()->classInfo();
    SelectMultipleChatFriendsScreen::create()->classInfo();
    NatterlyFriendsListScreen::create()->classInfo();

    registry.FriendsListScreen.factory = [](const rt::Value& friends) { return FriendsListScreen::create(friends); };

    auto& selector = registry.SocialFeaturesFriendSelectorScreen;
    selector.factory = [](const rt::Value& friends) { return SocialFeaturesFriendSelectorScreen::create(friends); };
    selector.setSelectionCallback = [](rt::DisplayObject& screen, IScreenManager::DataCallback callback) {
        // A screen of another class fails the cast, and the callback is then dropped without a
        // sign.
        if (auto* self = dynamic_cast<SocialFeaturesFriendSelectorScreen*>(&screen))
            self->setSelectionCallback(std::move(callback));
    };
    selector.setCloseCallback = [](rt::DisplayObject& screen, IScreenManager::Callback callback) {
        if (auto* self = dynamic_cast<SocialFeaturesFriendSelectorScreen*>(&screen))
            self->setCloseCallback(std::move(callback));
    };

    auto& invitation = registry.SelectMultipleFacebookFriendsScreen;
    invitation.factory = [] { return SelectMultipleFacebookFriendsScreen::create(); };
    invitation.onSelectionDone = [](rt::DisplayObject& screen) -> std::shared_ptr<IScreenManager::SelectionSignal> {
        auto* self = dynamic_cast<SelectMultipleFacebookFriendsScreen*>(&screen);
        // Callers must expect null: it is the answer for a screen of another class.
        return self ? self->onSelectionDone() : nullptr;
    };
    invitation.loadFriends = [](rt::DisplayObject& screen, const rt::Value& friends) {
        if (auto* self = dynamic_cast<SelectMultipleFacebookFriendsScreen*>(&screen))
            self->loadFriends(friends);
    };

    auto& share = registry.SelectMultipleChatFriendsScreen;
    share.factory = [] { return SelectMultipleChatFriendsScreen::create(); };
    share.onSelectionDone = [](rt::DisplayObject& screen) -> std::shared_ptr<IScreenManager::SelectionSignal> {
        auto* self = dynamic_cast<SelectMultipleChatFriendsScreen*>(&screen);
        return self ? self->onSelectionDone() : nullptr;
    };

    registry.NatterlyFriendsListScreen.factory = [] { return NatterlyFriendsListScreen::create(); };
}

} // namespace brimble
