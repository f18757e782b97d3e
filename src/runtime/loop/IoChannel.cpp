#include "runtime/loop/IoChannel.h"

#include "runtime/loop/Loop.h"

namespace rt {

void IoChannel::attachCurrentLoop()
{
    Loop* loop = &Loop::current();
    std::lock_guard lock(_mutex);
    _loop = loop;
}

void IoChannel::detach()
{
    std::lock_guard lock(_mutex);
    _loop = nullptr;
}

void IoChannel::post(std::function<void()> fn)
{
    std::lock_guard lock(_mutex);
    if (_loop)
        _loop->postFromThread(std::move(fn));
}

} // namespace rt
