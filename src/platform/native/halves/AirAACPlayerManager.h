#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class NativeContext;
class Sound;
class SoundChannel;
} // namespace rt

namespace brimble::native {

// The AAC clip player's native half: one manager per context (its native data), which downloads
// the clip and plays it through the runtime's sound. Every failure is reported with a text, so a
// clip never stays "loading" for want of one.
class AirAACPlayerManager : public std::enable_shared_from_this<AirAACPlayerManager> {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirAACPlayer";
    static constexpr const char* LOAD_FAILED = "The clip could not be loaded.";

    static void registerHalf();

    // How the next loads go: fetch the clip, or hold it "loading" until a test readies (as a clip
    // of the given length) or fails the held ones.
    enum class LoadMode : std::uint8_t { Download, Hold };
    static void setLoadMode(LoadMode mode);
    static int prepareHeld(int durationMs);
    static int failHeld(const std::string& description);
    static int loadCount();
    static int disposeCount();
    static void resetHooks();

    std::weak_ptr<rt::NativeContext> context;
    std::shared_ptr<rt::Sound> sound;
    std::shared_ptr<rt::SoundChannel> channel;
    bool playing {false};
    double position {0}; // ms, where the next play goes on from
    double heldDuration {-1}; // a clip readied by the test hook: its length

    void load(const std::string& url);
    void play(double start);
    void pause();
    void stop();
    double duration() const;
    double progress() const;
    void release();

private:
    static void start(const std::shared_ptr<AirAACPlayerManager>& clip, const std::string& url);
    void send(const char* code, const std::string& level);
};

} // namespace brimble::native
