#pragma once

#include <cstdint>
#include <string>

namespace rt {
class EventDispatcher;
struct SoundTransform;
} // namespace rt

namespace brimble {

// A sound player: downloads one song sample and plays it, whatever its format and platform.
// Events ("progress", "complete", "ioError", on iOS also "open") come from events().
class ISound {
public:
    virtual ~ISound() = default;

    virtual void doLoad() = 0;
    virtual void play(double startTime = 0, std::int32_t loops = 0, const rt::SoundTransform* sndTransform = nullptr)
        = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Releases one holder's claim (see hold()); the last one, or a player nobody holds, ends it.
    virtual void close() = 0;
    // Where listeners of this player's events register.
    virtual rt::EventDispatcher& events() = 0;
    virtual double length() const = 0; // ms
    virtual std::uint32_t bytesLoaded() const = 0;
    virtual std::int32_t bytesTotal() const = 0;
    virtual std::int32_t progress() const = 0; // playback position in ms
    virtual void startLoading() = 0;
    virtual void finishLoading() = 0;
    virtual bool isM4a() const = 0;

    // A player shared through the cache is held by every song that attached it, so that one
    // song letting go does not end it for the others.
    virtual void hold() = 0;
    virtual int holders() const = 0;
    virtual const std::string& url() const = 0;
};

} // namespace brimble
