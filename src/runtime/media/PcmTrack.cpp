/*
 * Keeps a growing buffer of interleaved samples that one thread fills while others read, with one
 * mutex over the buffer, its size and the finished flag. Samples come in as a copy through
 * append(), or are written straight into the space tail() returns and then counted by commit().
 * Sizes inside are in samples, while callers speak in frames of two samples.
 */
#include "runtime/media/PcmTrack.h"

#include <algorithm>
#include <cstring>

namespace rt::media {

void PcmTrack::grow(std::size_t samples)
{
    if (samples <= _capacity)
        return;
    // Doubling keeps small appends from moving the track each time: a full 8 with 10 wanted
    // becomes 16, while 100 wanted gives 100.
    std::size_t capacity = std::max(samples, 2 * _capacity);
    auto bigger = std::make_unique_for_overwrite<float[]>(capacity);
    if (_size > 0)
        std::memcpy(bigger.get(), _samples.get(), _size * sizeof(float));
    _samples = std::move(bigger);
    _capacity = capacity;
}

void PcmTrack::append(const float* interleaved, std::size_t frames)
{
    std::lock_guard lock(_mutex);
    grow(_size + frames * CHANNELS);
    if (frames > 0)
        std::memcpy(_samples.get() + _size, interleaved, frames * CHANNELS * sizeof(float));
    _size += frames * CHANNELS;
}

float* PcmTrack::tail(std::size_t frames)
{
    // Only the appending thread moves the buffer, so the pointer stays good until its commit.
    std::lock_guard lock(_mutex);
    grow(_size + frames * CHANNELS);
    return _samples.get() + _size;
}

void PcmTrack::commit(std::size_t frames)
{
    std::lock_guard lock(_mutex);
    _size = std::min(_size + frames * CHANNELS, _capacity);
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
    // The return above keeps this subtraction from wrapping: of 1007 frames, 2000 asked for from
    // frame 1000 gives 7.
    std::size_t n = std::min(count, have - from);
    std::memcpy(out, _samples.get() + from * CHANNELS, n * CHANNELS * sizeof(float));
    return n;
}

} // namespace rt::media
