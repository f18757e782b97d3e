/*
 * Declares a sound that holds its native clip player by shared_ptr, with a private constructor, so
 * outside code gets one through create; that matters because weak_from_this and shared_from_this
 * need an object that a shared_ptr already owns.
 */
#pragma once

#include "media/BaseM4aSound.h"

#include <memory>

namespace brimble {

class AirAACPlayer;

// An AAC sample on Android, over the native AAC clip player; times in whole 100 ms.
class M4aSoundAndroid : public BaseM4aSound, public std::enable_shared_from_this<M4aSoundAndroid> {
public:
    static std::shared_ptr<M4aSoundAndroid> create(const std::string& url);

    void doLoad() override;
    void play(double startTime = 0, std::int32_t loops = 0, const rt::SoundTransform* sndTransform = nullptr) override;
    void pause() override;
    void stop() override;
    void close() override;
    double length() const override;
    // Fixed at 100 of 100, so a loaded-to-total ratio reads as 1 at any moment, even before doLoad
    // has run.
    std::uint32_t bytesLoaded() const override { return 100; }
    std::int32_t bytesTotal() const override { return 100; }
    std::int32_t progress() const override;

    const std::shared_ptr<AirAACPlayer>& nativePlayer() const { return _airAACPlayer; }

private:
    explicit M4aSoundAndroid(const std::string& url);
    void onFinished();
    void onError(const std::string& text);

    std::shared_ptr<AirAACPlayer> _airAACPlayer;
    rt::ListenerId _preparedListener {0};
    rt::ListenerId _errorListener {0};
};

} // namespace brimble
