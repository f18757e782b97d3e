#pragma once

#include "async/Signal.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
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
    template<typename... Args>
    bool queueSignalWithValue(const std::shared_ptr<brimble::Signal<Args...>>& signal, const rt::Value& value)
    {
        static_assert(sizeof...(Args) <= 1, "a queued signal carries one value or none");
        if (!signal)
            return false;
        return _queue(signal.get(), signal, &dispatchTo<Args...>, value);
    }
    template<typename... Args>
    bool signalIsQueued(const std::shared_ptr<brimble::Signal<Args...>>& signal, const rt::Value& value) const
    {
        return signal && _isQueued(signal.get(), value);
    }
    // A signal of a class built on Signal (a model's signal) is queued as that Signal.
    template<typename S> bool queueSignalWithValue(const std::shared_ptr<S>& signal, const rt::Value& value)
    {
        return _queueAs(signal, signal.get(), value);
    }
    template<typename S> bool signalIsQueued(const std::shared_ptr<S>& signal, const rt::Value& value) const
    {
        return signalIsQueued(asSignal(signal, signal.get()), value);
    }

    void releaseSignalDispatchQueue();
    // Drops every queued pair without dispatching; the list of changed classes stays.
    void purgeSignalDispatchQueue();

    // Dispatched at the start and the end of a release that has classes to report.
    const std::shared_ptr<brimble::Signal<ClassList>> preQueue {std::make_shared<brimble::Signal<ClassList>>()};
    const std::shared_ptr<brimble::Signal<ClassList>> postQueue {std::make_shared<brimble::Signal<ClassList>>()};

    // Drops the singleton; the next use of instance() builds a fresh one.
    static void resetForTesting();

private:
    template<typename S, typename... Args>
    static std::shared_ptr<brimble::Signal<Args...>> asSignal(
        const std::shared_ptr<S>& signal, brimble::Signal<Args...>*)
    {
        return signal;
    }
    // Queued under the Signal it is built on, as if it had been passed as that Signal.
    template<typename S, typename... Args>
    bool _queueAs(const std::shared_ptr<S>& signal, brimble::Signal<Args...>* base, const rt::Value& value)
    {
        static_assert(sizeof...(Args) <= 1, "a queued signal carries one value or none");
        if (!base)
            return false;
        return _queue(base, signal, &dispatchTo<Args...>, value);
    }

    // What dispatches a queued signal: a plain function of the signal's own type, so that queueing
    // allocates nothing per pair.
    using Dispatch = void (*)(const void* signal, const rt::Value& value);
    static constexpr std::uint32_t NONE = 0xffffffffU;

    struct Queued {
        const void* identity;
        std::shared_ptr<const void> keepAlive;
        Dispatch dispatch;
        // The next signal queued with the same value, or NONE.
        std::uint32_t next;
    };
    struct Key {
        rt::Value::Type type {rt::Value::Type::Null};
        const void* pointer {nullptr};
        double number {0};
        std::string text;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        rt::Value value;
        Key key;
        std::size_t hash;
        std::uint32_t first;
        std::uint32_t last;
    };
    // Values in the order they were first queued; every queued pair in one list, linked per value,
    // and an open-addressed index of the values (slot = position + 1, 0 = free). A release of
    // thousands of models then costs a few large blocks, not a block per value and per pair.
    struct Queue {
        std::vector<Entry> entries;
        std::vector<Queued> signals;
        std::vector<std::uint32_t> slots;
        // The entry queued to last: a model's signals come one after the other, so most pairs
        // find their value here without a probe.
        std::uint32_t recent {NONE};
    };

    static Key keyOf(const rt::Value& value);
    static std::size_t hashOf(const Key& key);
    // The position of the value's entry, or NONE.
    std::uint32_t _find(const Key& key, std::size_t hash) const;
    void _grow();
    // The holder is copied only when the pair is new.
    template<typename S>
    bool _queue(const void* identity, const std::shared_ptr<S>& holder, Dispatch dispatch, const rt::Value& value)
    {
        Queued* added = _add(identity, dispatch, value);
        if (!added)
            return true;
        added->keepAlive = holder;
        return false;
    }
    // The new pair, or null when it was queued already.
    Queued* _add(const void* identity, Dispatch dispatch, const rt::Value& value);
    bool _isQueued(const void* identity, const rt::Value& value) const;

    template<typename... Args> static void dispatchTo(const void* target, const rt::Value& value)
    {
        auto* signal = static_cast<brimble::Signal<Args...>*>(const_cast<void*>(target));
        // With nobody listening, a model need not be cast (listeners that an earlier dispatch of this
        // release added are seen here).
        if constexpr (sizeof...(Args) == 0) {
            signal->dispatch();
        } else {
            using A = std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>;
            if constexpr (std::is_same_v<A, rt::Value>) {
                signal->dispatch(value);
            } else if constexpr (requires { typename A::element_type; }) {
                if (signal->numListeners() != 0)
                    signal->dispatch(value.as<typename A::element_type>());
            } else {
                signal->dispatch(rt::FieldTraits<A>::fromValue(value));
            }
        }
    }

    Queue _signalDispatchMap;
    ClassList _typesChanged;
};

} // namespace brim
