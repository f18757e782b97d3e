#include "runtime/loop/IoChannel.h"

#include "runtime/loop/Loop.h"

#include <algorithm>
#include <map>

namespace rt {

namespace {

thread_local IoChannel::Batch* tBatch = nullptr;

} // namespace

IoChannel::Batch::Batch()
{
    if (!tBatch)
        tBatch = this;
}

IoChannel::Batch::~Batch()
{
    if (tBatch != this)
        return;
    tBatch = nullptr;
    if (_posts.empty())
        return;
    // Every channel of the batch stays locked while its posts are handed over, so that none is
    // detached (and its loop destroyed) halfway. Other threads hold one channel's lock at a time,
    // never two, so taking several here cannot deadlock.
    std::vector<IoChannel*> channels;
    channels.reserve(_posts.size());
    for (const auto& post : _posts)
        channels.push_back(post.first.get());
    std::sort(channels.begin(), channels.end());
    channels.erase(std::unique(channels.begin(), channels.end()), channels.end());
    std::vector<std::unique_lock<std::mutex>> locks;
    locks.reserve(channels.size());
    for (IoChannel* channel : channels)
        locks.emplace_back(channel->_mutex);
    std::map<Loop*, std::vector<std::function<void()>>> byLoop;
    for (auto& [channel, fn] : _posts) {
        if (channel->_loop)
            byLoop[channel->_loop].push_back(std::move(fn));
    }
    for (auto& [loop, fns] : byLoop)
        loop->postFromThread(std::move(fns));
}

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
    if (tBatch) {
        tBatch->_posts.emplace_back(shared_from_this(), std::move(fn));
        return;
    }
    std::lock_guard lock(_mutex);
    if (_loop)
        _loop->postFromThread(std::move(fn));
}

} // namespace rt
