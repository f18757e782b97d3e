/*
 * Queues signals with their values and dispatches them on release, grouped by value in the order
 * the values were first queued. _add turns a value into a Key, finds or makes its Entry through
 * the hash index, and links the signal into that entry's list. Links are positions in vectors, not
 * pointers, so they survive growth. The class of each new non-null value is noted in
 * _typesChanged, which a release sends to preQueue before the pairs and to postQueue after them.
 * No lock is taken, so calls must not overlap between threads.
 */
#include "brimsdk/core/BrimSignalQueue.h"

#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <typeinfo>

namespace brim {

namespace {
std::unique_ptr<BrimSignalQueue>& slot()
{
    static std::unique_ptr<BrimSignalQueue> instance;
    return instance;
}
// Set by the constructor and cleared only by resetForTesting, so a queue built directly also
// counts as the singleton.
bool constructed = false;

// rt::classOf without its cast for the common case: a value that is no class object is of the
// class it reports.
const rt::ClassInfo* classOfQueued(const rt::Value& value)
{
    if (!value.isReference())
        return rt::classOf(value);
    const rt::ScriptObject& object = *value.asReference();
    return typeid(object) == typeid(rt::ClassObject) ? rt::classOf(value) : &object.classInfo();
}
} // namespace

BrimSignalQueue& BrimSignalQueue::instance()
{
    auto& s = slot();
    if (!s)
        s = std::make_unique<BrimSignalQueue>();
    return *s;
}

BrimSignalQueue::BrimSignalQueue()
{
    if (constructed)
        throw rt::Error("BrimSignalQueue is a singleton");
    constructed = true;
    // Being static, the registration happens once, although the constructor runs again after each
    // reset.
    static const rt::testing::ResetOnce resetRegistration {"brim::BrimSignalQueue", &BrimSignalQueue::resetForTesting};
}

void BrimSignalQueue::resetForTesting()
{
    slot().reset();
    // Without this the next instance() would throw, as the slot is empty but the flag still set.
    constructed = false;
}

std::size_t BrimSignalQueue::hashOf(const Key& k)
{
    std::size_t h = std::hash<int>()(static_cast<int>(k.type));
    h ^= std::hash<const void*>()(k.pointer) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<double>()(k.number) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    // Skipping an empty text keeps the rule that equal keys have equal hashes, since equal keys
    // have equal texts.
    if (!k.text.empty())
        h ^= std::hash<std::string>()(k.text) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    // Pointers share their low bits; the index masks the hash, so the high bits are folded in.
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 32;
    return h;
}

BrimSignalQueue::Key BrimSignalQueue::keyOf(const rt::Value& value)
{
    // Members that a type does not use keep their defaults, so whole keys can be compared. The
    // type is part of the key: true and the number 1 both set number to 1 yet stay two values.
    Key k;
    k.type = value.type();
    switch (value.type()) {
    case rt::Value::Type::Undefined:
    case rt::Value::Type::Null:
        k.type = rt::Value::Type::Null; // one null
        break;
    case rt::Value::Type::Boolean:
        k.number = value.asBoolean() ? 1 : 0;
        break;
    case rt::Value::Type::Number:
        k.number = value.asNumber();
        if (k.number == 0)
            k.number = 0; // -0 is 0
        break;
    case rt::Value::Type::String:
        k.text = value.asString();
        break;
    case rt::Value::Type::Array:
        // Compared by address: two arrays with the same content are two values.
        k.pointer = value.asArray().get();
        break;
    case rt::Value::Type::Object:
        k.pointer = value.asObject().get();
        break;
    case rt::Value::Type::ByteArray:
        k.pointer = value.asByteArray().get();
        break;
    case rt::Value::Type::Date:
        k.pointer = value.asDate().get();
        break;
    case rt::Value::Type::Reference:
        k.pointer = value.asReference().get();
        break;
    }
    return k;
}

std::uint32_t BrimSignalQueue::_find(const Key& key, std::size_t hash) const
{
    const auto& q = _signalDispatchMap;
    // The mask below would wrap around to the largest number if there were no slots.
    if (q.slots.empty())
        return NONE;
    // The slot count is a power of two, so 16 slots give the mask 15 and the probe wraps from slot
    // 15 to slot 0.
    const std::size_t mask = q.slots.size() - 1;
    // The loop ends because _add keeps at least half of the slots free, so a probe meets a zero.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = q.slots[i];
        if (slot == 0)
            return NONE;
        const Entry& e = q.entries[slot - 1];
        // The hash is compared first, which spares most comparisons of whole keys with their
        // texts.
        if (e.hash == hash && e.key == key)
            return slot - 1;
    }
}

void BrimSignalQueue::_grow()
{
    auto& q = _signalDispatchMap;
    std::size_t size = q.slots.empty() ? 16 : q.slots.size() * 2;
    // A slot depends on the mask, so the index is rebuilt from nothing. The stored hashes are
    // reused, and keys need no comparing because the entries are distinct already.
    q.slots.assign(size, 0);
    const std::size_t mask = size - 1;
    for (std::size_t p = 0; p < q.entries.size(); ++p) {
        std::size_t i = q.entries[p].hash & mask;
        while (q.slots[i] != 0)
            i = (i + 1) & mask;
        q.slots[i] = static_cast<std::uint32_t>(p + 1);
    }
}

bool BrimSignalQueue::_isQueued(const void* identity, const rt::Value& value) const
{
    const Key key = keyOf(value);
    std::uint32_t position = _find(key, hashOf(key));
    if (position == NONE)
        return false;
    const auto& q = _signalDispatchMap;
    for (std::uint32_t s = q.entries[position].first; s != NONE; s = q.signals[s].next) {
        if (q.signals[s].identity == identity)
            return true;
    }
    return false;
}

BrimSignalQueue::Queued* BrimSignalQueue::_add(const void* identity, Dispatch dispatch, const rt::Value& value)
{
    auto& q = _signalDispatchMap;
    Key key = keyOf(value);
    // When the value is the one queued to last, its stored hash is reused and neither hashing nor
    // probing is needed.
    std::uint32_t position = q.recent != NONE && q.entries[q.recent].key == key ? q.recent : NONE;
    const std::size_t hash = position == NONE ? hashOf(key) : q.entries[position].hash;
    if (position == NONE)
        position = _find(key, hash);
    q.recent = position;
    // The position the new pair will take at the end of this method. The links are set to it
    // beforehand, so nothing else may be appended to signals in between.
    const auto added = static_cast<std::uint32_t>(q.signals.size());
    if (position == NONE) {
        // At most half full, so that probes stay short.
        if ((q.entries.size() + 1) * 2 > q.slots.size())
            _grow();
        // With 16 slots, the eighth value still fits (8 * 2 = 16) and the ninth (9 * 2 = 18)
        // doubles them to 32.
        position = static_cast<std::uint32_t>(q.entries.size());
        q.recent = position;
        q.entries.push_back(
            Entry {value.isUndefined() ? rt::Value::null() : value, std::move(key), hash, added, added});
        // Taken after the possible growth, as the old mask would point into the old layout.
        const std::size_t mask = q.slots.size() - 1;
        std::size_t i = hash & mask;
        while (q.slots[i] != 0)
            i = (i + 1) & mask;
        q.slots[i] = position + 1;
        if (!value.isNullish()) {
            if (const rt::ClassInfo* cls = classOfQueued(value);
                cls && std::find(_typesChanged.begin(), _typesChanged.end(), cls) == _typesChanged.end())
                _typesChanged.push_back(cls);
        }
    } else {
        Entry& entry = q.entries[position];
        for (std::uint32_t s = entry.first; s != NONE; s = q.signals[s].next) {
            if (q.signals[s].identity == identity)
                return nullptr;
        }
        // Linked at the tail, so the signals of one value are dispatched in the order they were
        // queued.
        q.signals[entry.last].next = added;
        entry.last = added;
    }
    // The pointer holds only until signals grows again, so _queue fills in keepAlive at once.
    return &q.signals.emplace_back(Queued {identity, nullptr, dispatch, NONE});
}

void BrimSignalQueue::releaseSignalDispatchQueue()
{
    // The release works on what it takes now; listeners that queue or release meanwhile work on
    // the fresh queue.
    ClassList types = std::move(_typesChanged);
    _typesChanged.clear();
    Queue taken = std::move(_signalDispatchMap);
    // The move leaves the plain number recent as it was; without a fresh Queue it would point into
    // entries that are gone.
    _signalDispatchMap = Queue {};
    // Null values note no class, so a release of nulls alone can leave both signals silent. After
    // a purge the classes are still here and are reported even without pairs.
    if (!types.empty())
        preQueue->dispatch(types);
    for (const auto& entry : taken.entries) {
        for (std::uint32_t s = entry.first; s != NONE; s = taken.signals[s].next)
            taken.signals[s].dispatch(taken.signals[s].identity, entry.value);
    }
    if (!types.empty())
        postQueue->dispatch(types);
    // The room of a release is kept for the next one when nothing was queued meanwhile and the
    // release filled a fair share of it: growing it afresh for every reply cost more than
    // queueing into it, while a small reply after a large one lets the large room go.
    const bool filled = taken.entries.size() * 4 >= taken.entries.capacity();
    // Lets go of the values and of the signals held by keepAlive, while the vectors keep their
    // capacity.
    taken.entries.clear();
    taken.signals.clear();
    // Pairs that listeners queued meanwhile must not be overwritten. With room for 1024 entries, a
    // release of 300 keeps it (1200 >= 1024) and one of 200 does not (800 < 1024).
    if (filled && _signalDispatchMap.entries.empty() && _signalDispatchMap.signals.empty()) {
        // The slots keep their number but must be zeroed, as they point at entries just cleared.
        std::fill(taken.slots.begin(), taken.slots.end(), 0);
        taken.recent = NONE;
        _signalDispatchMap = std::move(taken);
    }
}

void BrimSignalQueue::purgeSignalDispatchQueue()
{
    // Replacing the whole Queue also frees its room and resets recent together with the entries it
    // refers to.
    _signalDispatchMap = Queue {};
}

} // namespace brim
