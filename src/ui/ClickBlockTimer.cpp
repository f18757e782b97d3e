/*
 * Blocks a container by switching off its mouse flags and adding capture listeners that swallow
 * press, release and click. Every block has its own timer in one shared list, and the timer's
 * first tick undoes the block and drops its entry. The listeners belong to one static guard, so
 * overlapping blocks of a container share them and the earliest tick frees it.
 */
#include "ui/ClickBlockTimer.h"

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace brimble {

namespace {

constexpr std::array<std::string_view, 3> BLOCKED_EVENTS {
    rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_UP, rt::MouseEvent::CLICK};

struct Block {
    std::shared_ptr<rt::DisplayObjectContainer> target;
    std::shared_ptr<rt::Timer> timer;
};

// The listeners' one owner: registering (owner, member) twice is a no-op, so a container carries
// each capture listener at most once, however many blocks overlap.
struct Guard {
    std::vector<Block> activeBlocks;

    void clickBlock(rt::Event& e)
    {
        e.preventDefault();
        e.stopImmediatePropagation();
    }

    void onTick(rt::Event& e)
    {
        // Blocks share this handler, so the event's target tells which timer ticked. A tick with
        // no entry is ignored.
        auto found = std::find_if(activeBlocks.begin(), activeBlocks.end(),
            [&](const Block& b) { return static_cast<rt::EventDispatcher*>(b.timer.get()) == e.target(); });
        if (found == activeBlocks.end())
            return;
        // A copy, because the erase below invalidates the iterator while target and timer are
        // still needed.
        Block block = *found;
        block.timer->stop();
        block.timer->removeEventListener(rt::TimerEvent::TIMER, this, &Guard::onTick);
        for (std::string_view type : BLOCKED_EVENTS)
            block.target->removeEventListener(type, this, &Guard::clickBlock, true);
        // Both flags become true whatever they were before the block, so a container disabled
        // earlier comes out enabled.
        block.target->setMouseEnabled(true);
        block.target->setMouseChildren(true);
        activeBlocks.erase(std::find_if(
            activeBlocks.begin(), activeBlocks.end(), [&](const Block& b) { return b.timer == block.timer; }));
    }
};

Guard& guard()
{
    static Guard g;
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::ClickBlockTimer", &ClickBlockTimer::resetForTesting};
    return g;
}

} // namespace

void ClickBlockTimer::block(const std::shared_ptr<rt::DisplayObjectContainer>& target)
{
    if (!target)
        throw rt::ArgumentError("ClickBlockTimer.block needs a target");
    Guard& g = guard();
    auto timer = rt::Timer::create(BLOCK_MS, 0);
    timer->addEventListener(rt::TimerEvent::TIMER, &g, &Guard::onTick);
    timer->start();
    // Capture listeners on the container run before the children's own, so stopping the event
    // there keeps it from them.
    for (std::string_view type : BLOCKED_EVENTS)
        target->addEventListener(type, &g, &Guard::clickBlock, true, 100);
    target->setMouseEnabled(false);
    target->setMouseChildren(false);
    g.activeBlocks.push_back({target, timer});
}

int ClickBlockTimer::activeBlockCount()
{
    return static_cast<int>(guard().activeBlocks.size());
}

void ClickBlockTimer::resetForTesting()
{
    // Timers are stopped before the list is cleared, so none ticks into a later test.
    for (Block& block : guard().activeBlocks)
        block.timer->stop();
    guard().activeBlocks.clear();
}

} // namespace brimble
