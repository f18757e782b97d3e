#pragma once

#include "media/BaseSound.h"

#include <memory>

namespace rt {
class Sound;
class SoundChannel;
} // namespace rt

namespace brimble {

// An MP3 sample over the runtime's sound; its listeners receive the runtime sound's own events.
class Mp3Sound : public BaseSound, public std::enable_shared_from_this<Mp3Sound> {
public:
    static std::shared_ptr<Mp3Sound> create(const std::string& url);

    void doLoad() override;
    void play(double startTime = 0, std::int32_t loops = 0, const rt::SoundTransform* sndTransform = nullptr) override;
    void pause() override;
    void stop() override;
    void close() override;
    rt::EventDispatcher& events() override;
    double length() const override;
    std::uint32_t bytesLoaded() const override;
    std::int32_t bytesTotal() const override;
    // -1 before the first play.
    std::int32_t progress() const override;

private:
    explicit Mp3Sound(const std::string& url);

    bool isLoaded {false};
    std::shared_ptr<rt::Sound> sound;
    std::shared_ptr<rt::SoundChannel> channel;
    rt::ListenerId _loadListener {0};
};

} // namespace brimble
