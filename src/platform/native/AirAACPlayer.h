// The AAC clip player extension: its game side over one extension context per clip; the native
// half (halves/AirAACPlayerManager) downloads the clip into memory and plays it through the runtime.
#pragma once

#include "runtime/loop/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class ExtensionContext;
class StatusEvent;
} // namespace rt

namespace brimble {

// One clip: "init", then load() makes it "loading" until the native half reports
// "AAC_PLAYER_PREPARED" ("ready") or "AAC_PLAYER_ERROR" ("error"); dispose() ends it for good.
// Playback calls act only in "ready"; duration and progress are -1 in any other state, and
// progress equals the duration whenever the clip is not playing.
class AirAACPlayer : public rt::EventDispatcher, public std::enable_shared_from_this<AirAACPlayer> {
public:
    static constexpr std::string_view STATE_INIT = "init";
    static constexpr std::string_view STATE_LOADING = "loading";
    static constexpr std::string_view STATE_READY = "ready";
    static constexpr std::string_view STATE_ERROR = "error";
    static constexpr std::string_view STATE_DISPOSED = "disposed";
    static constexpr std::string_view AAC_PLAYER_PREPARED = "AAC_PLAYER_PREPARED";
    static constexpr std::string_view AAC_PLAYER_ERROR = "AAC_PLAYER_ERROR";
    static constexpr std::string_view EXTENSION_ID = "com.corvane.AirAACPlayer";

    static std::shared_ptr<AirAACPlayer> create(const std::string& url);
    ~AirAACPlayer() override;

    // On iOS and Android device profiles only.
    static bool isSupported();

    bool logEnabled {true};

    const std::string& state() const { return _state; }
    const std::string& url() const { return _url; }
    int duration() const;
    int progress() const;

    void load();
    void play(int startTime = 0);
    void pause();
    void stop();
    void dispose();

    // The native half under EXTENSION_ID; registered by the first player when missing.
    static void registerNativeHalf();

    // --- tests ---
    // How the native half treats the next loads: fetch the clip, or hold it "loading" until
    // prepareHeldForTesting (which readies it as a clip of `durationMs`) or failHeldForTesting.
    enum class LoadMode : std::uint8_t { Download, Hold };
    static void setLoadModeForTesting(LoadMode mode);
    static int prepareHeldForTesting(int durationMs);
    static int failHeldForTesting(const std::string& description);
    // Native loads and disposals so far.
    static int nativeLoadCountForTesting();
    static int nativeDisposeCountForTesting();
    static void resetForTesting();

private:
    explicit AirAACPlayer(std::string url);
    void onStatus(rt::StatusEvent& event);
    bool active() const;
    void log(const std::string& message) const;

    std::shared_ptr<rt::ExtensionContext> _context;
    std::string _state {STATE_INIT};
    std::string _url;
    bool _supported {false};
};

} // namespace brimble
