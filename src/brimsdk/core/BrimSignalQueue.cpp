#include "brimsdk/core/BrimSignalQueue.h"

#include "runtime/values/Error.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace brim {

namespace {
    std::unique_ptr<BrimSignalQueue>& slot()
    {
        static std::unique_ptr<BrimSignalQueue> instance;
        return instance;
    }
    bool constructed = false;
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
}

void BrimSignalQueue::resetForTesting()
{
    slot().reset();
    constructed = false;
}

std::size_t BrimSignalQueue::KeyHash::operator()(const Key& k) const
{
    std::size_t h = std::hash<int>()(static_cast<int>(k.type));
    h ^= std::hash<const void*>()(k.pointer) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h ^= std::hash<double>()(k.number) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    if (!k.text.empty())
        h ^= std::hash<std::string>()(k.text) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}

BrimSignalQueue::Key BrimSignalQueue::keyOf(const rt::Value& value)
{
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

bool BrimSignalQueue::_isQueued(const void* identity, const rt::Value& value) const
{
    auto it = _signalDispatchMap.index.find(keyOf(value));
    if (it == _signalDispatchMap.index.end())
        return false;
    const auto& signals = _signalDispatchMap.entries[it->second].signals;
    return std::any_of(signals.begin(), signals.end(), [identity](const Queued& q) { return q.identity == identity; });
}

bool BrimSignalQueue::_queue(const void* identity, std::shared_ptr<const void> keepAlive,
    std::function<void(const rt::Value&)> dispatch, const rt::Value& value)
{
    Key key = keyOf(value);
    auto it = _signalDispatchMap.index.find(key);
    std::size_t position;
    if (it == _signalDispatchMap.index.end()) {
        position = _signalDispatchMap.entries.size();
        _signalDispatchMap.entries.push_back(Entry { value.isUndefined() ? rt::Value::null() : value, {} });
        _signalDispatchMap.index.emplace(std::move(key), position);
        if (!value.isNullish()) {
            if (const rt::ClassInfo* cls = rt::classOf(value);
                cls && std::find(_typesChanged.begin(), _typesChanged.end(), cls) == _typesChanged.end())
                _typesChanged.push_back(cls);
        }
    } else {
        position = it->second;
        auto& signals = _signalDispatchMap.entries[position].signals;
        if (std::any_of(signals.begin(), signals.end(), [identity](const Queued& q) { return q.identity == identity; }))
            return true;
    }
    _signalDispatchMap.entries[position].signals.push_back(Queued { identity, std::move(keepAlive), std::move(dispatch) });
    return false;
}

void BrimSignalQueue::releaseSignalDispatchQueue()
{
    // The release works on what it takes now; listeners that queue or release meanwhile work on
    // the fresh queue.
    ClassList types = std::move(_typesChanged);
    _typesChanged.clear();
    Queue taken = std::move(_signalDispatchMap);
    _signalDispatchMap = Queue {};
    if (!types.empty())
        preQueue->dispatch(types);
    for (const auto& entry : taken.entries) {
        for (const auto& queued : entry.signals)
            queued.dispatch(entry.value);
    }
    if (!types.empty())
        postQueue->dispatch(types);
}

void BrimSignalQueue::purgeSignalDispatchQueue() { _signalDispatchMap = Queue {}; }

} // namespace brim
