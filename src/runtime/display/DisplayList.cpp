/*
 * Holds process-wide maps of raw pointers to live display objects and clips, keyed by serial
 * number, and runs the frame phases over them. Registering an object also makes sure that the
 * phases hang on the current loop. Each phase gathers its targets before it calls into scripts, so
 * handlers may create or destroy objects without disturbing the walk over the maps. An exception
 * from one target is reported to the loop and the remaining targets still get their turn.
 */
#include "runtime/display/DisplayList.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/display/MovieClip.h"
#include "runtime/loop/Loop.h"

#include <map>
#include <memory>
#include <vector>

namespace rt {

namespace {
struct Registry {
    std::uint64_t nextSerial {1};
    std::map<std::uint64_t, DisplayObject*> objects;
    std::map<std::uint64_t, MovieClip*> clips;
    Loop* loop {nullptr};
    // Lives inside the loop's frame handlers: expires when that loop is destroyed.
    std::weak_ptr<int> installed;
};

// Never destroyed: display objects held by other statics may die after it at exit.
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

// The strong references keep each clip alive until the pass ends, even when a script drops it. An
// object that no shared_ptr owns, such as one still under construction, locks to null and is left
// out.
template<typename T> std::vector<std::shared_ptr<T>> liveSnapshot(const std::map<std::uint64_t, T*>& from)
{
    std::vector<std::shared_ptr<T>> out;
    out.reserve(from.size());
    for (auto& [serial, p] : from) {
        auto sp = std::static_pointer_cast<T>(
            std::static_pointer_cast<DisplayObject>(std::const_pointer_cast<ScriptObject>(p->weak_from_this().lock())));
        if (sp)
            out.push_back(std::move(sp));
    }
    return out;
}

// Only weak references are held here, so an object released by an earlier listener is skipped. One
// that gains its first listener for this type during the broadcast is not reached by it.
void broadcast(std::string_view type)
{
    auto& r = registry();
    std::vector<std::weak_ptr<ScriptObject>> listening;
    for (auto& [serial, p] : r.objects) {
        if (p->hasEventListener(type))
            listening.push_back(p->weak_from_this());
    }
    for (auto& w : listening) {
        auto sp = w.lock();
        if (!sp)
            continue;
        auto* object = static_cast<DisplayObject*>(sp.get());
        try {
            object->dispatchEvent(std::make_shared<Event>(type, false, false));
        } catch (...) {
            Loop::reportUncaught(std::current_exception());
        }
    }
}
} // namespace

void DisplayList::ensureInstalled()
{
    auto& r = registry();
    Loop& loop = Loop::current();
    // The address alone does not settle it: a new loop may be allocated where a destroyed one
    // stood, and then the expired token forces a fresh installation.
    if (r.loop == &loop && !r.installed.expired())
        return;
    auto token = std::make_shared<int>(0);
    r.installed = token;
    r.loop = &loop;
    loop.addFrameHandler(FramePhase::EnterFrame, [token] { DisplayList::enterFramePhase(); });
    loop.addFrameHandler(FramePhase::FrameScripts, [token] { DisplayList::frameScriptPhase(); });
    loop.addFrameHandler(FramePhase::ExitFrame, [token] { DisplayList::exitFramePhase(); });
}

std::uint64_t DisplayList::add(DisplayObject* object)
{
    ensureInstalled();
    auto& r = registry();
    std::uint64_t serial = r.nextSerial++;
    r.objects.emplace(serial, object);
    return serial;
}

void DisplayList::remove(DisplayObject* object)
{
    registry().objects.erase(object->serial());
}

void DisplayList::addClip(MovieClip* clip)
{
    registry().clips.emplace(clip->serial(), clip);
}

void DisplayList::removeClip(MovieClip* clip)
{
    registry().clips.erase(clip->serial());
}

void DisplayList::enterFramePhase()
{
    // Clips built while others advance are not in this snapshot, so they first advance in a later
    // pass.
    for (auto& clip : liveSnapshot(registry().clips)) {
        try {
            clip->advanceTimeline();
        } catch (...) {
            Loop::reportUncaught(std::current_exception());
        }
    }
    broadcast(Event::ENTER_FRAME);
}

void DisplayList::frameScriptPhase()
{
    // Scripts may build new clips; their frame 1 scripts belong to this same pass.
    for (int round = 0; round < 16; ++round) {
        // A clip built in round 1 is absent from that round's snapshot and gets its turn in round
        // 2. The bound of 16 rounds ends a chain of scripts that keep building clips.
        bool ran = false;
        for (auto& clip : liveSnapshot(registry().clips)) {
            try {
                ran |= clip->runPendingFrameScript();
            } catch (...) {
                Loop::reportUncaught(std::current_exception());
            }
        }
        if (!ran)
            break;
    }
}

void DisplayList::exitFramePhase()
{
    broadcast(Event::EXIT_FRAME);
}

std::size_t DisplayList::liveObjects()
{
    return registry().objects.size();
}
std::size_t DisplayList::liveClips()
{
    return registry().clips.size();
}

} // namespace rt
