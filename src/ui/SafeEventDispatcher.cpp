/*
 * Pairs each listener with a record of its target, event name, callback and id, so that listeners
 * can later be removed in bulk or by target and event. The records own their targets, which
 * therefore stay alive until their entries are removed.
 */
#include "ui/SafeEventDispatcher.h"

#include "runtime/values/Error.h"

namespace brimble {

std::shared_ptr<SafeEventDispatcher> SafeEventDispatcher::create()
{
    return std::shared_ptr<SafeEventDispatcher>(new SafeEventDispatcher());
}

void SafeEventDispatcher::addEventListenerSafe(
    const std::shared_ptr<rt::EventDispatcher>& target, std::string_view event, Callback callback, bool weak)
{
    if (!target)
        throw rt::ArgumentError("addEventListenerSafe needs a target");
    auto kept = std::make_shared<Callback>(std::move(callback));
    rt::ListenerId id = 0;
    if (weak) {
        // Held by the record only: the target's listener lives while the record does.
        std::weak_ptr<Callback> weakCallback = kept;
        id = target->addEventListener(event, weakCallback, [weakCallback](rt::Event& e) {
            if (auto fn = weakCallback.lock())
                (*fn)(e);
        });
    } else {
        id = target->addEventListener(event, [kept](rt::Event& e) { (*kept)(e); });
    }
    // For a weak listener this record holds the lasting reference to the callback; dropping it
    // silences the listener.
    _eventList.push_back({target, std::string(event), kept, id});
}

void SafeEventDispatcher::clearEventListeners()
{
    // The list is emptied before any removal, so code reached from a removal sees no half-cleared
    // records.
    std::vector<Entry> entries = std::move(_eventList);
    _eventList.clear();
    for (Entry& entry : entries)
        entry.target->removeEventListener(entry.event, entry.id);
}

void SafeEventDispatcher::removeEventListenerSafe(
    const std::shared_ptr<rt::EventDispatcher>& target, std::string_view event)
{
    std::vector<Entry> kept;
    std::vector<Entry> removed;
    // Matching entries are split off first, and the rest keep their order.
    for (Entry& entry : _eventList)
        (entry.target == target && entry.event == event ? removed : kept).push_back(std::move(entry));
    _eventList = std::move(kept);
    for (Entry& entry : removed)
        entry.target->removeEventListener(entry.event, entry.id);
}

} // namespace brimble
