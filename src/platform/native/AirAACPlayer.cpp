/*
 * Drives one extension context per clip, sending commands down as named calls and getting results
 * back as status events. The factory subscribes to the context, load() sends the URL, and
 * onStatus() turns the native half's reports into state changes and events for the game. The state
 * string gates the calls, so a command in the wrong state is dropped silently instead of reaching
 * the native half.
 */
#include "platform/native/AirAACPlayer.h"

#include "platform/native/common/ExtensionSupport.h"
#include "platform/native/halves/AirAACPlayerManager.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/ErrorEvent.h"
#include "runtime/loop/StatusEvent.h"
#include "runtime/loop/Trace.h"

#include <algorithm>

namespace brimble {

void AirAACPlayer::registerNativeHalf()
{
    native::AirAACPlayerManager::registerHalf();
}

std::shared_ptr<AirAACPlayer> AirAACPlayer::create(const std::string& url)
{
    // The listener is added here because a weak pointer to the player exists only once a
    // shared_ptr owns it. It captures weakly: the player owns the context, so a strong capture
    // stored there could keep both alive.
    auto player = std::shared_ptr<AirAACPlayer>(new AirAACPlayer(url));
    if (player->_context)
        player->_context->addEventListener(rt::StatusEvent::STATUS, std::weak_ptr<AirAACPlayer>(player),
            [weak = std::weak_ptr<AirAACPlayer>(player)](rt::StatusEvent& e) {
                if (auto me = weak.lock())
                    me->onStatus(e);
            });
    return player;
}

AirAACPlayer::AirAACPlayer(std::string url)
{
    _supported = isSupported();
    if (!_supported)
        return;
    // Registration must come before the context is created, and a half already registered under
    // this id is kept.
    if (!rt::NativeExtensionRegistry::isRegistered(EXTENSION_ID))
        registerNativeHalf();
    _context = rt::ExtensionContext::createExtensionContext(EXTENSION_ID);
    if (!_context) {
        log(native::CONTEXT_MISSING);
        return;
    }
    _url = std::move(url);
}

AirAACPlayer::~AirAACPlayer()
{
    if (_context && !_context->disposed())
        _context->dispose();
}

bool AirAACPlayer::isSupported()
{
    return native::manufacturerIsDevice();
}

bool AirAACPlayer::active() const
{
    return _supported && _context && !_context->disposed();
}

void AirAACPlayer::log(const std::string& message) const
{
    if (logEnabled)
        rt::trace("[AirAACPlayer] " + message);
}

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

void AirAACPlayer::load()
{
    if (!active() || _state != STATE_INIT)
        return;
    // Set before the call, so a report arriving during it is not overwritten by "loading". Since
    // only "init" passes the check above, a clip that failed cannot be loaded again.
    _state = STATE_LOADING;
    _context->call("AirAACPlayer_load", _url);
}

void AirAACPlayer::play(int startTime)
{
    if (!active() || _state != STATE_READY)
        return;
    // With a 10000 ms clip, 40000 becomes 10000 and -10 becomes 0.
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
    // Marked first, so that a status raised while the context shuts down is ignored by onStatus().
    _state = STATE_DISPOSED;
    if (_context)
        _context->dispose();
    _context.reset();
}

void AirAACPlayer::onStatus(rt::StatusEvent& event)
{
    if (_state == STATE_DISPOSED)
        return;
    if (event.code() == "LOGGING") {
        log(event.level());
    } else if (event.code() == AAC_PLAYER_PREPARED) {
        // The state changes before the dispatch, so a listener can call play() or read duration()
        // at once.
        _state = STATE_READY;
        dispatchEvent(std::make_shared<rt::Event>(AAC_PLAYER_PREPARED));
    } else if (event.code() == AAC_PLAYER_ERROR) {
        _state = STATE_ERROR;
        // The status level carries the error text here, as it carries the message for "LOGGING".
        dispatchEvent(std::make_shared<rt::ErrorEvent>(AAC_PLAYER_ERROR, false, false, event.level(), 0));
    }
}

void AirAACPlayer::setLoadModeForTesting(LoadMode mode)
{
    native::AirAACPlayerManager::setLoadMode(mode == LoadMode::Hold ? native::AirAACPlayerManager::LoadMode::Hold
                                                                    : native::AirAACPlayerManager::LoadMode::Download);
}

int AirAACPlayer::prepareHeldForTesting(int durationMs)
{
    return native::AirAACPlayerManager::prepareHeld(durationMs);
}

int AirAACPlayer::failHeldForTesting(const std::string& description)
{
    return native::AirAACPlayerManager::failHeld(description);
}

int AirAACPlayer::nativeLoadCountForTesting()
{
    return native::AirAACPlayerManager::loadCount();
}

int AirAACPlayer::nativeDisposeCountForTesting()
{
    return native::AirAACPlayerManager::disposeCount();
}

void AirAACPlayer::resetForTesting()
{
    native::AirAACPlayerManager::resetHooks();
}

} // namespace brimble
