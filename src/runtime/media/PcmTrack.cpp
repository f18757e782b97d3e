#include "runtime/media/PcmTrack.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace rt::media {

void PcmTrack::grow(std::size_t samples)
{
    if (samples <= _capacity)
        return;
    const std::size_t capacity = std::max(samples, _capacity * 2);
    // Left uninitialised: every sample is written before it is counted.
    auto larger = std::make_unique_for_overwrite<float[]>(capacity);
    if (_size > 0)
        std::memcpy(larger.get(), _samples.get(), _size * sizeof(float));
    _samples = std::move(larger);
    _capacity = capacity;
}

void PcmTrack::append(const float* interleaved, std::size_t frames)
{
    if (frames == 0)
        return;
    std::memcpy(room(frames), interleaved, frames * CHANNELS * sizeof(float));
    commit(frames);
}

float* PcmTrack::room(std::size_t frames)
{
    std::lock_guard lock(_mutex);
    grow(_size + frames * CHANNELS);
    return _samples.get() + _size;
}

void PcmTrack::commit(std::size_t frames)
{
    std::lock_guard lock(_mutex);
    if (_size + frames * CHANNELS > _capacity)
        throw std::logic_error("PcmTrack: more frames committed than there was room for");
    _size += frames * CHANNELS;
}

void PcmTrack::reserve(std::size_t frames)
{
    std::lock_guard lock(_mutex);
    grow(frames * CHANNELS);
}

void PcmTrack::finish()
{
    std::lock_guard lock(_mutex);
    _finished = true;
}

std::size_t PcmTrack::frames() const
{
    std::lock_guard lock(_mutex);
    return _size / CHANNELS;
}

bool PcmTrack::finished() const
{
    std::lock_guard lock(_mutex);
    return _finished;
}

std::size_t PcmTrack::read(std::size_t from, float* out, std::size_t count) const
{
    std::lock_guard lock(_mutex);
    std::size_t have = _size / CHANNELS;
    if (from >= have)
        return 0;
    std::size_t n = std::min(count, have - from);
    std::copy_n(_samples.get() + from * CHANNELS, n * CHANNELS, out);
    return n;
}

} // namespace rt::media
