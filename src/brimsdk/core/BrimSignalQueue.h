#pragma once

#include "async/Signal.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace brim {

// Collects (signal, value) pairs while a server answer is processed, dropping repeats, and
// dispatches them together when the processing code releases the queue. Nothing releases it on a
// timer. Values are told apart by identity (texts by their characters).
class BrimSignalQueue final {
public:
    using ClassList = std::vector<const rt::ClassInfo*>;

    static BrimSignalQueue& instance();
    // Throws "BrimSignalQueue is a singleton" when the singleton exists already.
    BrimSignalQueue();
    BrimSignalQueue(const BrimSignalQueue&) = delete;
    BrimSignalQueue& operator=(const BrimSignalQueue&) = delete;

    // True when the pair was queued already (nothing is added). A signal carrying one value
    // receives the value converted to its type; a null value reaches such a signal as that type's
    // null (an empty pointer, a null value); a signal carrying nothing is dispatched without it.
    template <typename... Args>
    bool queueSignalWithValue(const std::shared_ptr<brimble::Signal<Args...>>& signal, const rt::Value& value)
    {
        static_assert(sizeof...(Args) <= 1, "a queued signal carries one value or none");
        if (!signal)
            return false;
        return _queue(signal.get(), signal, makeDispatch(signal), value);
    }
    template <typename... Args>
    bool signalIsQueued(const std::shared_ptr<brimble::Signal<Args...>>& signal, const rt::Value& value) const
    {
        return signal && _isQueued(signal.get(), value);
    }
    // A signal of a class built on Signal (a model's signal) is queued as that Signal.
    template <typename S>
    bool queueSignalWithValue(const std::shared_ptr<S>& signal, const rt::Value& value)
    {
        return queueSignalWithValue(asSignal(signal, signal.get()), value);
    }
    template <typename S>
    bool signalIsQueued(const std::shared_ptr<S>& signal, const rt::Value& value) const
    {
        return signalIsQueued(asSignal(signal, signal.get()), value);
    }

    void releaseSignalDispatchQueue();
    // Drops every queued pair without dispatching; the list of changed classes stays.
    void purgeSignalDispatchQueue();

    // Dispatched at the start and the end of a release that has classes to report.
    const std::shared_ptr<brimble::Signal<ClassList>> preQueue { std::make_shared<brimble::Signal<ClassList>>() };
    const std::shared_ptr<brimble::Signal<ClassList>> postQueue { std::make_shared<brimble::Signal<ClassList>>() };

    // Drops the singleton; the next use of instance() builds a fresh one.
    static void resetForTesting();

private:
    template <typename S, typename... Args>
    static std::shared_ptr<brimble::Signal<Args...>> asSignal(const std::shared_ptr<S>& signal, brimble::Signal<Args...>*)
    {
        return signal;
    }

    struct Queued {
        const void* identity;
        std::shared_ptr<const void> keepAlive;
        std::function<void(const rt::Value&)> dispatch;
    };
    struct Entry {
        rt::Value value;
        std::vector<Queued> signals;
    };
    struct Key {
        rt::Value::Type type { rt::Value::Type::Null };
        const void* pointer { nullptr };
        double number { 0 };
        std::string text;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Queue {
        std::vector<Entry> entries;
        std::unordered_map<Key, std::size_t, KeyHash> index;
    };

    static Key keyOf(const rt::Value& value);
    bool _queue(const void* identity, std::shared_ptr<const void> keepAlive,
        std::function<void(const rt::Value&)> dispatch, const rt::Value& value);
    bool _isQueued(const void* identity, const rt::Value& value) const;

    template <typename... Args>
    static std::function<void(const rt::Value&)> makeDispatch(const std::shared_ptr<brimble::Signal<Args...>>& signal)
    {
        return [signal](const rt::Value& value) {
            if constexpr (sizeof...(Args) == 0) {
                signal->dispatch();
            } else {
                using A = std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>;
                if constexpr (std::is_same_v<A, rt::Value>) {
                    signal->dispatch(value);
                } else if constexpr (requires { typename A::element_type; }) {
                    signal->dispatch(value.as<typename A::element_type>());
                } else {
                    signal->dispatch(rt::FieldTraits<A>::fromValue(value));
                }
            }
        };
    }

    Queue _signalDispatchMap;
    ClassList _typesChanged;
};

} // namespace brim
