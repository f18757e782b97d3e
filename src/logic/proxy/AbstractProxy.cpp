/*
 * Keeps callback lists per key and calls them in an index-based walk that tolerates changes made
 * by the callbacks themselves. Each triggerUpdate puts its Walk on _walks; removeListener corrects
 * the positions of those walks and purge marks them as ended. Removed registrations wait in
 * _retired while any walk runs.
 */
#include "logic/proxy/AbstractProxy.h"

namespace brimble {

void AbstractProxy::addListener(std::string_view key, ProxyCallback callback)
{
    getListenerList(key).push_back(std::move(callback));
}

void AbstractProxy::removeListener(std::string_view key, const ProxyCallback& callback)
{
    auto found = _listeners.find(key);
    if (found == _listeners.end())
        return;
    auto& list = found->second;
    // Runs backwards, so erasing an entry does not shift those still to be compared.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (!(list[i] == callback))
            continue;
        if (!_walks.empty())
            _retired.push_back(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        // If the callback at index 0 removes itself, next goes from 1 back to 0, where its
        // successor now stands.
        for (Walk* walk : _walks) {
            if (walk->key == key && i < walk->next)
                --walk->next;
        }
    }
}

std::vector<ProxyCallback>& AbstractProxy::getListenerList(std::string_view key)
{
    auto found = _listeners.find(key);
    if (found == _listeners.end())
        found = _listeners.emplace(std::string(key), std::vector<ProxyCallback> {}).first;
    return found->second;
}

void AbstractProxy::triggerUpdate(std::string_view key)
{
    Walk walk {std::string(key), 0};
    _walks.push_back(&walk);
    // A destructor does the clean-up, so the walk is unregistered even when a callback throws.
    struct Pop {
        AbstractProxy& proxy;
        ~Pop()
        {
            proxy._walks.pop_back();
            if (proxy._walks.empty())
                proxy._retired.clear();
        }
    } pop {*this};
    auto found = _listeners.find(key);
    while (found != _listeners.end() && walk.next < found->second.size()) {
        // The registration is read once: the list may move or shrink while the callback runs, and
        // a removed registration stays alive (retired) until the walks end.
        const ProxyCallback& callback = found->second[walk.next++];
        if (!callback)
            continue;
        const ProxyCallback::Impl* impl = callback._impl.get();
        // getAttr is asked anew for each callback, so a value changed by an earlier callback
        // reaches the later ones in its new state.
        if (impl->takesValue)
            impl->withValue(getAttr(key));
        else
            impl->plain();
        // A purge drops every list: the walk ends there.
        if (walk.purged)
            break;
    }
}

std::any AbstractProxy::getAttr(std::string_view) const
{
    return {};
}

int AbstractProxy::getCount() const
{
    std::size_t count = 0;
    for (const auto& [key, list] : _listeners)
        count += list.size();
    return static_cast<int>(count);
}

void AbstractProxy::purge()
{
    if (!_walks.empty()) {
        for (auto& [key, list] : _listeners)
            _retired.insert(_retired.end(), list.begin(), list.end());
    }
    _listeners.clear();
    for (Walk* walk : _walks)
        walk->purged = true;
}

} // namespace brimble
