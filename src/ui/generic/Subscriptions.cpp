/*
 * Keeps a list of undo actions, one for each registration, and runs them newest first on release
 * or when a target is dropped. Listeners and signal connections carry a token and a target by
 * which they can be found; timers, the back key and other owned work carry neither and go only
 * with a full release.
 */
#include "ui/generic/Subscriptions.h"

#include "runtime/loop/KeyboardEvent.h"
#include "runtime/loop/Loop.h"
#include "ui/MobileUIUtils.h"

namespace brimble {

void Subscriptions::hold(
    std::shared_ptr<char> token, const void* target, std::string_view type, std::function<void()> undo)
{
    _entries.push_back({std::move(token), target, std::string(type), std::move(undo)});
}

void Subscriptions::own(std::function<void()> undo)
{
    hold(nullptr, nullptr, {}, std::move(undo));
}

void Subscriptions::undo(Entry& entry)
{
    // The token goes first, so the listener is already silent while its removal runs.
    entry.token.reset();
    if (entry.undo)
        entry.undo();
}

void Subscriptions::stopListening(const rt::EventDispatcher* target, std::string_view type)
{
    drop(target, type);
}

void Subscriptions::drop(const void* target, std::string_view type)
{
    std::vector<Entry> kept;
    std::vector<Entry> dropped;
    // The token test keeps entries made through own() out of a drop, whatever target is asked for.
    // The kept entries go back before any undo runs, so an undo that calls this holder finds a
    // valid list.
    for (Entry& entry : _entries)
        (entry.token && entry.target == target && entry.type == type ? dropped : kept).push_back(std::move(entry));
    _entries = std::move(kept);
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it)
        undo(*it);
}

void Subscriptions::backKey(std::function<void(rt::KeyboardEvent&)> fn)
{
    const std::uint64_t registration = MobileUIUtils::registerBackButtonForAndroid(std::move(fn));
    own([registration] { MobileUIUtils::unRegisterBackButtonForAndroid(registration); });
}

void Subscriptions::timeout(std::function<void()> fn, double ms)
{
    rt::Loop& loop = rt::Loop::current();
    holdTimer(loop, loop.setTimeout(std::move(fn), ms));
}

void Subscriptions::interval(std::function<void()> fn, double ms)
{
    rt::Loop& loop = rt::Loop::current();
    holdTimer(loop, loop.setInterval(std::move(fn), ms));
}

void Subscriptions::holdTimer(rt::Loop& loop, rt::TimerId id)
{
    // The loop is captured by reference and may die before the holder, so its lifetime is checked
    // before the reference is used.
    own([&loop, alive = loop.lifetime(), id] {
        if (!alive.expired())
            loop.clearTimer(id);
    });
}

void Subscriptions::release()
{
    // An undo may reach back here (a listener removed from a dying target, a keeper that calls
    // out): work on what was held when the release began.
    std::vector<Entry> entries = std::move(_entries);
    _entries.clear();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        undo(*it);
}

} // namespace brimble
