/*
 * Checks that listeners added through a dispatcher are recorded, that one call removes them all,
 * and that the record keeps a target alive until it is cleared. The listeners capture a local
 * counter by reference, so each test clears the record before that local goes away.
 */
#include "ui/SafeEventDispatcher.h"

#include "runtime/display/Sprite.h"
#include "runtime/loop/Event.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

TEST(SafeEventDispatcher, ClearsEveryRecordedListenerAndStaysUsable)
{
    auto screen = SafeEventDispatcher::create();
    auto target = rt::Sprite::create();
    int heard = 0;
    screen->addEventListenerSafe(target, "ping", [&](rt::Event&) { ++heard; });
    // The steps 1, 10 and 100 show in the sum which listeners ran: 11 means both, and 111 later
    // means the new one alone.
    screen->addEventListenerSafe(target, "ping", [&](rt::Event&) { heard += 10; }, false);
    target->dispatchEvent("ping");
    EXPECT_EQ(heard, 11);

    screen->clearEventListeners();
    target->dispatchEvent("ping");
    EXPECT_EQ(heard, 11);
    EXPECT_FALSE(target->hasEventListener("ping"));
    screen->clearEventListeners();

    screen->addEventListenerSafe(target, "ping", [&](rt::Event&) { heard += 100; });
    target->dispatchEvent("ping");
    EXPECT_EQ(heard, 111);
    screen->clearEventListeners();
}

TEST(SafeEventDispatcher, TheRecordKeepsAWeakListenersTargetAlive)
{
    auto screen = SafeEventDispatcher::create();
    std::weak_ptr<rt::Sprite> watched;
    int heard = 0;
    {
        auto target = rt::Sprite::create();
        watched = target;
        screen->addEventListenerSafe(target, "ping", [&](rt::Event&) { ++heard; });
    }
    // The block's own reference is gone, so what still owns the sprite is the dispatcher's record.
    ASSERT_FALSE(watched.expired());
    watched.lock()->dispatchEvent("ping");
    EXPECT_EQ(heard, 1);
    screen->clearEventListeners();
    EXPECT_TRUE(watched.expired());
    EXPECT_THROW(screen->addEventListenerSafe(nullptr, "ping", [](rt::Event&) {}), rt::ArgumentError);
    // The refused null target must not leave an entry behind.
    EXPECT_EQ(screen->recordedListenerCount(), 0u);
}

} // namespace
} // namespace brimble
