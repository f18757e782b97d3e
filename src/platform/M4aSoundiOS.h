#pragma once

#include "media/BaseM4aSound.h"

#include <memory>

namespace brimble {

class AirAACPlayer;

// An AAC sample on iOS, over the native AAC clip player.
class M4aSoundiOS : public BaseM4aSound, public std::enable_shared_from_this<M4aSoundiOS> {
public:
    static constexpr const char* TAG = "[M4aSoundiOS]";

    static std::shared_ptr<M4aSoundiOS> create(const std::string& url);

    // "open", "progress" (100 of 100), and "complete" at once when the clip was already ready.
    void doLoad() override;
    void play(double startTime = 0, std::int32_t loops = 0, const rt::SoundTransform* sndTransform = nullptr) override;
    void pause() override;
    void stop() override;
    void close() override;
    double length() const override;
    std::uint32_t bytesLoaded() const override { return 1000; }
    std::int32_t bytesTotal() const override { return 1000; }
    std::int32_t progress() const override;

    const std::shared_ptr<AirAACPlayer>& nativePlayer() const { return player; }

private:
    explicit M4aSoundiOS(const std::string& url);
    void onFinished();

    std::shared_ptr<AirAACPlayer> player;
    rt::ListenerId _preparedListener {0};
};

} // namespace brimble
