#pragma once

#include "async/Slot.h"
#include "runtime/values/Error.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brimble {

// An immutable list of slots, most recently added first. Versions of a signal's list share their
// nodes, so a dispatch walks the list as it stood when it began without copying it.
template<typename... Args> class SlotList {
public:
    using SlotPtr = std::shared_ptr<Slot<Args...>>;
    using ListenerRef = typename Listener<Args...>::Ref;

    // The one empty list; every list ends in it.
    static const SlotList NIL;

    explicit SlotList(SlotPtr head, std::optional<SlotList> tail = std::nullopt)
    {
        if (!head) {
            if (tail)
                throw rt::ArgumentError("Parameter head cannot be null.");
            throw rt::ArgumentError("Parameters head and tail are null. Use the NIL element instead.");
        }
        _node = std::make_shared<const Node>(Node {std::move(head), tail ? tail->_node : nullptr});
    }

    bool nonEmpty() const { return _node != nullptr; }
    // The first slot; null for the empty list.
    SlotPtr head() const { return _node ? _node->head : nullptr; }
    SlotList tail() const { return _node ? SlotList(NodeTag {}, _node->tail) : NIL; }

    int length() const
    {
        int n = 0;
        for (auto p = _node.get(); p; p = p->tail.get())
            ++n;
        return n;
    }

    SlotList prepend(SlotPtr slot) const { return SlotList(std::move(slot), *this); }

    // The first slot whose listener is this one, or null.
    SlotPtr find(const ListenerRef& listener) const
    {
        if (!listener)
            return nullptr;
        for (auto p = _node.get(); p; p = p->tail.get()) {
            if (p->head->listener()->sameAs(*listener))
                return p->head;
        }
        return nullptr;
    }
    bool contains(const ListenerRef& listener) const { return find(listener) != nullptr; }

    // The list without the listener's slot: the nodes in front of it are copied, the rest shared.
    SlotList filterNot(const ListenerRef& listener) const
    {
        if (!_node || !listener)
            return *this;
        std::vector<SlotPtr> front;
        for (auto p = _node; p; p = p->tail) {
            if (p->head->listener()->sameAs(*listener)) {
                auto rest = p->tail;
                for (auto it = front.rbegin(); it != front.rend(); ++it)
                    rest = std::make_shared<const Node>(Node {*it, rest});
                return SlotList(NodeTag {}, rest);
            }
            front.push_back(p->head);
        }
        return *this;
    }

    std::string toString() const
    {
        std::string s = "[List ";
        for (auto p = _node.get(); p; p = p->tail.get())
            s += p->head->toString() + " -> ";
        return s + "NIL]";
    }

    // Walks the slots from the front. The nodes are immutable and this list holds them, so the
    // walk is unaffected by whatever the slots do to their signal.
    template<typename F> void forEach(F&& f) const
    {
        for (auto p = _node.get(); p; p = p->tail.get())
            f(p->head);
    }

private:
    struct Node {
        SlotPtr head;
        std::shared_ptr<const Node> tail;
    };
    SlotList() = default;
    struct NodeTag { };
    SlotList(NodeTag, std::shared_ptr<const Node> node)
        : _node(std::move(node))
    {
    }

    std::shared_ptr<const Node> _node;
};

template<typename... Args> inline const SlotList<Args...> SlotList<Args...>::NIL {};

} // namespace brimble
