/*
 * Registers an extension whose functions each look up the clip manager stored on the calling
 * context and forward to it. A load either creates a sound and waits for its COMPLETE or IO_ERROR
 * event, or, in Hold mode, parks the clip until prepareHeld or failHeld settles it; both ways end
 * in the same two status codes. Playback keeps its state in the channel, the playing flag and the
 * position, and the position outlives the channel so that a pause can be resumed. The counters and
 * the load mode are shared by all contexts through hooks().
 */
#include "platform/native/halves/AirAACPlayerManager.h"

#include "platform/native/common/CVANEUtils.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundChannel.h"
#include "runtime/net/URLRequest.h"
#include "runtime/testing/ResetList.h"

#include <vector>

namespace brimble::native {

namespace {

struct Hooks {
    AirAACPlayerManager::LoadMode mode {AirAACPlayerManager::LoadMode::Download};
    // Weak, so a clip released with its context while held is skipped and not counted when the
    // held ones are settled.
    std::vector<std::weak_ptr<AirAACPlayerManager>> held;
    int loads {0};
    int disposals {0};
};

Hooks& hooks()
{
    static Hooks h;
    // Registers on the first use of the hooks, and only once, since the static is initialised a
    // single time.
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::native::AirAACPlayerManager", &AirAACPlayerManager::resetHooks};
    return h;
}

std::shared_ptr<AirAACPlayerManager> managerOf(rt::NativeContext& context)
{
    return context.nativeDataAs<AirAACPlayerManager>();
}

using Args = std::vector<rt::Value>;

} // namespace

void AirAACPlayerManager::send(const char* code, const std::string& level)
{
    if (auto c = context.lock())
        CVANE_DispatchEventWithInfo(c.get(), code, level);
}

double AirAACPlayerManager::duration() const
{
    // Zero or more means prepareHeld set a length, and such a clip has no sound to ask; -1 falls
    // through to the sound.
    if (heldDuration >= 0)
        return heldDuration;
    return sound ? sound->length() : 0;
}

double AirAACPlayerManager::progress() const
{
    // With nothing playing, a pause included, the answer is the whole length: a 3000 ms clip
    // paused at 1200 answers 3000.
    if (!playing)
        return duration();
    // A clip can be playing without a channel, because play() sets the flag even when there is no
    // sound.
    return channel ? channel->position() : position;
}

void AirAACPlayerManager::start(const std::shared_ptr<AirAACPlayerManager>& clip, const std::string& url)
{
    // Counted before the mode is looked at, so held loads count too.
    ++hooks().loads;
    if (hooks().mode == LoadMode::Hold) {
        hooks().held.push_back(clip);
        return;
    }
    clip->sound = rt::Sound::create();
    // The clip owns the sound and the sound owns its listeners; a strong pointer in them would be
    // a cycle that keeps all of it alive.
    std::weak_ptr<AirAACPlayerManager> weak = clip;
    clip->sound->addEventListener(rt::Event::COMPLETE, [weak] {
        if (auto c = weak.lock())
            c->send("AAC_PLAYER_PREPARED", "OK");
    });
    clip->sound->addEventListener(rt::IOErrorEvent::IO_ERROR, [weak](rt::IOErrorEvent& e) {
        if (auto c = weak.lock())
            c->send("AAC_PLAYER_ERROR", e.text().empty() ? LOAD_FAILED : e.text());
    });
    clip->sound->load(rt::URLRequest(url));
}

void AirAACPlayerManager::play(double start)
{
    // A position of 0 does not seek: a clip that plays carries on.
    if (start <= 0 && playing && channel)
        return;
    // Otherwise the stored position stands: after a pause at 1200, play(0) goes on from 1200 and
    // play(500) starts at 500.
    if (start > 0)
        position = start;
    // The old channel must stop before it is replaced, or it would sound along with the new one
    // with nothing left to stop it.
    if (channel)
        channel->stop();
    channel = sound ? sound->play(position) : nullptr;
    playing = true;
    if (!channel)
        return;
    std::weak_ptr<AirAACPlayerManager> weak = weak_from_this();
    channel->addEventListener(rt::Event::SOUND_COMPLETE, [weak] {
        if (auto c = weak.lock()) {
            // The position goes back to 0 so that the next play(0) starts the finished clip from
            // its beginning.
            c->playing = false;
            c->position = 0;
        }
    });
}

void AirAACPlayerManager::pause()
{
    if (!playing)
        return;
    // Read before the channel is dropped below; without a channel the stored position stays.
    position = channel ? channel->position() : position;
    if (channel)
        channel->stop();
    channel.reset();
    playing = false;
}

void AirAACPlayerManager::stop()
{
    pause();
    // Must follow pause(), which stores the current position; it also rewinds a clip that was
    // already paused.
    position = 0;
}

void AirAACPlayerManager::release()
{
    ++hooks().disposals;
    if (channel)
        channel->stop();
    // Ends the download: nothing of it arrives after the context is gone.
    if (sound && sound->isBuffering()) {
        try {
            sound->close();
        } catch (const std::exception&) {
            // Nothing was downloading any more.
        }
    }
    channel.reset();
    sound.reset();
}

void AirAACPlayerManager::registerHalf()
{
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>& context, rt::NativeFunctionTable& table) {
        auto clip = std::make_shared<AirAACPlayerManager>();
        // The clip refers back to its context weakly, because the context holds the clip as its
        // native data.
        clip->context = context;
        context->setNativeData(clip);
        table.emplace_back("AirAACPlayer_load", [](rt::NativeContext& c, const Args& args) {
            auto url = args.empty() ? std::nullopt : CVANE_FREObjectToNSString(args[0]);
            if (auto clip = managerOf(c); clip && url)
                start(clip, *url);
            return rt::Value::null();
        });
        table.emplace_back("AirAACPlayer_play", [](rt::NativeContext& c, const Args& args) {
            if (auto clip = managerOf(c))
                clip->play(args.empty() ? 0 : CVANE_FREObjectToDouble(args[0]));
            return rt::Value::null();
        });
        table.emplace_back("AirAACPlayer_pause", [](rt::NativeContext& c, const Args&) {
            if (auto clip = managerOf(c))
                clip->pause();
            return rt::Value::null();
        });
        table.emplace_back("AirAACPlayer_stop", [](rt::NativeContext& c, const Args&) {
            if (auto clip = managerOf(c))
                clip->stop();
            return rt::Value::null();
        });
        table.emplace_back("AirAACPlayer_getDuration", [](rt::NativeContext& c, const Args&) {
            auto clip = managerOf(c);
            return CVANE_IntToFREObject(clip ? static_cast<std::int32_t>(clip->duration()) : 0);
        });
        table.emplace_back("AirAACPlayer_getProgress", [](rt::NativeContext& c, const Args&) {
            auto clip = managerOf(c);
            return CVANE_IntToFREObject(clip ? static_cast<std::int32_t>(clip->progress()) : 0);
        });
    };
    // Each finalised context adds one to the disposals: release() counts it, or the else branch
    // does when there is no manager.
    half.contextFinalizer = [](rt::NativeContext& context) {
        if (auto clip = managerOf(context))
            clip->release();
        else
            ++hooks().disposals;
    };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

void AirAACPlayerManager::setLoadMode(LoadMode mode)
{
    hooks().mode = mode;
}

int AirAACPlayerManager::prepareHeld(int durationMs)
{
    int n = 0;
    for (auto& weak : hooks().held) {
        if (auto clip = weak.lock()) {
            // Set before the event goes out, so that a listener asking for the duration gets this
            // length.
            clip->heldDuration = durationMs;
            clip->send("AAC_PLAYER_PREPARED", "OK");
            ++n;
        }
    }
    // Each held clip is settled once; a second call returns 0 unless more loads were held in
    // between.
    hooks().held.clear();
    return n;
}

int AirAACPlayerManager::failHeld(const std::string& description)
{
    int n = 0;
    for (auto& weak : hooks().held) {
        if (auto clip = weak.lock()) {
            clip->send("AAC_PLAYER_ERROR", description.empty() ? LOAD_FAILED : description);
            ++n;
        }
    }
    hooks().held.clear();
    return n;
}

int AirAACPlayerManager::loadCount()
{
    return hooks().loads;
}

int AirAACPlayerManager::disposeCount()
{
    return hooks().disposals;
}

void AirAACPlayerManager::resetHooks()
{
    hooks() = Hooks {};
}

} // namespace brimble::native
