#pragma once

#include "async/IOnceSignal.h"
#include "async/OnceSignal.h"

namespace brimble {

// A signal whose listeners stay until they are removed. Listeners run last-added first, over the
// list as it stood when the dispatch began.
template<typename... Args> class Signal : public OnceSignal<Args...>, public ISignal<Args...> {
public:
    using typename OnceSignal<Args...>::ListenerRef;
    using typename OnceSignal<Args...>::SlotPtr;
    using OnceSignal<Args...>::addOnce;
    using OnceSignal<Args...>::remove;
    using OnceSignal<Args...>::numListeners;
    using OnceSignal<Args...>::removeAll;
    using OnceSignal<Args...>::dispatch;
    using ISignal<Args...>::add;

    SlotPtr add(const ListenerRef& listener) override { return this->registerListener(listener, false); }
};

} // namespace brimble
