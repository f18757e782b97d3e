#include "runtime/loop/IoChannel.h"

#include "runtime/loop/Loop.h"

#include <algorithm>
#include <map>
#include <unordered_set>

namespace rt {

namespace {

thread_local IoChannel::Batch* tBatch = nullptr;

// The attached channels, for a loop that ends before them. Taken before a channel's own lock,
// never after it. Never destroyed: a loop may end during static destruction.
std::mutex& attachedMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::unordered_set<IoChannel*>& attached()
{
    static auto* channels = new std::unordered_set<IoChannel*>;
    return *channels;
}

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

IoChannel::~IoChannel()
{
    std::lock_guard registry(attachedMutex());
    attached().erase(this);
}

void IoChannel::attachCurrentLoop()
{
    Loop* loop = &Loop::current();
    std::lock_guard registry(attachedMutex());
    std::lock_guard lock(_mutex);
    _loop = loop;
    attached().insert(this);
}

void IoChannel::detach()
{
    std::lock_guard registry(attachedMutex());
    std::lock_guard lock(_mutex);
    _loop = nullptr;
    attached().erase(this);
}

void IoChannel::detachAll(const Loop* loop)
{
    std::lock_guard registry(attachedMutex());
    auto& channels = attached();
    for (auto it = channels.begin(); it != channels.end();) {
        IoChannel* channel = *it;
        std::lock_guard lock(channel->_mutex);
        if (channel->_loop == loop) {
            channel->_loop = nullptr;
            it = channels.erase(it);
        } else {
            ++it;
        }
    }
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
