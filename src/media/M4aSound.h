/*
 * Declares the AAC player, which must live in a shared_ptr because its stream and timer callbacks
 * reach it through weak_from_this(); hence the private constructor and create().
 */
#pragma once

#include "media/BaseM4aSound.h"
#include "runtime/loop/Loop.h"

#include <memory>

namespace rt {
class NetConnection;
class NetStatusEvent;
class NetStream;
} // namespace rt

namespace brimble {

// An AAC sample on other platforms, as a progressive network stream polled every 100 ms.
class M4aSound : public BaseM4aSound, public std::enable_shared_from_this<M4aSound> {
public:
    static constexpr const char* TAG = "[M4aSound]";
    static constexpr double POLL_MS = 100;

    static std::shared_ptr<M4aSound> create(const std::string& url);
    ~M4aSound() override;

    void doLoad() override;
    void play(double startTime = 0, std::int32_t loops = 0, const rt::SoundTransform* sndTransform = nullptr) override;
    void pause() override;
    void stop() override;
    void close() override;
    double length() const override;
    std::uint32_t bytesLoaded() const override;
    std::int32_t bytesTotal() const override;
    std::int32_t progress() const override;

    bool pollingForTesting() const { return loadingTimer != 0; }

private:
    explicit M4aSound(const std::string& url);
    void requestAudio();
    void poll();
    void stopTimer();
    void onNetStatus(rt::NetStatusEvent& event);
    void ioError();

    // Whole seconds, from the stream's metadata; 0 until that arrives.
    std::int32_t _length {0};
    // Made by doLoad(), together with the stream; both are null before it.
    std::shared_ptr<rt::NetConnection> _connection;
    std::shared_ptr<rt::NetStream> _stream;
    // 0 when no polling is running.
    rt::TimerId loadingTimer {0};
    // Expires with the loop that owns loadingTimer.
    std::weak_ptr<const void> _loopAlive;
};

} // namespace brimble
