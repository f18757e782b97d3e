/*
 * Plays one audio clip through a native extension whose native half is also implemented here. The
 * front object keeps a state and forwards calls by name to its extension context, while the native
 * half keeps a ClipPlayer as that context's data and drives the runtime's sound and channel.
 * Results travel back as status events, which onStatus turns into state changes and events for
 * listeners. load() has to come first, and playback calls do nothing until the prepared status has
 * arrived. The load mode, held clips and counters for tests are shared by all players.
 */
#include "platform/native/AirAACPlayer.h"

#include "runtime/extension/ExtensionContext.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ErrorEvent.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/StatusEvent.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundChannel.h"
#include "runtime/net/URLRequest.h"

#include <algorithm>
#include <iostream>
#include <vector>

namespace brimble {

namespace {

// The native half's state for one context: the clip's sound and the channel playing it.
struct ClipPlayer {
    // Weak because the context owns this clip as its native data; a strong pointer back would keep
    // both alive forever.
    std::weak_ptr<rt::NativeContext> context;
    std::shared_ptr<rt::Sound> sound;
    std::shared_ptr<rt::SoundChannel> channel;
    bool playing {false};
    double position {0}; // ms, where the next play goes on from
    // Negative means the test hook has not set a length, so 0 still counts as a real one.
    double heldDuration {-1}; // a clip readied by the test hook: its length
};

// Process-wide test settings and counters. Held clips are weak, so waiting for a test's answer
// does not keep a discarded player's clip alive.
struct Hooks {
    AirAACPlayer::LoadMode mode {AirAACPlayer::LoadMode::Download};
    std::vector<std::weak_ptr<ClipPlayer>> held;
    int loads {0};
    int disposals {0};
};

Hooks& hooks()
{
    static Hooks h;
    return h;
}

// Does nothing once the context is gone, so late sound callbacks need no check of their own.
void send(ClipPlayer& clip, std::string_view code, std::string_view level)
{
    if (auto context = clip.context.lock())
        context->dispatchStatusEventAsync(code, level);
}

// A length set by the test hook wins over the sound's own, since a held clip never gets a sound.
double clipDuration(const ClipPlayer& clip)
{
    if (clip.heldDuration >= 0)
        return clip.heldDuration;
    return clip.sound ? clip.sound->length() : 0;
}

double clipPosition(const ClipPlayer& clip)
{
    if (!clip.playing)
        return clipDuration(clip);
    return clip.channel ? clip.channel->position() : clip.position;
}

// Counts the load in both modes. In Hold mode the clip is only queued and no status is sent until
// a test prepares or fails it.
void startLoad(const std::shared_ptr<ClipPlayer>& clip, const std::string& url)
{
    ++hooks().loads;
    if (hooks().mode == AirAACPlayer::LoadMode::Hold) {
        hooks().held.push_back(clip);
        return;
    }
    clip->sound = rt::Sound::create();
    // The clip owns the sound and the sound owns its listeners, so capturing the clip strongly
    // here would form a cycle that never frees.
    std::weak_ptr<ClipPlayer> weak = clip;
    clip->sound->addEventListener(rt::Event::COMPLETE, [weak] {
        if (auto c = weak.lock())
            send(*c, AirAACPlayer::AAC_PLAYER_PREPARED, "OK");
    });
    clip->sound->addEventListener(rt::IOErrorEvent::IO_ERROR, [weak](rt::IOErrorEvent& e) {
        if (auto c = weak.lock())
            send(*c, AirAACPlayer::AAC_PLAYER_ERROR, e.text().empty() ? "The clip could not be loaded." : e.text());
    });
    clip->sound->load(rt::URLRequest(url));
}

// A start of 0 means "go on from the stored position", not "rewind". After a pause at 1200 ms,
// play(0) resumes at 1200 and play(300) starts at 300; after a stop or a natural end the stored
// position is 0.
void playClip(const std::shared_ptr<ClipPlayer>& clip, double start)
{
    if (start > 0)
        clip->position = start;
    // Without this the previous channel would go on sounding beside the new one.
    if (clip->channel)
        clip->channel->stop();
    clip->channel = clip->sound ? clip->sound->play(clip->position) : nullptr;
    clip->playing = true;
    // A held clip has no sound and so no channel, yet it still counts as playing.
    if (!clip->channel)
        return;
    std::weak_ptr<ClipPlayer> weak = clip;
    clip->channel->addEventListener(rt::Event::SOUND_COMPLETE, [weak] {
        if (auto c = weak.lock()) {
            c->playing = false;
            // A clip that ran to its end starts from the beginning at the next play.
            c->position = 0;
        }
    });
}

void pauseClip(ClipPlayer& clip)
{
    if (!clip.playing)
        return;
    // The position must be read before the channel is stopped and released, as it is where the
    // next play resumes.
    clip.position = clip.channel ? clip.channel->position() : clip.position;
    if (clip.channel)
        clip.channel->stop();
    clip.channel.reset();
    clip.playing = false;
}

std::shared_ptr<ClipPlayer> clipOf(rt::NativeContext& context)
{
    return context.nativeDataAs<ClipPlayer>();
}

} // namespace

// Installs the function table that the front object calls by name. The strings here must match
// those passed to _context->call, and each function quietly does nothing, or answers 0, when the
// context has no clip.
void AirAACPlayer::registerNativeHalf()
{
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>& context, rt::NativeFunctionTable& table) {
        auto clip = std::make_shared<ClipPlayer>();
        clip->context = context;
        // From here on the context keeps the clip alive; the local pointer ends with this
        // initializer.
        context->setNativeData(clip);
        table.emplace_back("AirAACPlayer_load", [](rt::NativeContext& c, const std::vector<rt::Value>& args) {
            if (auto clip = clipOf(c); clip && !args.empty())
                startLoad(clip, args[0].toString());
            return rt::Value::null();
        });
        table.emplace_back("AirAACPlayer_play", [](rt::NativeContext& c, const std::vector<rt::Value>& args) {
            if (auto clip = clipOf(c))
                playClip(clip, args.empty() ? 0 : args[0].toNumber());
            return rt::Value::null();
        });
        table.emplace_back("AirAACPlayer_pause", [](rt::NativeContext& c, const std::vector<rt::Value>&) {
            if (auto clip = clipOf(c))
                pauseClip(*clip);
            return rt::Value::null();
        });
        // A stop is a pause that also forgets the position. Resetting it must come second, because
        // pauseClip stores the current position.
        table.emplace_back("AirAACPlayer_stop", [](rt::NativeContext& c, const std::vector<rt::Value>&) {
            if (auto clip = clipOf(c)) {
                pauseClip(*clip);
                clip->position = 0;
            }
            return rt::Value::null();
        });
        table.emplace_back("AirAACPlayer_getDuration", [](rt::NativeContext& c, const std::vector<rt::Value>&) {
            auto clip = clipOf(c);
            // The inner cast drops fractions of a millisecond, so 1234.7 is reported as 1234.
            return rt::Value(clip ? static_cast<double>(static_cast<int>(clipDuration(*clip))) : 0.0);
        });
        table.emplace_back("AirAACPlayer_getProgress", [](rt::NativeContext& c, const std::vector<rt::Value>&) {
            auto clip = clipOf(c);
            return rt::Value(clip ? static_cast<double>(static_cast<int>(clipPosition(*clip))) : 0.0);
        });
    };
    // Silences the clip and ends an unfinished download before the sound and channel are released.
    // The disposal is counted even if the context holds no clip.
    half.contextFinalizer = [](rt::NativeContext& context) {
        ++hooks().disposals;
        if (auto clip = clipOf(context)) {
            if (clip->channel)
                clip->channel->stop();
            if (clip->sound && clip->sound->isBuffering()) {
                try {
                    clip->sound->close();
                } catch (const std::exception&) {
                    // Nothing was downloading any more.
                }
            }
            clip->channel.reset();
            clip->sound.reset();
        }
    };
    rt::NativeExtensionRegistry::registerExtension(std::string(EXTENSION_ID), std::move(half));
}

// The status listener is attached here and not in the constructor because it needs a weak pointer
// to the player, which exists only once a shared pointer owns it. Callers get the player before
// load() can run, so no load result is missed.
std::shared_ptr<AirAACPlayer> AirAACPlayer::create(const std::string& url)
{
    auto player = std::shared_ptr<AirAACPlayer>(new AirAACPlayer(url));
    if (player->_context)
        player->_context->addEventListener(rt::StatusEvent::STATUS, std::weak_ptr<AirAACPlayer>(player),
            [weak = std::weak_ptr<AirAACPlayer>(player)](rt::StatusEvent& e) {
                if (auto me = weak.lock())
                    me->onStatus(e);
            });
    return player;
}

// On an unsupported device, or without a context, the player is still built but stays inactive:
// its playback calls return early and its getters give -1.
AirAACPlayer::AirAACPlayer(std::string url)
{
    _supported = isSupported();
    if (!_supported)
        return;
    // The first player on a supported device registers the native half; later ones reuse it.
    if (!rt::NativeExtensionRegistry::isRegistered(EXTENSION_ID))
        registerNativeHalf();
    _context = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    if (!_context) {
        log("ERROR - Extension context is null. Please check if extension.xml is setup correctly.");
        return;
    }
    _url = std::move(url);
}

// Covers players dropped without dispose(); one already disposed has no context left.
AirAACPlayer::~AirAACPlayer()
{
    if (_context && !_context->disposed())
        _context->dispose();
}

bool AirAACPlayer::isSupported()
{
    const std::string& m = rt::Capabilities::manufacturer();
    return m.find("iOS") != std::string::npos || m.find("Android") != std::string::npos;
}

bool AirAACPlayer::active() const
{
    return _supported && _context && !_context->disposed();
}

void AirAACPlayer::log(const std::string& message) const
{
    if (logEnabled)
        std::cerr << "[AirAACPlayer] " << message << "\n";
}

// Gives -1 until the clip is ready, which callers can tell apart from a real length of 0.
int AirAACPlayer::duration() const
{
    if (!active() || _state != STATE_READY)
        return -1;
    return static_cast<int>(_context->call("AirAACPlayer_getDuration").toNumber());
}

int AirAACPlayer::progress() const
{
    if (!active() || _state != STATE_READY)
        return -1;
    return static_cast<int>(_context->call("AirAACPlayer_getProgress").toNumber());
}

// Loads only from the initial state, so repeated calls start one download, and a player that
// failed does not try again.
void AirAACPlayer::load()
{
    if (!active() || _state != STATE_INIT)
        return;
    _state = STATE_LOADING;
    _context->call("AirAACPlayer_load", _url);
}

void AirAACPlayer::play(int startTime)
{
    if (!active() || _state != STATE_READY)
        return;
    // Keeps the start within the clip: for a 5000 ms clip, 7000 becomes 5000 and -20 becomes 0,
    // which then resumes from the stored position.
    int start = std::max(0, std::min(duration(), startTime));
    _context->call("AirAACPlayer_play", static_cast<double>(start));
}

void AirAACPlayer::pause()
{
    if (active() && _state == STATE_READY)
        _context->call("AirAACPlayer_pause");
}

void AirAACPlayer::stop()
{
    if (active() && _state == STATE_READY)
        _context->call("AirAACPlayer_stop");
}

void AirAACPlayer::dispose()
{
    if (!_supported || _state == STATE_DISPOSED)
        return;
    // Set before the context is disposed, so that onStatus ignores any status still on its way.
    _state = STATE_DISPOSED;
    if (_context)
        _context->dispose();
    _context.reset();
}

// The state changes before the event goes out, so a listener for the prepared event can call
// play() straight away. An error's text arrives in the status level.
void AirAACPlayer::onStatus(rt::StatusEvent& event)
{
    if (_state == STATE_DISPOSED)
        return;
    if (event.code() == "LOGGING") {
        log(event.level());
    } else if (event.code() == AAC_PLAYER_PREPARED) {
        _state = STATE_READY;
        dispatchEvent(std::make_shared<rt::Event>(AAC_PLAYER_PREPARED));
    } else if (event.code() == AAC_PLAYER_ERROR) {
        _state = STATE_ERROR;
        dispatchEvent(std::make_shared<rt::ErrorEvent>(AAC_PLAYER_ERROR, false, false, event.level(), 0));
    }
}

void AirAACPlayer::setLoadModeForTesting(LoadMode mode)
{
    hooks().mode = mode;
}

// Readies the waiting clips with the given length and returns how many were still alive; the queue
// is then empty, so a second call returns 0.
int AirAACPlayer::prepareHeldForTesting(int durationMs)
{
    int n = 0;
    for (auto& weak : hooks().held) {
        if (auto clip = weak.lock()) {
            clip->heldDuration = durationMs;
            send(*clip, AAC_PLAYER_PREPARED, "OK");
            ++n;
        }
    }
    hooks().held.clear();
    return n;
}

// The failing counterpart of prepareHeldForTesting: the description ends up as the text of the
// error event.
int AirAACPlayer::failHeldForTesting(const std::string& description)
{
    int n = 0;
    for (auto& weak : hooks().held) {
        if (auto clip = weak.lock()) {
            send(*clip, AAC_PLAYER_ERROR, description);
            ++n;
        }
    }
    hooks().held.clear();
    return n;
}

int AirAACPlayer::nativeLoadCountForTesting()
{
    return hooks().loads;
}

int AirAACPlayer::nativeDisposeCountForTesting()
{
    return hooks().disposals;
}

// Returns to Download mode, zeroes both counters and forgets held clips without answering them.
void AirAACPlayer::resetForTesting()
{
    hooks() = Hooks {};
}

} // namespace brimble
