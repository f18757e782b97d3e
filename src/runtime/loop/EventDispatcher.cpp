/*
 * Stores listeners per event type in two priority-ordered lists, one for capture and one for
 * target and bubbling, and walks an event through them. Lists are copy-on-write: a running
 * dispatch shares ownership of the list it iterates, and each change goes through writable(),
 * which copies a shared list first. Listeners may therefore add, remove or dispatch again while
 * one runs. Dispatch also survives the destruction of a dispatcher by a listener, because it
 * checks weak copies of selfToken() before touching that object again.
 */
#include "runtime/loop/EventDispatcher.h"

#include <algorithm>

namespace rt {

namespace detail {

void throwCoercion(const Event& event, const char* wanted)
{
    throw TypeError(std::string("Error #1034: Type Coercion failed: cannot convert the \"") + event.type()
            + "\" event to " + wanted + ".",
        1034);
}

} // namespace detail

namespace {

// Shared by all dispatchers, so an id names one listener across the whole program. It is
// incremented before use, so 0 is never handed out.
ListenerId g_lastListenerId = 0;

} // namespace

const std::shared_ptr<EventDispatcher>& EventDispatcher::selfToken() const
{
    // The empty deleter makes this a pure existence marker: the member dies with the dispatcher,
    // and each weak copy then expires. Locking a copy does not prolong the dispatcher's life.
    if (!_self)
        _self = std::shared_ptr<EventDispatcher>(const_cast<EventDispatcher*>(this), [](EventDispatcher*) {});
    return _self;
}

EventDispatcher::TypeEntry* EventDispatcher::find(std::string_view type)
{
    for (auto& entry : _listeners) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

const EventDispatcher::TypeEntry* EventDispatcher::find(std::string_view type) const
{
    return const_cast<EventDispatcher*>(this)->find(type);
}

EventDispatcher::List& EventDispatcher::writable(std::shared_ptr<List>& list)
{
    // A count above 1 means a dispatch holds the list as its snapshot. The first change then moves
    // the slot to a private copy, and later changes edit that copy in place until another dispatch
    // shares it.
    if (!list)
        list = std::make_shared<List>();
    else if (list.use_count() > 1)
        list = std::make_shared<List>(*list);
    return *list;
}

ListenerId EventDispatcher::add(std::string_view type, bool useCapture, int priority, std::function<void(Event&)> call,
    const void* owner, detail::MethodKey method, std::weak_ptr<const void> lifetime,
    std::shared_ptr<const void> keepAlive)
{
    TypeEntry* entry = find(type);
    if (!entry) {
        _listeners.push_back(TypeEntry {std::string(type), {}});
        entry = &_listeners.back();
    }
    std::shared_ptr<List>& slot = entry->lists[useCapture ? 1 : 0];
    if (owner && slot) {
        for (const Listener& l : *slot) {
            // A dead entry does not count as a duplicate, since a new object may have been created
            // at the old owner's address.
            if (l.owner == owner && l.method == method && l.alive())
                return l.id;
        }
    }
    List& list = writable(slot);
    if (owner)
        dropDeadIn(list);
    Listener listener;
    listener.id = ++g_lastListenerId;
    listener.priority = priority;
    listener.call = std::move(call);
    listener.owner = owner;
    listener.method = method;
    // An owner whose lifetime we can see is watched; an empty weak pointer means none to watch.
    std::weak_ptr<const void> empty;
    // Ordering compares control blocks, so a pointer that has expired still differs from an empty
    // one. Testing expired() instead would confuse an owner that is gone with one that was never
    // watched.
    listener.watched = lifetime.owner_before(empty) || empty.owner_before(lifetime);
    listener.lifetime = std::move(lifetime);
    listener.keepAlive = std::move(keepAlive);
    // Inserts before the first strictly lower priority, which keeps equal priorities in
    // registration order: with 5, 0, 0 in the list, a new 3 lands at index 1 and a new 0 at the
    // end.
    auto at = std::find_if(list.begin(), list.end(), [priority](const Listener& l) { return l.priority < priority; });
    ListenerId id = listener.id;
    list.insert(at, std::move(listener));
    return id;
}

void EventDispatcher::dropDeadIn(List& list)
{
    std::erase_if(list, [](const Listener& l) { return !l.alive(); });
}

void EventDispatcher::removeByIdentity(
    std::string_view type, const void* owner, const detail::MethodKey& method, bool useCapture)
{
    TypeEntry* entry = find(type);
    if (!entry)
        return;
    std::shared_ptr<List>& slot = entry->lists[useCapture ? 1 : 0];
    if (!slot)
        return;
    auto matches = [&](const Listener& l) { return l.owner == owner && l.method == method; };
    // Looking first avoids copying a list shared with a dispatch when nothing would be removed.
    if (std::none_of(slot->begin(), slot->end(), matches))
        return;
    std::erase_if(writable(slot), matches);
}

void EventDispatcher::removeEventListener(std::string_view type, ListenerId id, bool useCapture)
{
    TypeEntry* entry = find(type);
    if (!entry)
        return;
    std::shared_ptr<List>& slot = entry->lists[useCapture ? 1 : 0];
    if (!slot)
        return;
    auto matches = [id](const Listener& l) { return l.id == id; };
    if (std::none_of(slot->begin(), slot->end(), matches))
        return;
    std::erase_if(writable(slot), matches);
}

void EventDispatcher::removeEventListener(ListenerId id)
{
    for (auto& entry : _listeners) {
        for (int capture = 0; capture < 2; ++capture) {
            std::shared_ptr<List>& slot = entry.lists[capture];
            if (!slot)
                continue;
            auto matches = [id](const Listener& l) { return l.id == id; };
            if (std::any_of(slot->begin(), slot->end(), matches)) {
                std::erase_if(writable(slot), matches);
                // Ids are unique, so the search can end at the first match.
                return;
            }
        }
    }
}

bool EventDispatcher::hasEventListener(std::string_view type) const
{
    const TypeEntry* entry = find(type);
    if (!entry)
        return false;
    for (const auto& slot : entry->lists) {
        if (slot && std::any_of(slot->begin(), slot->end(), [](const Listener& l) { return l.alive(); }))
            return true;
    }
    return false;
}

bool EventDispatcher::willTrigger(std::string_view type) const
{
    // Follows the current parents, whereas a dispatch under way keeps the path it started with.
    for (const EventDispatcher* d = this; d; d = d->propagationParent()) {
        if (d->hasEventListener(type))
            return true;
    }
    return false;
}

bool EventDispatcher::dispatchEvent(std::string_view type, bool bubbles, bool cancelable)
{
    return dispatchEvent(std::make_shared<Event>(type, bubbles, cancelable));
}

bool EventDispatcher::invoke(Event& event, bool capture, Event::Phase phase, const std::weak_ptr<EventDispatcher>& self)
{
    const TypeEntry* entry = find(event._type);
    if (!entry || !entry->lists[capture ? 1 : 0])
        return true;
    // The snapshot: changes made by listeners copy the list and leave this one as it is.
    std::shared_ptr<List> snapshot = entry->lists[capture ? 1 : 0];
    event._currentTarget = self;
    event._phase = phase;
    bool sawDead = false;
    for (const Listener& listener : *snapshot) {
        if (event._stopImmediate)
            break;
        if (!listener.alive()) {
            sawDead = true;
            continue;
        }
        listener.call(event);
        // The listener may have destroyed this dispatcher. From here on no member may be touched,
        // so the sweep below is skipped too.
        if (self.expired())
            return false;
    }
    if (sawDead) {
        // Looked up again because a listener that registers a new type can grow _listeners and
        // invalidate the earlier entry pointer.
        if (TypeEntry* e = find(event._type); e && e->lists[capture ? 1 : 0]) {
            std::shared_ptr<List>& slot = e->lists[capture ? 1 : 0];
            if (std::any_of(slot->begin(), slot->end(), [](const Listener& l) { return !l.alive(); }))
                dropDeadIn(writable(slot));
        }
    }
    return true;
}

bool EventDispatcher::dispatchEvent(std::shared_ptr<Event> event)
{
    if (!event)
        throw TypeError("Error #2007: Parameter event must be non-null.", 2007);
    // The clone starts with clear flags and gets the results of this dispatch, so the caller's own
    // object does not show a preventDefault() made here; the return value does.
    if (event->_dispatched)
        event = event->clone();
    // Set before any listener runs, so dispatching the same event again from inside a listener
    // clones it as well.
    event->_dispatched = true;
    std::weak_ptr<EventDispatcher> self = selfToken();
    event->_target = self;

    EventDispatcher* parent = propagationParent();
    if (!parent) {
        // Without a parent there is no capture or bubble walk, and only the non-capture list runs.
        invoke(*event, false, Event::Phase::AtTarget, self);
    } else {
        // The path is fixed when the dispatch starts, as the original did; a node that dies on
        // the way is passed over.
        std::vector<std::pair<EventDispatcher*, std::weak_ptr<EventDispatcher>>> path;
        for (EventDispatcher* p = parent; p; p = p->propagationParent())
            path.emplace_back(p, p->selfToken());
        // The path runs from parent to root, so capturing reads it backwards: for a target in B in
        // A, the order is A, B, target, then B, A when the event bubbles.
        for (auto it = path.rbegin(); it != path.rend() && !event->_stopPropagation; ++it) {
            if (!it->second.expired())
                it->first->invoke(*event, true, Event::Phase::Capturing, it->second);
        }
        // A capture listener on an ancestor may have destroyed the target. Bubbling below still
        // goes on, using only locals.
        if (!event->_stopPropagation && !self.expired())
            invoke(*event, false, Event::Phase::AtTarget, self);
        if (event->_bubbles) {
            for (auto it = path.begin(); it != path.end() && !event->_stopPropagation; ++it) {
                if (!it->second.expired())
                    it->first->invoke(*event, false, Event::Phase::Bubbling, it->second);
            }
        }
    }
    // The target is kept, so code holding the event can still ask where it was dispatched.
    event->_currentTarget.reset();
    event->_phase = Event::Phase::None;
    return !event->_defaultPrevented;
}

} // namespace rt
